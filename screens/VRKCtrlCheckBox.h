// A check box on a screen: a caption, its initial state and the session variable in which the
// setup keeps the user's choice. In a preview it has a check-box window whose state is written
// back into the control when the window goes.
#pragma once

#include "screens/VRKCtrlCheckable.h"

class CVRKCtrlCheckBox : public CVRKCtrlCheckable {
    VRK_DECLARE_SERIAL(CVRKCtrlCheckBox)
public:
    CVRKCtrlCheckBox();

    void Serialize(CArchive& ar) override;
    int ReadXML(CQNXMLDocument& doc) override;
    int WriteXML(CXMLOutput out, int rectFlag) override;
    void CreatePreviewWindow(CControlHost* host, CVRKScreenBase* screen, CPoint origin, CPoint offset) override;
    // The caption message, then "check%.2d" with the index when the variable is empty.
    void InitMessages(CVRKScreenBase* screen) override;

    int GetChecked() const { return m_nChecked; }
    // Stores a changed state and shows it in the window.
    void SetChecked(int checked);
    const std::string& GetVariable() const { return m_strVariable; }
    void SetVariable(const std::string& variable) { m_strVariable = variable; }

    void OnWindowClicked(CPreviewWindow* window) override;
    void OnWindowDestroying(CPreviewWindow* window) override;

private:
    static const CFieldTable<CVRKCtrlCheckBox>& TypeFields();
    CCheckableWindow* MakeWindow(CControlWindowFactory& factory, CControlHost& host, const CRect& rect) override;

    int m_nChecked = 0;
    std::string m_strVariable;
};
