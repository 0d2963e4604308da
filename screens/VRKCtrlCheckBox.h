// A check box on a screen: a caption, its initial state and the session variable in which the
// setup keeps the user's choice. In a preview it has a check-box window whose state is written
// back into the control when the window goes.
#pragma once

#include "platform/ControlWindows.h"
#include "screens/VRKCtrlBase.h"

#include <optional>

class CVRKCtrlCheckBox : public CVRKCtrlBase, public CControlWindowOwner {
    VRK_DECLARE_SERIAL(CVRKCtrlCheckBox)
public:
    CVRKCtrlCheckBox();
    ~CVRKCtrlCheckBox() override;
    CVRKCtrlCheckBox(const CVRKCtrlCheckBox&) = delete;
    CVRKCtrlCheckBox& operator=(const CVRKCtrlCheckBox&) = delete;

    void Serialize(CArchive& ar) override;
    int ReadXML(CQNXMLDocument& doc) override;
    int WriteXML(CXMLOutput out, int rectFlag) override;
    void CreatePreviewWindow(CControlHost* host, CVRKScreenBase* screen, CPoint origin, CPoint offset) override;
    void DestroyPreviewWindow() override;
    CPreviewWindow* GetPreviewWindow() const override { return m_pWindow; }
    int HandleMnemonic(char character) override;
    void SetText(const std::string& text) override;
    // The caption message, then "check%.2d" with the index when the variable is empty.
    void InitMessages(CVRKScreenBase* screen) override;

    const CFontSpec& GetFont(const CVRKScreenBase* screen);
    const std::string& GetText() const { return m_strText; }
    int GetChecked() const { return m_nChecked; }
    // Stores a changed state and shows it in the window.
    void SetChecked(int checked);
    const std::string& GetVariable() const { return m_strVariable; }
    void SetVariable(const std::string& variable) { m_strVariable = variable; }
    // A column's width that the window never grows beyond (0: none), set by the screen layout.
    void SetColumnWidthLimit(int limit) { m_nColumnWidthLimit = limit; }

    void OnWindowClicked(CPreviewWindow* window) override;
    void OnWindowTab(CPreviewWindow* window, bool previous) override;
    void OnWindowDestroying(CPreviewWindow* window) override;

private:
    static const CFieldTable<CVRKCtrlCheckBox>& TypeFields();

    std::string m_strText;
    int m_nChecked = 0;
    std::string m_strVariable;
    CCheckBoxWindow* m_pWindow = nullptr;
    std::optional<CFontSpec> m_font;
    int m_nColumnWidthLimit = 0;
};
