// The Buttons screen: up to six push buttons one below the other, each with a describing text
// to its right, between the top and the bottom instructions. All six buttons and labels exist
// as controls for the screen's life (button 121 + k, label 211 + k); the index list names the
// ones in use, in display order.
#pragma once

#include "screens/ScreenIndexList.h"
#include "screens/VRKScreenNavigateBtnsBase.h"

#include <string>

// One button as the screen's property page and the clipboard describe it.
class CButtonTextInfo : public CObject {
    VRK_DECLARE_SERIAL(CButtonTextInfo)
public:
    void Serialize(CArchive& ar) override;
    // A ButtonText child with the fields.
    bool WriteXML(CXMLOutput out) const;
    // Reads the current child when it is a ButtonText element; true either way.
    bool ReadXML(CQNXMLDocument& doc);

    // Message IDs of the caption and of the label.
    std::string m_strButtonText;
    std::string m_strStaticText;
    int m_nEnabled = 1;
    int m_nVisible = 1;
    int m_nID = 0;
};

class CVRKScreenButtons : public CVRKScreenNavigateBtnsBase {
    VRK_DECLARE_SERIAL(CVRKScreenButtons)
public:
    static constexpr int kButtons = 6;
    static constexpr int kFirstButtonID = 121;
    static constexpr int kFirstLabelID = 211;

    CVRKScreenButtons();

    void Serialize(CArchive& ar) override;
    void CreateDefaults() override;
    void PutDefaultMessages(CObjectList<CVRKMessageID>& messages) override;
    int ReadTypeXML(CQNXMLDocument& doc) override;
    int WriteTypeXML(CXMLOutput out) override;
    void RemoveUnusedMessages() override;
    void AddMissingTypeMessages() override;
    void Layout(CScreenCanvas* canvas, int designMode, const CRect& rect, CPoint origin) override;

    static CVRKScreenBase* Create(bool whileInstalling);

    bool IsButtonIndexUsed(int number) const { return m_indexes.IsUsed(number); }
    bool AddButtonIndex(int number) { return m_indexes.Add(number); }
    void ClearButtonIndexes() { m_indexes.ClearEntries(); }
    // Takes the number out of use; its button gets its default caption, shown and enabled.
    void RemoveButton(int number);
    void SetDefaultIDs();
    int GetButtonsHeight(CScreenCanvas* canvas) const;
    int GetMaxLabelHeight(CScreenCanvas* canvas);
    // Lifts the rectangle's bottom a pixel at a time until NEEDED more pixels fit in the
    // control area; whether they fit.
    bool ShrinkTopTextRect(CRect& rect, int needed) const;

    CScreenIndexList& GetIndexes() { return m_indexes; }
    int GetButtonHeight() const { return m_nButtonHeight; }
    void SetButtonHeight(int height) { m_nButtonHeight = height; }
    int GetButtonWidth() const { return m_nButtonWidth; }
    void SetButtonWidth(int width) { m_nButtonWidth = width; }
    const CButtonTextInfo& GetRecord(int number) const { return m_records[number]; }

private:
    CScreenIndexList m_indexes{kButtons};
    int m_nButtonHeight = 30;
    int m_nButtonWidth = 60;
    int m_nTabCounter = 0;
    CButtonTextInfo m_records[kButtons];
};
