// The Radio Buttons screen: up to 32 options of one group in one to four columns between the
// top and the bottom instructions. All 32 options exist as controls for the screen's life
// (option s has the ID 604 + s); the index list names the ones in use, in display order. The
// chosen option's control ID goes into the project's session variable named by Variable.
#pragma once

#include "screens/VRKColumnsScreenBase.h"

#include <string>

class CVRKCtrlRadioButton;
template <class R> class CFieldTable;

class CVRKScreenRadioButtons : public CVRKColumnsScreenBase {
    VRK_DECLARE_SERIAL(CVRKScreenRadioButtons)
public:
    static constexpr int kOptions = 32;
    static constexpr int kFirstOptionID = 604;

    CVRKScreenRadioButtons();

    // A click on a checked, enabled option sets the session variable; any click on an option
    // makes it the default selection.
    void OnCtrlMessage(CScreenCtrlMsg* message) override;

    static CVRKScreenBase* Create(bool whileInstalling);

    bool IsRadioButtonIndexUsed(int slot) const { return IsSlotUsed(slot); }
    bool AddRadioButtonIndex(int slot) { return AddSlot(slot); }
    void ClearRadioButtonIndexes() { ClearSlots(); }
    void RemoveRadioButton(int slot) { RemoveSlot(slot); }

    int GetDefaultSelection() const { return m_nDefaultSelection; }
    void SetDefaultSelection(int id) { m_nDefaultSelection = id; }
    const std::string& GetVariable() const { return m_strVariable; }
    void SetVariable(const std::string& variable) { m_strVariable = variable; }

private:
    void AddSlotControls(int slot) override;
    void ResetSlotControls(int slot) override;
    void RefreshSlot(int slot) override;
    CVRKCtrlCheckable* GetSlotOption(int slot) const override;
    void WriteOptionsXML(CXMLOutput out) override;
    void ReadOptionsXML(CQNXMLDocument& doc) override;
    void SerializeOptions(CArchive& ar) override;
    CVRKCtrlRadioButton* OptionOf(int slot) const;
    static const CFieldTable<CVRKScreenRadioButtons>& SelectionFields();

    int m_nDefaultSelection = -99;
    std::string m_strVariable = "%RadioSelection%";
};
