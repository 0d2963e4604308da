/*
 * Shows a text field in a preview as a plain line, a password line, a masked line or a page of
 * several lines, and reports typing to the screen. m_nStyle decides first: for a page the mode is
 * ignored, for a single line the scroll settings are. Mask and placeholder come from two messages
 * of their own and reach the window only when it is created, whereas SetText and SetEnabled also
 * act on an open window. One field table serves the archive and both XML directions.
 */
#include "screens/VRKCtrlEditField.h"

#include "model/base/FieldTable.h"
#include "model/base/StaticLanguageManager.h"
#include "screens/ScreenCtrlMsg.h"
#include "screens/ScreenProject.h"
#include "screens/VRKScreenBase.h"

#include <cstdio>

VRK_IMPLEMENT_SERIAL(CVRKCtrlEditField, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

namespace {
// These matter for a single line only; any other mode gives a plain line.
constexpr int kModePassword = 1, kModeMasked = 2;
} // namespace

CVRKCtrlEditField::CVRKCtrlEditField() : CVRKCtrlBase(CTRL_TYPE_EDIT) {}

// The window holds this object as its owner, so it has to go before the object does.
CVRKCtrlEditField::~CVRKCtrlEditField() { CVRKCtrlEditField::DestroyPreviewWindow(); }

const CFieldTable<CVRKCtrlEditField>& CVRKCtrlEditField::TypeFields() {
    using C = CVRKCtrlEditField;
    // Adding a field here is enough to archive it and to read and write it as XML. Text, mask and
    // placeholder are left out, because LoadText gets them from messages.
    static const CFieldTable<C> fields = {
        CFieldTable<C>::ArchiveVersion{1},
        {"TextAlign", &C::m_nTextAlign},
        {"VertScroll", &C::m_nVertScroll},
        {"HorizScroll", &C::m_nHorizScroll},
        {"RTLReadingOrder", &C::m_nRTLReadingOrder},
        {"Style", &C::m_nStyle},
        {"Mode", &C::m_nMode},
        {"MaskReturnMode", &C::m_nMaskReturnMode},
        {"ReadOnly", &C::m_nReadOnly},
        {"StartNewRow", &C::m_nStartNewRow},
        {"SizeColumns", &C::m_nSizeColumns},
        {"Variable", &C::m_strVariable},
    };
    return fields;
}

void CVRKCtrlEditField::Serialize(CArchive& ar) {
    // Loading has to follow the order of storing: first the base's data, then the fields of this
    // type.
    CVRKCtrlBase::Serialize(ar);
    TypeFields().Serialize(ar, *this);
}

int CVRKCtrlEditField::ReadXML(CQNXMLDocument& doc) {
    // When the base fails, this method neither reads its fields nor leaves the element.
    if (!CVRKCtrlBase::ReadXML(doc))
        return 0;
    doc.ResetChildPosition();
    TypeFields().ReadXML(doc, *this);
    doc.LeaveElement();
    return 1;
}

int CVRKCtrlEditField::WriteXML(CXMLOutput out, int rectFlag) {
    CVRKCtrlBase::WriteXML(out, rectFlag);
    TypeFields().WriteXML(out, *this);
    out.Close();
    return 1;
}

std::string CVRKCtrlEditField::GetMaskMessageID() const {
    char id[64];
    // The precision pads to two digits and cuts nothing: index 3 ends in _03, index 123 in _123.
    std::snprintf(id, sizeof id, "IDS_CTRL_EDIT_MASK_%.2d", GetIndex());
    return id;
}

std::string CVRKCtrlEditField::GetPlaceholderMessageID() const {
    char id[64];
    std::snprintf(id, sizeof id, "IDS_CTRL_EDIT_MASK_PLACE_HOLDER_%.2d", GetIndex());
    return id;
}

void CVRKCtrlEditField::InitMessages(CVRKScreenBase* screen) {
    CVRKCtrlBase::InitMessages(screen);
    if (!screen)
        return;
    screen->AddMessageToAllLanguages(GetMaskMessageID(), std::string());
    // The placeholder starts as a space, the same character CreatePreviewWindow falls back on when
    // the text is empty.
    screen->AddMessageToAllLanguages(GetPlaceholderMessageID(), " ");
}

void CVRKCtrlEditField::RemoveMessages(CVRKScreenBase* screen) {
    CVRKCtrlBase::RemoveMessages(screen);
    if (!screen)
        return;
    screen->RemoveMessageFromAllLanguages(GetMaskMessageID());
    screen->RemoveMessageFromAllLanguages(GetPlaceholderMessageID());
}

void CVRKCtrlEditField::LoadText(const CStaticLanguageManager& languages) {
    CVRKCtrlBase::LoadText(languages);
    // Only the members change here; an open window keeps the mask it was created with.
    m_strMask = ExpandProjectVariables(languages.GetMessage(GetMaskMessageID()));
    m_strPlaceholder = ExpandProjectVariables(languages.GetMessage(GetPlaceholderMessageID()));
}

void CVRKCtrlEditField::SetText(const std::string& text) {
    m_strText = text;
    if (m_pWindow && m_pWindow->IsWindow())
        m_pWindow->SetWindowText(text);
}

void CVRKCtrlEditField::SetEnabled(int enabled) {
    CVRKCtrlBase::SetEnabled(enabled);
    if (m_pWindow && m_pWindow->IsWindow())
        m_pWindow->SetReadOnly(!enabled);
}

const CFontSpec& CVRKCtrlEditField::GetFont(const CVRKScreenBase* screen) {
    // The first screen asked for decides the font, which then stays until DestroyPreviewWindow
    // resets it.
    if (!m_font)
        m_font = MakeStyleFont(screen, STYLE_FONT_CONTROL, false);
    return *m_font;
}

void CVRKCtrlEditField::CreatePreviewWindow(CControlHost* host, CVRKScreenBase* screen, CPoint origin, CPoint offset) {
    SetScreen(screen);
    SetOrigin(origin);
    // Returns before the old window is destroyed, so a call without a screen or host leaves that
    // window in place.
    if (!screen || !host)
        return;
    DestroyPreviewWindow();
    CEditWindowStyle style;
    style.editField = true;
    style.multiLine = m_nStyle == 1;
    // Scroll settings and password style exclude each other: a page stays readable even when
    // m_nMode is 1.
    if (style.multiLine) {
        style.vertScroll = m_nVertScroll != 0;
        style.horizScroll = m_nHorizScroll != 0;
    } else {
        style.password = m_nMode == kModePassword;
    }
    // Only 1 and 2 pass through; any other stored number, such as 7 or -1, becomes 0.
    style.align = m_nTextAlign == 1 || m_nTextAlign == 2 ? m_nTextAlign : 0;
    style.readOnly = !m_nEnabled;
    // Either flag is enough, the field's own reading order or the general one of the control.
    style.rightToLeft = m_nRTLReadingOrder || m_nRightToLeft;
    CControlWindowFactory* factory = CControlWindowFactory::Current();
    m_pWindow = factory ? factory->CreateEdit(*host, GetScreenRect(offset), m_nID, style, m_nDesignMode != 0) : nullptr;
    if (!m_pWindow) {
        DestroyPreviewWindow();
        return;
    }
    if (!m_nEnabled)
        m_pWindow->EnableWindow(false);
    if (!style.multiLine && m_nMode == kModeMasked) {
        // The mask goes in before the text, so the text meets a window that already has it. Only
        // the first character of the placeholder counts: "_x" gives an underscore, an empty one a
        // space.
        m_pWindow->SetMask(m_strMask, m_strPlaceholder.empty() ? ' ' : m_strPlaceholder[0]);
        m_pWindow->SetWindowText(m_strText);
    } else {
        m_pWindow->SetWindowText(m_strText);
    }
    const CStyleData& look = screen->GetStyle();
    if (look.m_nCustomColors) {
        const COLORREF text = look.m_colors[STYLE_CLR_CTRL_TEXT], background = look.m_colors[STYLE_CLR_CTRL_BG];
        m_pWindow->SetEditColors(&text, &background);
    } else {
        m_pWindow->SetEditColors(nullptr, nullptr);
    }
    m_pWindow->SetWindowFont(GetFont(screen));
    // Reports start once the window is set up: filling it is no typing.
    m_pWindow->SetOwner(this);
}

void CVRKCtrlEditField::DestroyPreviewWindow() {
    CPreviewWindow* window = m_pWindow;
    // The member is emptied first and the local copy used for the destruction, so nothing called
    // meanwhile reaches the dying window through m_pWindow.
    m_pWindow = nullptr;
    DestroyControlWindow(window);
    // The next window gets a newly made font, which is how a changed screen style takes effect.
    m_font.reset();
}

void CVRKCtrlEditField::SetFocusAndSelect(int start, int end, bool noScroll) {
    // Does nothing without a live window; the request is not kept for a window created later.
    if (!m_pWindow || !m_pWindow->IsWindow())
        return;
    m_pWindow->SetFocus();
    m_pWindow->SetSel(start, end, noScroll);
}

void CVRKCtrlEditField::OnWindowTab(CPreviewWindow* window, bool previous) {
    if (m_pScreen)
        m_pScreen->FocusNextTabItem(previous, window);
}

void CVRKCtrlEditField::OnWindowTextChanged(CPreviewWindow* window) {
    if (!window)
        return;
    CScreenCtrlMsg message(m_nID, CTRLMSG_TEXT_CHANGED);
    // The text comes from the window, and m_strText is left alone here: typing does not replace
    // the text a new window starts with.
    message.AddText("Text", window->GetWindowText());
    SendMessageToScreen(message);
}
