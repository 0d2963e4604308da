/*
 * Shows a frame with a caption in the preview; the caption goes to the window at creation and
 * again whenever SetText changes it. The type adds no fields to the base's, so its XML methods
 * only have to leave or close the element the base has worked in. The class is no window owner and
 * gets no reports back.
 */
#include "screens/VRKCtrlGroupBox.h"

#include "common/QNXMLDocument.h"
#include "platform/ControlWindows.h"
#include "screens/VRKScreenBase.h"

VRK_IMPLEMENT_SERIAL(CVRKCtrlGroupBox, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

CVRKCtrlGroupBox::CVRKCtrlGroupBox() : CVRKCtrlBase(CTRL_TYPE_GROUPBOX) { StoreRect(CRect{0, 0, 100, 100}); }

CVRKCtrlGroupBox::~CVRKCtrlGroupBox() { CVRKCtrlGroupBox::DestroyPreviewWindow(); }

int CVRKCtrlGroupBox::ReadXML(CQNXMLDocument& doc) {
    if (!CVRKCtrlBase::ReadXML(doc))
        return 0;
    // The base's read stays inside the element. Leaving it here, on success only, puts the reader
    // back at the level of the control's siblings.
    doc.LeaveElement();
    return 1;
}

int CVRKCtrlGroupBox::WriteXML(CXMLOutput out, int rectFlag) {
    CVRKCtrlBase::WriteXML(out, rectFlag);
    out.Close();
    return 1;
}

const CFontSpec& CVRKCtrlGroupBox::GetFont(const CVRKScreenBase* screen) {
    if (!m_font)
        m_font = MakeStyleFont(screen, STYLE_FONT_CONTROL, false);
    return *m_font;
}

void CVRKCtrlGroupBox::CreatePreviewWindow(CControlHost* host, CVRKScreenBase* screen, CPoint origin, CPoint offset) {
    SetScreen(screen);
    SetOrigin(origin);
    if (!screen)
        return;
    DestroyPreviewWindow();
    const CFontSpec font = GetFont(screen);
    CControlWindowFactory* factory = CControlWindowFactory::Current();
    m_pWindow = factory && host ? factory->CreateGroupBox(*host, GetScreenRect(offset), m_nID, m_strText,
                                                          m_nDesignMode != 0)
                                : nullptr;
    if (!m_pWindow) {
        // There is no window to destroy at this point, but the font that GetFont has just stored
        // must be dropped, or the next attempt would reuse it.
        DestroyPreviewWindow();
        return;
    }
    // The creation call takes no reading direction, so it is set afterwards.
    if (m_nRightToLeft)
        m_pWindow->SetRightToLeft(true);
    m_pWindow->SetWindowFont(font);
    SetEnabled(m_nEnabled);
}

void CVRKCtrlGroupBox::DestroyPreviewWindow() {
    DestroyControlWindow(m_pWindow);
    m_font.reset();
}

void CVRKCtrlGroupBox::SetText(const std::string& text) {
    m_strText = text;
    if (m_pWindow && m_pWindow->IsWindow())
        m_pWindow->SetWindowText(text);
}
