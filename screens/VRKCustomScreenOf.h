// A custom screen type over its base (the navigation base for Custom, the progress base for
// Custom Progress): the controls the user placed freely, kept in the custom-control list after
// the base's record, laid out, given their messages and written by it.
#pragma once

#include "screens/CustomCtrlList.h"
#include "screens/ScreenWindows.h"

template <class Base, int Type> class CVRKCustomScreenOf : public Base {
public:
    ~CVRKCustomScreenOf() override { CVRKCustomScreenOf::Clear(); }

    // The base's record, then the custom-control list.
    void Serialize(CArchive& ar) override {
        Base::Serialize(ar);
        m_customCtrls.Serialize(ar);
    }
    void CreateDefaults() override {
        Base::CreateDefaults();
        m_customCtrls.Reset();
        this->m_nType = Type;
        this->m_pCanvas = nullptr;
    }
    void Clear() override {
        Base::Clear();
        m_customCtrls.Clear();
    }
    void Layout(CScreenCanvas* canvas, int designMode, const CRect& rect, CPoint origin) override {
        Base::Layout(canvas, designMode, rect, origin);
        if (canvas && canvas->IsWindow())
            m_customCtrls.Layout(*this, origin);
    }
    void PutDefaultMessages(CObjectList<CVRKMessageID>& messages) override {
        Base::PutDefaultMessages(messages);
        m_customCtrls.PutDefaultMessages(*this, messages);
    }
    int ReadTypeXML(CQNXMLDocument& doc) override {
        m_customCtrls.ReadXML(doc);
        return 1;
    }
    int WriteTypeXML(CXMLOutput out) override {
        m_customCtrls.WriteXML(out);
        return 1;
    }
    void AddMissingTypeMessages() override { m_customCtrls.AddMissingMessages(*this); }
    void UpdateCustomCtrlRect(CVRKCtrlBase* control) override { m_customCtrls.UpdateRect(control); }

    void AddCustomCtrl(CVRKCtrlBase* control) { m_customCtrls.Add(*this, control); }
    void RemoveCustomCtrl(CVRKCtrlBase* control) { m_customCtrls.Remove(*this, control); }
    CCustomCtrlInfo* FindCustomCtrlInfo(int id) const { return m_customCtrls.Find(id); }
    CQNTreeNode* GetCtrlPackageTree(int id) const { return m_customCtrls.GetPackageTree(id); }
    void SetCtrlPackageTree(int id, CQNTreeNode* root) { m_customCtrls.SetPackageTree(id, root); }
    void ClearCtrlPackageTree(int id) { m_customCtrls.ClearPackageTree(id); }
    void BringCtrlForward(int id) { m_customCtrls.BringForward(id); }
    void BringCtrlToFront(int id) { m_customCtrls.BringToFront(id); }
    void SendCtrlToBack(int id) { m_customCtrls.SendToBack(id); }
    void SendCtrlBackward(int id) { m_customCtrls.SendBackward(id); }
    const CCustomCtrlList& GetCustomCtrls() const { return m_customCtrls; }

private:
    CCustomCtrlList m_customCtrls;
};
