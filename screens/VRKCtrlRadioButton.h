// One option of a group of radio buttons; the group is the range of control IDs from StartID
// to EndID, and checking one option unchecks the others of the range.
#pragma once

#include "screens/VRKCtrlCheckable.h"

class CVRKCtrlRadioButton : public CVRKCtrlCheckable {
    VRK_DECLARE_SERIAL(CVRKCtrlRadioButton)
public:
    CVRKCtrlRadioButton();

    void Serialize(CArchive& ar) override;
    int ReadXML(CQNXMLDocument& doc) override;
    int WriteXML(CXMLOutput out, int rectFlag) override;
    void CreatePreviewWindow(CControlHost* host, CVRKScreenBase* screen, CPoint origin, CPoint offset) override;

    // The window's state while it exists, else the stored one.
    bool GetChecked();
    // Checks the option (unchecking the rest of its range in the windows) or unchecks it.
    void SetChecked(bool checked);
    int GetGroup() const { return m_nGroup; }
    void SetGroup(int group) { m_nGroup = group; }
    int GetStartID() const { return m_nStartID; }
    int GetEndID() const { return m_nEndID; }
    void SetRange(int startID, int endID) {
        m_nStartID = startID;
        m_nEndID = endID;
    }
    // The width and height the option needs for its glyph and its text in one line; (0, 0)
    // without a canvas or screen.
    CSize MeasureRadioButton(const CScreenCanvas* canvas, const CVRKScreenBase* screen);

    void OnWindowClicked(CPreviewWindow* window) override;
    void OnWindowKey(CPreviewWindow* window, unsigned key) override;

private:
    static const CFieldTable<CVRKCtrlRadioButton>& TypeFields();
    CCheckableWindow* MakeWindow(CControlWindowFactory& factory, CControlHost& host, const CRect& rect) override;
    // Checks this option's window and unchecks the other windows of the range.
    void CheckInGroup();

    int m_nGroup = 0;
    int m_nStartID = 0;
    int m_nEndID = 0;
    int m_nChecked = 0;
};
