/*
 * Runs one radio button whose state lives in two places: m_nChecked and, in a preview, the window.
 * GetChecked copies the window's state into the field, and SetChecked writes the field and then
 * the window. Exclusiveness within the range is kept only among windows: CheckInGroup clears the
 * others' windows without touching their stored values, which catch up when their own GetChecked
 * runs.
 */
#include "screens/VRKCtrlRadioButton.h"

#include "model/base/FieldTable.h"
#include "platform/SystemMetrics.h"
#include "platform/TextMetrics.h"
#include "screens/CheckGlyphMetrics.h"
#include "screens/ScreenCtrlMsg.h"
#include "screens/ScreenWindows.h"
#include "screens/VRKScreenBase.h"

#include <algorithm>

VRK_IMPLEMENT_SERIAL(CVRKCtrlRadioButton, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

CVRKCtrlRadioButton::CVRKCtrlRadioButton() : CVRKCtrlCheckable(CTRL_TYPE_RADIOBUTTON) {}

const CFieldTable<CVRKCtrlRadioButton>& CVRKCtrlRadioButton::TypeFields() {
    using C = CVRKCtrlRadioButton;
    // The checked state is not in the table, so the archive and XML carry the group and its ID
    // range but not which option is chosen.
    static const CFieldTable<C> fields = {
        CFieldTable<C>::ArchiveVersion{1},
        {"Group", &C::m_nGroup},
        {"StartID", &C::m_nStartID},
        {"EndID", &C::m_nEndID},
    };
    return fields;
}

void CVRKCtrlRadioButton::Serialize(CArchive& ar) {
    CVRKCtrlBase::Serialize(ar);
    TypeFields().Serialize(ar, *this);
}

int CVRKCtrlRadioButton::ReadXML(CQNXMLDocument& doc) {
    if (!CVRKCtrlBase::ReadXML(doc))
        return 0;
    doc.ResetChildPosition();
    TypeFields().ReadXML(doc, *this);
    doc.LeaveElement();
    return 1;
}

int CVRKCtrlRadioButton::WriteXML(CXMLOutput out, int rectFlag) {
    CVRKCtrlBase::WriteXML(out, rectFlag);
    TypeFields().WriteXML(out, *this);
    out.Close();
    return 1;
}

CCheckableWindow* CVRKCtrlRadioButton::MakeWindow(CControlWindowFactory& factory, CControlHost& host,
                                                  const CRect& rect) {
    return factory.CreateRadioButton(host, rect, m_nID, m_nDesignMode != 0);
}

void CVRKCtrlRadioButton::CreatePreviewWindow(CControlHost* host, CVRKScreenBase* screen, CPoint origin,
                                              CPoint offset) {
    if (!CreateCheckableWindow(host, screen, origin, offset))
        return;
    if (!m_nEnabled)
        m_pWindow->EnableWindow(false);
    // The stored check is shown only outside design mode; in the editor the new window is left as
    // created.
    if (!m_nDesignMode)
        m_pWindow->SetCheck(m_nChecked != 0);
}

bool CVRKCtrlRadioButton::GetChecked() {
    // Reading also refreshes m_nChecked, so the last state read is still there once the window is
    // gone.
    if (m_pWindow && m_pWindow->IsWindow())
        m_nChecked = m_pWindow->GetCheck() ? 1 : 0;
    return m_nChecked != 0;
}

void CVRKCtrlRadioButton::CheckInGroup() {
    if (!m_pScreen)
        return;
    for (const auto& control : m_pScreen->GetControls()) {
        const int id = control->GetID();
        // Both ends belong to the range. With StartID 10, EndID 12 and this control as 11, the
        // windows of 10 and 12 are unchecked and 13 is left alone. The cast below goes by the kind
        // of window, so controls in the range without a checkable one are passed over.
        if (id == m_nID || id < m_nStartID || id > m_nEndID)
            continue;
        if (auto* other = dynamic_cast<CCheckableWindow*>(control->GetPreviewWindow()); other && other->IsWindow())
            other->SetCheck(false);
    }
    // Comes after the others are cleared, so this pass never leaves two options checked on the
    // way.
    if (m_pWindow)
        m_pWindow->SetCheck(true);
}

void CVRKCtrlRadioButton::SetChecked(bool checked) {
    m_nChecked = checked ? 1 : 0;
    if (m_pWindow && m_pWindow->IsWindow()) {
        // The group pass runs only when the window is not yet checked. Without a live window only
        // this control's field changes, and the other options keep theirs.
        if (checked && !m_pWindow->GetCheck())
            CheckInGroup();
        else if (!checked)
            m_pWindow->SetCheck(false);
    }
}

CSize CVRKCtrlRadioButton::MeasureRadioButton(const CScreenCanvas* canvas, const CVRKScreenBase* screen) {
    if (!canvas || !canvas->IsWindow() || !screen)
        return {0, 0};
    const CCheckGlyphMetrics& glyph = GetCheckGlyphMetrics();
    const int gap = glyph.gap;
    const CFontSpec& font = GetFont(screen);
    CRect text{2 * gap + glyph.width, 0, 2 * gap + glyph.width, 0};
    GetTextMetrics().CalcTextRect(font, text, m_strText, DT_SINGLELINE | DT_VCENTER | DT_NOCLIP | DT_NOPREFIX | DT_CALCRECT);
    // The integer division rounds gap plus glyph height down to an even number. With a 13 by 13
    // glyph, a gap of 3, text of 50 by 16 and a border of 1, the height is max(13, 16, 16) + 2 =
    // 18 and the width 13 + 12 + 50 = 75.
    const int height =
        std::max({glyph.height, text.Height(), ((gap + glyph.height) / 2) * 2}) + 2 * GetSystemMetrics().GetBorderHeight();
    return {glyph.width + 4 * gap + text.Width(), height};
}

void CVRKCtrlRadioButton::OnWindowClicked(CPreviewWindow*) {
    if (!m_pWindow)
        return;
    // A click on an option that is already checked skips the group pass but is still reported to
    // the screen.
    if (!m_pWindow->GetCheck())
        CheckInGroup();
    CScreenCtrlMsg message(m_nID, CTRLMSG_CLICKED);
    message.AddBool("Checked", m_pWindow->GetCheck());
    SendMessageToScreen(message);
}

void CVRKCtrlRadioButton::OnWindowKey(CPreviewWindow* window, unsigned key) {
    if (m_pScreen)
        m_pScreen->SelectNextRadioButton(key, window);
}
