// What the two custom screen types (Custom and Custom Progress) share: the list of controls the
// user placed, in drawing order and tab order, each with its rectangle and package tree; the
// program's control-ID constants; and the operations the editor and the preview call.
#pragma once

#include "common/QNXMLDocument.h"
#include "common/XMLOutput.h"
#include "model/base/VRKLanguageFile.h"
#include "platform/Archive.h"
#include "platform/Geometry.h"
#include "platform/ObjectList.h"
#include "screens/CustomCtrlInfo.h"

#include <string>

class CVRKCtrlBase;
class CVRKScreenBase;

class CCustomCtrlList {
public:
    // Deletes every entry and loads the constants file again.
    void Reset();
    void Clear() { m_entries.RemoveAll(); }

    // Takes the control into the screen (which then owns it): a control without an ID gets the
    // first free one of its type; its messages go into every table that lacks them; it is drawn
    // last and comes last in tab order.
    void Add(CVRKScreenBase& screen, CVRKCtrlBase* control);
    // Drops the control's first entry, its messages and its script constant; the caller removes
    // and deletes the control.
    void Remove(CVRKScreenBase& screen, CVRKCtrlBase* control);
    void UpdateRect(const CVRKCtrlBase* control);
    CCustomCtrlInfo* Find(int id) const;

    CQNTreeNode* GetPackageTree(int id) const;
    void SetPackageTree(int id, CQNTreeNode* root);
    void ClearPackageTree(int id);

    // Z-order: one step towards the top or to the top, to the bottom or one step towards it.
    void BringForward(int id);
    void BringToFront(int id);
    void SendToBack(int id);
    void SendBackward(int id);

    // Places the listed controls on their rectangles with tab orders 1, 2, ... in list order,
    // loading their texts (a message missing from the selected language is added to every
    // table with its default text).
    void Layout(CVRKScreenBase& screen, CPoint offset);
    // Each listed control's message with its default text, set in the list.
    void PutDefaultMessages(const CVRKScreenBase& screen, CObjectList<CVRKMessageID>& messages) const;
    // Each listed control's message added with its default text where a table lacks it.
    void AddMissingMessages(CVRKScreenBase& screen) const;

    // The CustomCtrlList element; a missing one reads as an empty list, an entry that cannot
    // be read ends the list.
    bool ReadXML(CQNXMLDocument& doc, std::string* problem = nullptr);
    bool WriteXML(CXMLOutput out) const;
    // Version, then the entries as objects.
    void Serialize(CArchive& ar);

    const CObjectList<CCustomCtrlInfo>& GetEntries() const { return m_entries; }
    CQNXMLDocument& GetConstants() { return m_constants; }

private:
    long IndexOf(int id, bool fromTail = false) const;
    void Move(long from, long to);

    CObjectList<CCustomCtrlInfo> m_entries;
    CQNXMLDocument m_constants;
    int m_nTabCounter = 0;
};
