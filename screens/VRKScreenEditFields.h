// The Edit Fields screen: up to 32 labelled edit fields, each with an optional browse button,
// in a grid of four columns between the top and the bottom instructions. All 32 elements exist
// as controls for the screen's life (label 211 + s, edit field 821 + s, button 121 + s); the
// index list names the ones in use, in display order. A field spans SizeColumns columns and
// may start a new row.
#pragma once

#include "screens/ScreenIndexList.h"
#include "screens/VRKScreenNavigateBtnsBase.h"

#include <string>

class CVRKCtrlEditField;

class CVRKScreenEditFields : public CVRKScreenNavigateBtnsBase {
    VRK_DECLARE_SERIAL(CVRKScreenEditFields)
public:
    static constexpr int kFields = 32;
    static constexpr int kFirstLabelID = 211;
    static constexpr int kFirstEditID = 821;
    static constexpr int kFirstButtonID = 121;

    // The message IDs and default variable of one element.
    struct CEditFieldSlot {
        std::string LabelID;
        std::string EditID;
        std::string ButtonID;
        std::string Variable;
        std::string MaskID;
        std::string MaskPlaceholderID;
    };

    CVRKScreenEditFields();

    void Serialize(CArchive& ar) override;
    void CreateDefaults() override;
    void PutDefaultMessages(CObjectList<CVRKMessageID>& messages) override;
    int ReadTypeXML(CQNXMLDocument& doc) override;
    int WriteTypeXML(CXMLOutput out) override;
    void RemoveUnusedMessages() override;
    void AddMissingTypeMessages() override;
    void Layout(CScreenCanvas* canvas, int designMode, const CRect& rect, CPoint origin) override;

    static CVRKScreenBase* Create(bool whileInstalling);

    bool IsEditFieldIndexUsed(int slot) const { return m_indexes.IsUsed(slot); }
    bool AddEditFieldIndex(int slot) { return m_indexes.Add(slot); }
    void ClearEditFieldIndexes() { m_indexes.ClearEntries(); }
    // Takes the slot out of use and gives its three controls their first settings.
    void RemoveEditField(int slot);
    void SetDefaultIDs();
    int GetRowsHeight(CScreenCanvas* canvas);
    CScreenIndexList& GetIndexes() { return m_indexes; }

private:
    void ResetEditField(CVRKCtrlEditField& edit, int slot);

    CScreenIndexList m_indexes{kFields};
    int m_nTabCounter = 0;
    CEditFieldSlot m_slots[kFields];
};
