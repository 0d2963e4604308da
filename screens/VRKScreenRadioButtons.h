// The Radio Buttons screen: up to 32 options of one group in one to four columns between the
// top and the bottom instructions. All 32 options exist as controls for the screen's life
// (option s has the ID 604 + s); the index list names the ones in use, in display order. The
// chosen option's control ID goes into the project's session variable named by Variable.
#pragma once

#include "screens/ScreenIndexList.h"
#include "screens/VRKScreenNavigateBtnsBase.h"

#include <string>

class CVRKScreenRadioButtons : public CVRKScreenNavigateBtnsBase {
    VRK_DECLARE_SERIAL(CVRKScreenRadioButtons)
public:
    static constexpr int kOptions = 32;
    static constexpr int kFirstOptionID = 604;

    CVRKScreenRadioButtons();

    void Serialize(CArchive& ar) override;
    void CreateDefaults() override;
    void PutDefaultMessages(CObjectList<CVRKMessageID>& messages) override;
    int ReadTypeXML(CQNXMLDocument& doc) override;
    int WriteTypeXML(CXMLOutput out) override;
    void RemoveUnusedMessages() override;
    void AddMissingTypeMessages() override;
    void Layout(CScreenCanvas* canvas, int designMode, const CRect& rect, CPoint origin) override;
    // A click on a checked, enabled option sets the session variable; any click on an option
    // makes it the default selection.
    void OnCtrlMessage(CScreenCtrlMsg* message) override;

    static CVRKScreenBase* Create(bool whileInstalling);

    bool IsRadioButtonIndexUsed(int slot) const { return m_indexes.IsUsed(slot); }
    bool AddRadioButtonIndex(int slot) { return m_indexes.Add(slot); }
    void ClearRadioButtonIndexes() { m_indexes.ClearEntries(); }
    void RemoveRadioButton(int slot);
    void SetDefaultIDs();
    int GetRowsHeight(CScreenCanvas* canvas);

    CScreenIndexList& GetIndexes() { return m_indexes; }
    int GetCols() const { return m_nCols; }
    void SetCols(int cols) { m_nCols = cols; }
    int GetDistribute() const { return m_nDistribute; }
    void SetDistribute(int distribute) { m_nDistribute = distribute; }
    int GetDefaultSelection() const { return m_nDefaultSelection; }
    void SetDefaultSelection(int id) { m_nDefaultSelection = id; }
    const std::string& GetVariable() const { return m_strVariable; }
    void SetVariable(const std::string& variable) { m_strVariable = variable; }

private:
    CScreenIndexList m_indexes{kOptions};
    int m_nCols = 4;
    int m_nDistribute = 1;
    int m_nDefaultSelection = -99;
    std::string m_strVariable = "%RadioSelection%";
    int m_nTabCounter = 0;
    std::string m_messageIDs[kOptions];
};
