#include "screens/VRKCtrlRadioButton.h"

#include "model/base/FieldTable.h"
#include "platform/SystemMetrics.h"
#include "platform/TextMetrics.h"
#include "screens/CheckGlyphMetrics.h"
#include "screens/ControlColors.h"
#include "screens/ScreenCtrlMsg.h"
#include "screens/ScreenWindows.h"
#include "screens/VRKScreenBase.h"

#include <algorithm>

VRK_IMPLEMENT_SERIAL(CVRKCtrlRadioButton, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

CVRKCtrlRadioButton::CVRKCtrlRadioButton() : CVRKCtrlBase(CTRL_TYPE_RADIOBUTTON) {}

CVRKCtrlRadioButton::~CVRKCtrlRadioButton() { CVRKCtrlRadioButton::DestroyPreviewWindow(); }

const CFieldTable<CVRKCtrlRadioButton>& CVRKCtrlRadioButton::TypeFields() {
    using C = CVRKCtrlRadioButton;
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

const CFontSpec& CVRKCtrlRadioButton::GetFont(const CVRKScreenBase* screen) {
    if (!m_font)
        m_font = MakeStyleFont(screen, STYLE_FONT_CONTROL, false);
    return *m_font;
}

void CVRKCtrlRadioButton::CreatePreviewWindow(CControlHost* host, CVRKScreenBase* screen, CPoint origin,
                                              CPoint offset) {
    SetScreen(screen);
    SetOrigin(origin);
    if (!screen)
        return;
    DestroyPreviewWindow();
    const CFontSpec font = GetFont(screen);
    CControlWindowFactory* factory = CControlWindowFactory::Current();
    m_pWindow = factory && host ? factory->CreateRadioButton(*host, GetScreenRect(offset), m_nID, m_nDesignMode != 0)
                                : nullptr;
    if (!m_pWindow) {
        DestroyPreviewWindow();
        return;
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
    m_pWindow->SetWidthLimits(screen->GetControlAreaRect(), m_nTextWidthLimit);
    m_pWindow->SetWindowFont(font);
    if (!m_nEnabled)
        m_pWindow->EnableWindow(false);
    if (!m_nDesignMode)
        m_pWindow->SetCheck(m_nChecked != 0);
}

void CVRKCtrlRadioButton::DestroyPreviewWindow() {
    CPreviewWindow* window = m_pWindow;
    m_pWindow = nullptr;
    DestroyControlWindow(window);
    m_font.reset();
}

int CVRKCtrlRadioButton::HandleMnemonic(char character) {
    if (!m_pWindow || !m_pWindow->IsWindow() || !m_nVisible || !m_nEnabled ||
        !TextHasMnemonic(m_pWindow->GetWindowText(), character))
        return 0;
    m_pWindow->PostClick();
    return 1;
}

void CVRKCtrlRadioButton::SetText(const std::string& text) {
    m_strText = text;
    if (m_pWindow && m_pWindow->IsWindow())
        m_pWindow->SetWindowText(text);
}

bool CVRKCtrlRadioButton::GetChecked() {
    if (m_pWindow && m_pWindow->IsWindow())
        m_nChecked = m_pWindow->GetCheck() ? 1 : 0;
    return m_nChecked != 0;
}

void CVRKCtrlRadioButton::CheckInGroup() {
    if (!m_pScreen)
        return;
    for (const auto& control : m_pScreen->GetControls()) {
        const int id = control->GetID();
        if (id == m_nID || id < m_nStartID || id > m_nEndID)
            continue;
        if (auto* other = dynamic_cast<CCheckableWindow*>(control->GetPreviewWindow()); other && other->IsWindow())
            other->SetCheck(false);
    }
    if (m_pWindow)
        m_pWindow->SetCheck(true);
}

void CVRKCtrlRadioButton::SetChecked(bool checked) {
    m_nChecked = checked ? 1 : 0;
    if (m_pWindow && m_pWindow->IsWindow()) {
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
    const int height =
        std::max({glyph.height, text.Height(), ((gap + glyph.height) / 2) * 2}) + 2 * GetSystemMetrics().GetBorderHeight();
    return {glyph.width + 4 * gap + text.Width(), height};
}

void CVRKCtrlRadioButton::OnWindowClicked(CPreviewWindow*) {
    if (!m_pWindow)
        return;
    if (!m_pWindow->GetCheck())
        CheckInGroup();
    CScreenCtrlMsg message(m_nID, CTRLMSG_CLICKED);
    message.AddBool("Checked", m_pWindow->GetCheck());
    SendMessageToScreen(message);
}

void CVRKCtrlRadioButton::OnWindowTab(CPreviewWindow* window, bool previous) {
    if (m_pScreen)
        m_pScreen->FocusNextTabItem(previous, window);
}

void CVRKCtrlRadioButton::OnWindowKey(CPreviewWindow* window, unsigned key) {
    if (m_pScreen)
        m_pScreen->SelectNextRadioButton(key, window);
}
