// The Custom screen: controls the user places freely between the navigation buttons.
#pragma once

#include "screens/CustomCtrlList.h"
#include "screens/VRKScreenNavigateBtnsBase.h"

class CVRKScreenCustom : public CVRKScreenNavigateBtnsBase {
    VRK_DECLARE_SERIAL(CVRKScreenCustom)
public:
    CVRKScreenCustom();
    ~CVRKScreenCustom() override;

    // The base's record, then the custom-control list.
    void Serialize(CArchive& ar) override;
    void CreateDefaults() override;
    void Clear() override;
    void Layout(CScreenCanvas* canvas, int designMode, const CRect& rect, CPoint origin) override;
    void PutDefaultMessages(CObjectList<CVRKMessageID>& messages) override;
    int ReadTypeXML(CQNXMLDocument& doc) override;
    int WriteTypeXML(CXMLOutput out) override;
    void AddMissingTypeMessages() override;
    void UpdateCustomCtrlRect(CVRKCtrlBase* control) override { m_customCtrls.UpdateRect(control); }

    static CVRKScreenBase* Create(bool whileInstalling);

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
