// The Edit Fields screen: up to 32 labelled edit fields, each with an optional browse button,
// in a grid of four columns between the top and the bottom instructions. All 32 elements exist
// as controls for the screen's life (label 211 + s, edit field 821 + s, button 121 + s); the
// index list names the ones in use, in display order. A field spans SizeColumns columns and
// may start a new row.
#pragma once

#include "screens/VRKNumberedScreenBase.h"

class CVRKCtrlButton;
class CVRKCtrlEditField;
class CVRKCtrlStaticText;

class CVRKScreenEditFields : public CVRKNumberedScreenBase {
    VRK_DECLARE_SERIAL(CVRKScreenEditFields)
public:
    static constexpr int kFields = 32;
    static constexpr int kFirstLabelID = 211;
    static constexpr int kFirstEditID = 821;
    static constexpr int kFirstButtonID = 121;

    CVRKScreenEditFields();

    static CVRKScreenBase* Create(bool whileInstalling);

    bool IsEditFieldIndexUsed(int slot) const { return IsSlotUsed(slot); }
    bool AddEditFieldIndex(int slot) { return AddSlot(slot); }
    void ClearEditFieldIndexes() { ClearSlots(); }
    // Takes the slot out of use and gives its three controls their first settings.
    void RemoveEditField(int slot) { RemoveSlot(slot); }
    int GetRowsHeight(CScreenCanvas* canvas);

private:
    void AddSlotControls(int slot) override;
    void ResetSlotControls(int slot) override;
    void RefreshSlot(int slot) override;
    void LayOutSlots(CScreenCanvas* canvas, CVRKCtrlStaticText& top, CVRKCtrlStaticText& bottom) override;
    void ResetEditField(CVRKCtrlEditField& edit, int slot);
    CVRKCtrlStaticText* LabelOf(int slot) const;
    CVRKCtrlEditField* EditOf(int slot) const;
    CVRKCtrlButton* ButtonOf(int slot) const;
};
