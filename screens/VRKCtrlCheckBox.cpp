/*
 * Keeps a check box's state and variable name and holds the state in step with its preview window.
 * The shared base class builds the window and calls MakeWindow for the concrete kind, after which
 * this class applies the enabled state and the check mark. State goes to the window on creation
 * and in SetChecked, and comes back on a click and when the window is destroyed.
 */
#include "screens/VRKCtrlCheckBox.h"

#include "model/base/FieldTable.h"
#include "screens/ScreenCtrlMsg.h"
#include "screens/VRKScreenBase.h"

#include <cstdio>

VRK_IMPLEMENT_SERIAL(CVRKCtrlCheckBox, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

CVRKCtrlCheckBox::CVRKCtrlCheckBox() : CVRKCtrlCheckable(CTRL_TYPE_CHECKBOX) {}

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
    // Runs even when a variable is already set, since the caption message is needed either way.
    CVRKCtrlBase::InitMessages(screen);
    if (!m_strVariable.empty())
        return;
    char name[32];
    // The precision pads the index to two digits: 3 gives "check03", 12 gives "check12" and 123
    // gives "check123".
    std::snprintf(name, sizeof name, "check%.2d", GetIndex());
    m_strVariable = name;
}

CCheckableWindow* CVRKCtrlCheckBox::MakeWindow(CControlWindowFactory& factory, CControlHost& host, const CRect& rect) {
    return factory.CreateCheckBox(host, rect, m_nID, m_nDesignMode != 0);
}

void CVRKCtrlCheckBox::CreatePreviewWindow(CControlHost* host, CVRKScreenBase* screen, CPoint origin, CPoint offset) {
    if (!CreateCheckableWindow(host, screen, origin, offset))
        return;
    SetEnabled(m_nEnabled);
    // CreateCheckableWindow returned true, so the window pointer is known not to be null.
    m_pWindow->SetCheck(m_nChecked != 0);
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
    // Copied before the message goes out, so a screen that calls GetChecked while handling it sees
    // the same state as the message carries.
    m_nChecked = m_pWindow->GetCheck() ? 1 : 0;
    CScreenCtrlMsg message(m_nID, CTRLMSG_CLICKED);
    message.AddBool("Checked", m_nChecked != 0);
    SendMessageToScreen(message);
}

void CVRKCtrlCheckBox::OnWindowDestroying(CPreviewWindow* window) {
    // Reads the window passed in, not m_pWindow, which DestroyPreviewWindow has already set to
    // null. A window of another kind leaves the state as it is.
    if (auto* box = dynamic_cast<CCheckBoxWindow*>(window))
        m_nChecked = box->GetCheck() ? 1 : 0;
}
