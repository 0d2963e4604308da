#include "screens/VRKCtrlCheckBox.h"

#include "model/base/FieldTable.h"
#include "screens/ControlColors.h"
#include "screens/ScreenCtrlMsg.h"
#include "screens/VRKScreenBase.h"

#include <cstdio>

VRK_IMPLEMENT_SERIAL(CVRKCtrlCheckBox, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

CVRKCtrlCheckBox::CVRKCtrlCheckBox() : CVRKCtrlBase(CTRL_TYPE_CHECKBOX) {}

CVRKCtrlCheckBox::~CVRKCtrlCheckBox() { CVRKCtrlCheckBox::DestroyPreviewWindow(); }

const CFieldTable<CVRKCtrlCheckBox>& CVRKCtrlCheckBox::TypeFields() {
    using C = CVRKCtrlCheckBox;
    static const CFieldTable<C> fields = {
        CFieldTable<C>::ArchiveVersion{1},
        {"Checked", &C::m_nChecked},
        {"Variable", &C::m_strVariable},
    };
    return fields;
}

void CVRKCtrlCheckBox::Serialize(CArchive& ar) {
    CVRKCtrlBase::Serialize(ar);
    TypeFields().Serialize(ar, *this);
}

int CVRKCtrlCheckBox::ReadXML(CQNXMLDocument& doc) {
    if (!CVRKCtrlBase::ReadXML(doc))
        return 0;
    doc.ResetChildPosition();
    TypeFields().ReadXML(doc, *this);
    doc.LeaveElement();
    return 1;
}

int CVRKCtrlCheckBox::WriteXML(CXMLOutput out, int rectFlag) {
    CVRKCtrlBase::WriteXML(out, rectFlag);
    TypeFields().WriteXML(out, *this);
    out.Close();
    return 1;
}

void CVRKCtrlCheckBox::InitMessages(CVRKScreenBase* screen) {
    CVRKCtrlBase::InitMessages(screen);
    if (!m_strVariable.empty())
        return;
    char name[32];
    std::snprintf(name, sizeof name, "check%.2d", GetIndex());
    m_strVariable = name;
}

const CFontSpec& CVRKCtrlCheckBox::GetFont(const CVRKScreenBase* screen) {
    if (!m_font)
        m_font = MakeStyleFont(screen, STYLE_FONT_CONTROL, false);
    return *m_font;
}

void CVRKCtrlCheckBox::CreatePreviewWindow(CControlHost* host, CVRKScreenBase* screen, CPoint origin, CPoint offset) {
    SetScreen(screen);
    SetOrigin(origin);
    if (!screen)
        return;
    DestroyPreviewWindow();
    const CFontSpec font = GetFont(screen);
    CControlWindowFactory* factory = CControlWindowFactory::Current();
    m_pWindow = factory && host ? factory->CreateCheckBox(*host, GetScreenRect(offset), m_nID, m_nDesignMode != 0)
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
    m_pWindow->SetWidthLimits(screen->GetControlAreaRect(), m_nColumnWidthLimit);
    m_pWindow->SetWindowFont(font);
    SetEnabled(m_nEnabled);
    m_pWindow->SetCheck(m_nChecked != 0);
}

void CVRKCtrlCheckBox::DestroyPreviewWindow() {
    CPreviewWindow* window = m_pWindow;
    m_pWindow = nullptr;
    DestroyControlWindow(window);
    m_font.reset();
}

int CVRKCtrlCheckBox::HandleMnemonic(char character) {
    if (!m_pWindow || !m_pWindow->IsWindow() || !m_nVisible || !m_nEnabled ||
        !TextHasMnemonic(m_pWindow->GetWindowText(), character))
        return 0;
    m_pWindow->PostClick();
    return 1;
}

void CVRKCtrlCheckBox::SetText(const std::string& text) {
    m_strText = text;
    if (m_pWindow && m_pWindow->IsWindow())
        m_pWindow->SetWindowText(text);
}

void CVRKCtrlCheckBox::SetChecked(int checked) {
    if (checked == m_nChecked)
        return;
    m_nChecked = checked;
    if (m_pWindow && m_pWindow->IsWindow())
        m_pWindow->SetCheck(checked != 0);
}

void CVRKCtrlCheckBox::OnWindowClicked(CPreviewWindow*) {
    if (!m_pWindow)
        return;
    m_nChecked = m_pWindow->GetCheck() ? 1 : 0;
    CScreenCtrlMsg message(m_nID, CTRLMSG_CLICKED);
    message.AddBool("Checked", m_nChecked != 0);
    SendMessageToScreen(message);
}

void CVRKCtrlCheckBox::OnWindowTab(CPreviewWindow* window, bool previous) {
    if (m_pScreen)
        m_pScreen->FocusNextTabItem(previous, window);
}

void CVRKCtrlCheckBox::OnWindowDestroying(CPreviewWindow* window) {
    if (auto* box = dynamic_cast<CCheckBoxWindow*>(window))
        m_nChecked = box->GetCheck() ? 1 : 0;
}
