/*
 * Builds, dresses and destroys the preview window for controls that can be checked. A derived
 * class calls CreateCheckableWindow, which gets the concrete window through MakeWindow, and then
 * adds its own state. Caption and font are kept here; the font lasts only until the window is
 * destroyed.
 */
#include "screens/VRKCtrlCheckable.h"

#include "screens/ControlColors.h"
#include "screens/VRKScreenBase.h"

CVRKCtrlCheckable::~CVRKCtrlCheckable() {
    // The derived part is already gone at this point, so window callbacks made from here no longer
    // reach a derived class's overrides.
    CVRKCtrlCheckable::DestroyPreviewWindow();
}

const CFontSpec& CVRKCtrlCheckable::GetFont(const CVRKScreenBase* screen) {
    if (!m_font)
        m_font = MakeStyleFont(screen, STYLE_FONT_CONTROL, false);
    return *m_font;
}

bool CVRKCtrlCheckable::CreateCheckableWindow(CControlHost* host, CVRKScreenBase* screen, CPoint origin,
                                              CPoint offset) {
    SetScreen(screen);
    SetOrigin(origin);
    if (!screen)
        return false;
    // Also drops the cached font, so it has to precede GetFont for the window to follow the
    // current style.
    DestroyPreviewWindow();
    const CFontSpec font = GetFont(screen);
    CControlWindowFactory* factory = CControlWindowFactory::Current();
    m_pWindow = factory && host ? MakeWindow(*factory, *host, GetScreenRect(offset)) : nullptr;
    if (!m_pWindow) {
        DestroyPreviewWindow();
        return false;
    }
    m_pWindow->SetOwner(this);
    const CStyleData& style = screen->GetStyle();
    if (style.m_nCustomColors) {
        const CCheckColors colors = MakeCheckColors(style);
        m_pWindow->SetCustomColors(&colors);
    } else {
        m_pWindow->SetCustomColors(nullptr);
    }
    if (m_nRightToLeft)
        m_pWindow->SetRightToLeft(true);
    m_pWindow->SetWindowText(m_strText);
    m_pWindow->SetWidthLimits(screen->GetControlAreaRect(), m_nColumnWidthLimit);
    m_pWindow->SetWindowFont(font);
    return true;
}

void CVRKCtrlCheckable::DestroyPreviewWindow() {
    // Clearing the member first means that code called back during destruction sees no window.
    CPreviewWindow* window = m_pWindow;
    m_pWindow = nullptr;
    DestroyControlWindow(window);
    m_font.reset();
}

int CVRKCtrlCheckable::HandleMnemonic(char character) {
    // The order matters: the caption is read only once the pointer and the live window have been
    // confirmed.
    if (!m_pWindow || !m_pWindow->IsWindow() || !m_nVisible || !m_nEnabled ||
        !TextHasMnemonic(m_pWindow->GetWindowText(), character))
        return 0;
    m_pWindow->PostClick();
    return 1;
}

void CVRKCtrlCheckable::SetText(const std::string& text) {
    // Kept even without a window; the next CreateCheckableWindow puts it on the new one.
    m_strText = text;
    if (m_pWindow && m_pWindow->IsWindow())
        m_pWindow->SetWindowText(text);
}

void CVRKCtrlCheckable::OnWindowTab(CPreviewWindow* window, bool previous) {
    if (m_pScreen)
        m_pScreen->FocusNextTabItem(previous, window);
}
