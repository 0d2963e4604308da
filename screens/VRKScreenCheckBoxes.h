// The Check Boxes screen: up to 32 check boxes in one to four columns between the top and the
// bottom instructions. All 32 boxes exist as controls for the screen's life (box k has the ID
// 1300 + k); the index list names the ones in use, in display order, and only those are laid
// out and keep their messages when the screen is written.
#pragma once

#include "screens/VRKColumnsScreenBase.h"

#include <string>

template <class R> class CFieldTable;

// One check box as the screen's property page and the clipboard describe it.
class CCheckBoxInfo : public CObject {
    VRK_DECLARE_SERIAL(CCheckBoxInfo)
public:
    void Serialize(CArchive& ar) override;
    // A CheckBox child with the fields.
    bool WriteXML(CXMLOutput out) const;
    // Reads the current child when it is a CheckBox element; true either way.
    bool ReadXML(CQNXMLDocument& doc);

    static const CFieldTable<CCheckBoxInfo>& Fields();

    // The box's message ID in the screen; its caption on the page and the clipboard.
    std::string m_strLocCaption;
    std::string m_strVariable;
    int m_nEnabled = 1;
    int m_nVisible = 1;
    int m_nChecked = 0;
    int m_nID = 0;
};

class CVRKCtrlCheckBox;

class CVRKScreenCheckBoxes : public CVRKColumnsScreenBase {
    VRK_DECLARE_SERIAL(CVRKScreenCheckBoxes)
public:
    static constexpr int kBoxes = 32;
    static constexpr int kFirstBoxID = 1300;

    CVRKScreenCheckBoxes();

    static CVRKScreenBase* Create(bool whileInstalling);

    bool IsCheckBoxIndexUsed(int number) const { return IsSlotUsed(number); }
    bool AddCheckBoxIndex(int number) { return AddSlot(number); }
    void ClearCheckBoxIndexes() { ClearSlots(); }
    // Takes the number out of use and gives its box its default caption, shown and enabled.
    void RemoveCheckBox(int number) { RemoveSlot(number); }

private:
    void AddSlotControls(int slot) override;
    void ResetSlotControls(int slot) override;
    void RefreshSlot(int slot) override;
    CVRKCtrlCheckable* GetSlotOption(int slot) const override;
    CVRKCtrlCheckBox* BoxOf(int slot) const;
};
