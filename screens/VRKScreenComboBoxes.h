// The Combo Boxes screen: up to four labelled combo boxes stacked between the top and the
// bottom instructions. All four elements exist as controls for the screen's life (label
// 211 + k, combo box 502 + k); the index list names the ones in use, in display order.
#pragma once

#include "screens/VRKNumberedScreenBase.h"

class CVRKCtrlComboBox;
class CVRKCtrlStaticText;

class CVRKScreenComboBoxes : public CVRKNumberedScreenBase {
    VRK_DECLARE_SERIAL(CVRKScreenComboBoxes)
public:
    static constexpr int kElements = 4;
    static constexpr int kFirstLabelID = 211;
    static constexpr int kFirstComboID = 502;

    CVRKScreenComboBoxes();

    static CVRKScreenBase* Create(bool whileInstalling);

    bool IsComboBoxIndexUsed(int number) const { return IsSlotUsed(number); }
    bool AddComboBoxIndex(int number) { return AddSlot(number); }
    void ClearComboBoxIndexes() { ClearSlots(); }
    // Takes the number out of use and resets its label and combo box, shown and enabled.
    void RemoveComboBox(int number) { RemoveSlot(number); }
    int GetRowsHeight(CScreenCanvas* canvas);

private:
    void AddSlotControls(int slot) override;
    void ResetSlotControls(int slot) override;
    void RefreshSlot(int slot) override;
    void LayOutSlots(CScreenCanvas* canvas, CVRKCtrlStaticText& top, CVRKCtrlStaticText& bottom) override;
    CVRKCtrlStaticText* LabelOf(int slot) const;
    CVRKCtrlComboBox* ComboOf(int slot) const;
};
