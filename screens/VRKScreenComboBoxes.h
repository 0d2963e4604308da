// The Combo Boxes screen: up to four labelled combo boxes stacked between the top and the
// bottom instructions. All four elements exist as controls for the screen's life (label
// 211 + k, combo box 502 + k); the index list names the ones in use, in display order.
#pragma once

#include "screens/ScreenIndexList.h"
#include "screens/VRKScreenNavigateBtnsBase.h"

#include <string>

class CVRKScreenComboBoxes : public CVRKScreenNavigateBtnsBase {
    VRK_DECLARE_SERIAL(CVRKScreenComboBoxes)
public:
    static constexpr int kElements = 4;
    static constexpr int kFirstLabelID = 211;
    static constexpr int kFirstComboID = 502;

    // The message IDs of one element.
    struct CComboBoxSlot {
        std::string LabelID;
        std::string DefaultID;
        std::string ItemsID;
    };

    CVRKScreenComboBoxes();

    void Serialize(CArchive& ar) override;
    void CreateDefaults() override;
    void PutDefaultMessages(CObjectList<CVRKMessageID>& messages) override;
    int ReadTypeXML(CQNXMLDocument& doc) override;
    int WriteTypeXML(CXMLOutput out) override;
    void RemoveUnusedMessages() override;
    void AddMissingTypeMessages() override;
    void Layout(CScreenCanvas* canvas, int designMode, const CRect& rect, CPoint origin) override;

    static CVRKScreenBase* Create(bool whileInstalling);

    bool IsComboBoxIndexUsed(int number) const { return m_indexes.IsUsed(number); }
    bool AddComboBoxIndex(int number) { return m_indexes.Add(number); }
    void ClearComboBoxIndexes() { m_indexes.ClearEntries(); }
    // Takes the number out of use and resets its label and combo box, shown and enabled.
    void RemoveComboBox(int number);
    void SetDefaultIDs();
    int GetRowsHeight(CScreenCanvas* canvas);
    CScreenIndexList& GetIndexes() { return m_indexes; }

private:
    CScreenIndexList m_indexes{kElements};
    int m_nTabCounter = 0;
    CComboBoxSlot m_slots[kElements];
};
