#include "screens/VRKScreenCustom.h"

#include "screens/ScreenWindows.h"

VRK_IMPLEMENT_SERIAL(CVRKScreenCustom, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

CVRKScreenCustom::CVRKScreenCustom() { CVRKScreenCustom::CreateDefaults(); }

CVRKScreenCustom::~CVRKScreenCustom() { CVRKScreenCustom::Clear(); }

CVRKScreenBase* CVRKScreenCustom::Create(bool) { return new CVRKScreenCustom; }

void CVRKScreenCustom::Serialize(CArchive& ar) {
    CVRKScreenNavigateBtnsBase::Serialize(ar);
    m_customCtrls.Serialize(ar);
}

void CVRKScreenCustom::CreateDefaults() {
    CVRKScreenNavigateBtnsBase::CreateDefaults();
    m_customCtrls.Reset();
    m_nType = SCREEN_TYPE_CUSTOM;
    m_pCanvas = nullptr;
}

void CVRKScreenCustom::Clear() {
    CVRKScreenNavigateBtnsBase::Clear();
    m_customCtrls.Clear();
}

void CVRKScreenCustom::Layout(CScreenCanvas* canvas, int designMode, const CRect& rect, CPoint origin) {
    CVRKScreenNavigateBtnsBase::Layout(canvas, designMode, rect, origin);
    if (canvas && canvas->IsWindow())
        m_customCtrls.Layout(*this, origin);
}

void CVRKScreenCustom::PutDefaultMessages(CObjectList<CVRKMessageID>& messages) {
    CVRKScreenNavigateBtnsBase::PutDefaultMessages(messages);
    m_customCtrls.PutDefaultMessages(*this, messages);
}

int CVRKScreenCustom::ReadTypeXML(CQNXMLDocument& doc) {
    m_customCtrls.ReadXML(doc);
    return 1;
}

int CVRKScreenCustom::WriteTypeXML(CXMLOutput out) {
    m_customCtrls.WriteXML(out);
    return 1;
}

void CVRKScreenCustom::AddMissingTypeMessages() { m_customCtrls.AddMissingMessages(*this); }
