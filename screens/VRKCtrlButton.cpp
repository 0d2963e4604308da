/*
 * Reads and writes a push button's fields and runs its preview window. Creating the window stores
 * the screen and origin, drops an old window, asks the current window factory for a new one and
 * then gives it reading order, colours, font and enabled state. A click in the window ends as a
 * clicked message to the screen under the control's ID, and a matching mnemonic gets there by
 * queuing a click. The window pointer is null while there is no window, so the methods test it
 * before use.
 */
#include "screens/VRKCtrlButton.h"

#include "model/base/FieldTable.h"
#include "screens/ScreenCtrlMsg.h"
#include "screens/VRKScreenBase.h"

VRK_IMPLEMENT_SERIAL(CVRKCtrlButton, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

namespace {
constexpr int kNextButton = 100;
}

CVRKCtrlButton::CVRKCtrlButton() : CVRKCtrlBase(CTRL_TYPE_BUTTON) {}

// The window holds a pointer to this object as its owner, so it has to go before the object does.
CVRKCtrlButton::~CVRKCtrlButton() { CVRKCtrlButton::DestroyPreviewWindow(); }

const CFieldTable<CVRKCtrlButton>& CVRKCtrlButton::TypeFields() {
    using C = CVRKCtrlButton;
    // Built once, on the first call, and shared by all buttons. The archive, the XML reader and
    // the XML writer all use this one table, so a field added here reaches all three.
    static const CFieldTable<C> fields = {
        CFieldTable<C>::ArchiveVersion{1},
        {"FTButton", &C::m_nFTButton},
    };
    return fields;
}

void CVRKCtrlButton::Serialize(CArchive& ar) {
    CVRKCtrlBase::Serialize(ar);
    TypeFields().Serialize(ar, *this);
}

int CVRKCtrlButton::ReadXML(CQNXMLDocument& doc) {
    // On success the base reader stays inside the Control element, so this method must leave it;
    // on 0 there is no element to leave.
    if (!CVRKCtrlBase::ReadXML(doc))
        return 0;
    doc.ResetChildPosition();
    TypeFields().ReadXML(doc, *this);
    doc.LeaveElement();
    return 1;
}

int CVRKCtrlButton::WriteXML(CXMLOutput out, int rectFlag) {
    CVRKCtrlBase::WriteXML(out, rectFlag);
    TypeFields().WriteXML(out, *this);
    out.Close();
    return 1;
}

const CFontSpec& CVRKCtrlButton::GetFont(const CVRKScreenBase* screen) {
    // The screen matters only when no font is cached; a changed style shows after
    // DestroyPreviewWindow has dropped the old font.
    if (!m_font)
        m_font = MakeStyleFont(screen, STYLE_FONT_CONTROL, false);
    return *m_font;
}

void CVRKCtrlButton::CreatePreviewWindow(CControlHost* host, CVRKScreenBase* screen, CPoint origin, CPoint offset) {
    SetScreen(screen);
    SetOrigin(origin);
    if (!screen)
        return;
    // Must come before GetFont, because it also clears the cached font; the new window then gets
    // one made from this screen's style.
    DestroyPreviewWindow();
    const CFontSpec font = GetFont(screen);
    // Navigation buttons stand where the footer layout put them, in the host's coordinates.
    const CRect rect = m_nFTButton ? m_rect : GetScreenRect(offset);
    CControlWindowFactory* factory = CControlWindowFactory::Current();
    m_pWindow = factory && host ? factory->CreatePushButton(*host, rect, m_nID, m_strText, m_nDesignMode != 0) : nullptr;
    if (!m_pWindow) {
        // The pointer is already null here; the call is still needed to drop the font cached just
        // above.
        DestroyPreviewWindow();
        return;
    }
    m_pWindow->SetOwner(this);
    if (m_nRightToLeft)
        m_pWindow->SetRightToLeft(true);
    if (m_nID == kNextButton)
        m_pWindow->SetDefaultStyle(true);
    const CStyleData& style = screen->GetStyle();
    if (style.m_nCustomColors) {
        const CButtonColors colors{style.m_colors[STYLE_CLR_3DFACE],      style.m_colors[STYLE_CLR_BUTTON_TEXT],
                                   style.m_colors[STYLE_CLR_3DHIGHLIGHT], style.m_colors[STYLE_CLR_3DLIGHT],
                                   style.m_colors[STYLE_CLR_3DSHADOW],    style.m_colors[STYLE_CLR_3DDKSHADOW]};
        m_pWindow->SetCustomColors(&colors);
    } else {
        m_pWindow->SetCustomColors(nullptr);
    }
    m_pWindow->SetWindowFont(font);
    SetEnabled(m_nEnabled);
}

void CVRKCtrlButton::DestroyPreviewWindow() {
    // The member is cleared before the window is destroyed, so a callback during destruction finds
    // no window to use.
    CPreviewWindow* window = m_pWindow;
    m_pWindow = nullptr;
    DestroyControlWindow(window);
    m_font.reset();
}

int CVRKCtrlButton::HandleMnemonic(char character) {
    if (!m_pWindow || !m_pWindow->IsWindow() || !m_nVisible || !m_nEnabled)
        return 0;
    if (!TextHasMnemonic(m_pWindow->GetWindowText(), character))
        return 0;
    // The click is only queued: 1 means the character was taken, not that the screen has already
    // acted on it. With the caption "&Next" both n and N get here.
    m_pWindow->PostClick();
    return 1;
}

void CVRKCtrlButton::SetText(const std::string& text) {
    m_strText = text;
    if (m_pWindow && m_pWindow->IsWindow())
        m_pWindow->SetWindowText(text);
}

void CVRKCtrlButton::Click() {
    CScreenCtrlMsg message(m_nID, CTRLMSG_CLICKED);
    SendMessageToScreen(message);
}

void CVRKCtrlButton::OnWindowTab(CPreviewWindow* window, bool previous) {
    if (m_pScreen)
        m_pScreen->FocusNextTabItem(previous, window);
}
