// The Check Boxes screen: up to 32 check boxes in one to four columns between the top and the
// bottom instructions. All 32 boxes exist as controls for the screen's life (box k has the ID
// 1300 + k); the index list names the ones in use, in display order, and only those are laid
// out and keep their messages when the screen is written.
#pragma once

#include "screens/ScreenIndexList.h"
#include "screens/VRKScreenNavigateBtnsBase.h"

#include <string>

// One check box as the screen's property page and the clipboard describe it.
class CCheckBoxInfo : public CObject {
    VRK_DECLARE_SERIAL(CCheckBoxInfo)
public:
    void Serialize(CArchive& ar) override;
    // A CheckBox child with the fields.
    bool WriteXML(CXMLOutput out) const;
    // Reads the current child when it is a CheckBox element; true either way.
    bool ReadXML(CQNXMLDocument& doc);

    // The box's message ID in the screen; its caption on the page and the clipboard.
    std::string m_strLocCaption;
    std::string m_strVariable;
    int m_nEnabled = 1;
    int m_nVisible = 1;
    int m_nChecked = 0;
    int m_nID = 0;
};

class CVRKScreenCheckBoxes : public CVRKScreenNavigateBtnsBase {
    VRK_DECLARE_SERIAL(CVRKScreenCheckBoxes)
public:
    static constexpr int kBoxes = 32;
    static constexpr int kFirstBoxID = 1300;

    CVRKScreenCheckBoxes();

    void Serialize(CArchive& ar) override;
    void CreateDefaults() override;
    void PutDefaultMessages(CObjectList<CVRKMessageID>& messages) override;
    int ReadTypeXML(CQNXMLDocument& doc) override;
    int WriteTypeXML(CXMLOutput out) override;
    void RemoveUnusedMessages() override;
    void AddMissingTypeMessages() override;
    void Layout(CScreenCanvas* canvas, int designMode, const CRect& rect, CPoint origin) override;

    static CVRKScreenBase* Create(bool whileInstalling);

    bool IsCheckBoxIndexUsed(int number) const { return m_indexes.IsUsed(number); }
    bool AddCheckBoxIndex(int number) { return m_indexes.Add(number); }
    void ClearCheckBoxIndexes() { m_indexes.ClearEntries(); }
    // Takes the number out of use and gives its box its default caption, shown and enabled.
    void RemoveCheckBox(int number);
    void SetDefaultIDs();
    int GetRowsHeight(CScreenCanvas* canvas);

    CScreenIndexList& GetIndexes() { return m_indexes; }
    int GetCols() const { return m_nCols; }
    void SetCols(int cols) { m_nCols = cols; }
    int GetDistribute() const { return m_nDistribute; }
    void SetDistribute(int distribute) { m_nDistribute = distribute; }
    // The message ID of box NUMBER.
    const std::string& GetCaptionID(int number) const { return m_captionIDs[size_t(number)]; }

private:
    CScreenIndexList m_indexes{kBoxes};
    int m_nCols = 4;
    int m_nDistribute = 1;
    int m_nTabCounter = 0;
    std::string m_captionIDs[kBoxes];
};
