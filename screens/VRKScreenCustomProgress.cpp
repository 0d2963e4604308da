#include "screens/VRKScreenCustomProgress.h"

#include "screens/ScreenWindows.h"

VRK_IMPLEMENT_SERIAL(CVRKScreenCustomProgress, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

CVRKScreenCustomProgress::CVRKScreenCustomProgress(int whileInstallingMode) {
    CVRKScreenCustomProgress::CreateDefaults();
    // The mode alone: the default events stay as made until they are next rebuilt.
    m_nWhileInstallingMode = whileInstallingMode;
}

CVRKScreenCustomProgress::~CVRKScreenCustomProgress() { CVRKScreenCustomProgress::Clear(); }

CVRKScreenBase* CVRKScreenCustomProgress::Create(bool whileInstalling) {
    return new CVRKScreenCustomProgress(whileInstalling ? 1 : 0);
}

void CVRKScreenCustomProgress::CreateDefaultEvents() {
    m_nHasCtrlMessages = 1;
    CVRKProgressScreenBase::CreateDefaultEvents();
}

void CVRKScreenCustomProgress::Serialize(CArchive& ar) {
    CVRKProgressScreenBase::Serialize(ar);
    m_customCtrls.Serialize(ar);
}

void CVRKScreenCustomProgress::CreateDefaults() {
    CVRKProgressScreenBase::CreateDefaults();
    m_customCtrls.Reset();
    m_nType = SCREEN_TYPE_CUSTOM_PROGRESS;
    m_pCanvas = nullptr;
    m_nHasCtrlMessages = 1;
}

void CVRKScreenCustomProgress::Clear() {
    CVRKProgressScreenBase::Clear();
    m_customCtrls.Clear();
}

void CVRKScreenCustomProgress::Layout(CScreenCanvas* canvas, int designMode, const CRect& rect, CPoint origin) {
    CVRKProgressScreenBase::Layout(canvas, designMode, rect, origin);
    if (canvas && canvas->IsWindow())
        m_customCtrls.Layout(*this, origin);
}

void CVRKScreenCustomProgress::PutDefaultMessages(CObjectList<CVRKMessageID>& messages) {
    CVRKProgressScreenBase::PutDefaultMessages(messages);
    m_customCtrls.PutDefaultMessages(*this, messages);
}

int CVRKScreenCustomProgress::ReadTypeXML(CQNXMLDocument& doc) {
    m_customCtrls.ReadXML(doc);
    return 1;
}

int CVRKScreenCustomProgress::WriteTypeXML(CXMLOutput out) {
    m_customCtrls.WriteXML(out);
    return 1;
}

void CVRKScreenCustomProgress::AddMissingTypeMessages() { m_customCtrls.AddMissingMessages(*this); }
