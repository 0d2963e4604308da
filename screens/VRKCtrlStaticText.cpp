/*
 * Draws heading or body text straight onto the canvas, with no window of its own, and passes its
 * mnemonic on to a control that follows it. CreatePreviewWindow keeps the host and the font, and
 * changes of visibility or enabled state ask that host to repaint. DestroyPreviewWindow drops
 * both.
 */
#include "screens/VRKCtrlStaticText.h"

#include "model/base/FieldTable.h"
#include "platform/ControlWindows.h"
#include "platform/SystemMetrics.h"
#include "platform/TextMetrics.h"
#include "screens/VRKCtrlEditField.h"
#include "screens/VRKScreenBase.h"

VRK_IMPLEMENT_SERIAL(CVRKCtrlStaticText, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

CVRKCtrlStaticText::CVRKCtrlStaticText() : CVRKCtrlBase(CTRL_TYPE_STATICTEXT) {}

const CFieldTable<CVRKCtrlStaticText>& CVRKCtrlStaticText::TypeFields() {
    using C = CVRKCtrlStaticText;
    static const CFieldTable<C> fields = {
        CFieldTable<C>::ArchiveVersion{1},
        {"IsHeading", &C::m_nIsHeading},
    };
    return fields;
}

void CVRKCtrlStaticText::Serialize(CArchive& ar) {
    CVRKCtrlBase::Serialize(ar);
    TypeFields().Serialize(ar, *this);
}

int CVRKCtrlStaticText::ReadXML(CQNXMLDocument& doc) {
    if (!CVRKCtrlBase::ReadXML(doc))
        return 0;
    doc.ResetChildPosition();
    TypeFields().ReadXML(doc, *this);
    doc.LeaveElement();
    return 1;
}

int CVRKCtrlStaticText::WriteXML(CXMLOutput out, int rectFlag) {
    CVRKCtrlBase::WriteXML(out, rectFlag);
    TypeFields().WriteXML(out, *this);
    out.Close();
    return 1;
}

void CVRKCtrlStaticText::InvalidateOnHost() {
    // There is a host only between CreatePreviewWindow and DestroyPreviewWindow; outside that time
    // the setters change the state without a repaint.
    if (m_pHost)
        m_pHost->InvalidateRect(m_rect);
}

void CVRKCtrlStaticText::SetVisible(int visible) {
    CVRKCtrlBase::SetVisible(visible);
    InvalidateOnHost();
}

void CVRKCtrlStaticText::SetEnabled(int enabled) {
    CVRKCtrlBase::SetEnabled(enabled);
    InvalidateOnHost();
}

// The heading flag is looked at only when the font is made, so a change to it shows after
// DestroyPreviewWindow has dropped the kept font.
const CFontSpec& CVRKCtrlStaticText::GetFont(const CVRKScreenBase* screen) {
    if (!m_font)
        m_font = MakeStyleFont(screen, m_nIsHeading ? STYLE_FONT_HEADING : STYLE_FONT_BODY, m_nIsHeading != 0);
    return *m_font;
}

void CVRKCtrlStaticText::CreatePreviewWindow(CControlHost* host, CVRKScreenBase* screen, CPoint origin, CPoint) {
    SetScreen(screen);
    SetOrigin(origin);
    if (!screen)
        return;
    // Has to come before the next two steps, because it clears both the font and the host they
    // set.
    DestroyPreviewWindow();
    GetFont(screen);
    m_pHost = host;
}

void CVRKCtrlStaticText::DestroyPreviewWindow() {
    m_font.reset();
    m_pHost = nullptr;
}

unsigned CVRKCtrlStaticText::GetDrawFlags() const {
    unsigned flags = DT_WORDBREAK | DT_EXPANDTABS;
    if (m_nRightToLeft)
        flags |= DT_RIGHT | DT_RTLREADING;
    // With DT_NOPREFIX an ampersand is drawn as it stands; without it, DrawText underlines the
    // character after it.
    if (!m_nPrefixProcessing)
        flags |= DT_NOPREFIX;
    return flags;
}

void CVRKCtrlStaticText::Paint(CScreenCanvas*, CPainter& painter, CPoint offset) {
    if (!m_pScreen || !m_nVisible)
        return;
    const CStyleData& style = m_pScreen->GetStyle();
    const COLORREF color = style.m_nCustomColors ? style.m_colors[STYLE_CLR_BODY_TEXT]
                                                 : GetSystemMetrics().GetSysColor(SYSCOLOR_WINDOWTEXT);
    painter.DrawText(m_strText, GetScreenRect(offset), GetDrawFlags(), GetFont(m_pScreen), color);
}

// Returns 1 when the key has been used and 0 when it has not. The focus goes to a control later in
// the screen's list, so the order of the controls decides which one a label belongs to.
int CVRKCtrlStaticText::HandleMnemonic(char character) {
    if (!m_pScreen || !m_nVisible || !m_nEnabled || !TextHasMnemonic(m_strText, character))
        return 0;
    const auto& controls = m_pScreen->GetControls();
    // Starting at the count means that a text not found in the list skips the second loop and
    // returns 0.
    size_t next = controls.GetCount();
    for (size_t i = 0; i < controls.GetCount(); ++i)
        if (controls[i]->GetID() == m_nID) {
            next = i + 1;
            break;
        }
    for (; next < controls.GetCount(); ++next) {
        CVRKCtrlBase& control = *controls[next];
        // Hidden controls are passed over, so a label reaches the next visible one.
        if (!control.IsVisible())
            continue;
        CPreviewWindow* window = control.GetPreviewWindow();
        switch (control.GetType()) {
        case CTRL_TYPE_BUTTON:
        case CTRL_TYPE_SCROLLTEXT:
        case CTRL_TYPE_COMBOBOX:
        case CTRL_TYPE_RADIOBUTTON:
        case CTRL_TYPE_PROGRESSBAR:
        case CTRL_TYPE_PACKAGETREE:
        case CTRL_TYPE_CHECKBOX:
            // The key counts as used even when the control has no window to take the focus.
            if (window)
                window->SetFocus();
            return 1;
        case CTRL_TYPE_EDIT:
            // The whole text selected, the caret scrolled into view.
            if (auto* edit = dynamic_cast<CVRKCtrlEditField*>(&control))
                edit->SetFocusAndSelect(0, -1, false);
            return 1;
        case CTRL_TYPE_LISTBOX:
            if (window)
                window->TakeMnemonicFocus();
            return 1;
        // The first visible control of another type ends the search. With a text, a second text
        // and an edit field in that order, the first text's mnemonic stops at the second text and
        // does not reach the field.
        default: return 0;
        }
    }
    return 0;
}
