/*
 * Makes, refreshes and lays out pairs of a label and a combo box, stacked in one column. The spec
 * passed to the base constructor supplies message IDs and default texts, and the slot overrides
 * turn one slot's messages into its two controls. Layout measures both instruction texts, asks
 * GetRowsHeight how much the pairs need, then places the used slots downwards and hides those that
 * end below the control area. GetRowsHeight and LayOutSlots use the same spacing and have to be
 * changed together.
 */
#include "screens/VRKScreenComboBoxes.h"

#include "platform/SystemMetrics.h"
#include "platform/TextMetrics.h"
#include "screens/ScreenCrtrMeasure.h"
#include "screens/ScreenProject.h"
#include "screens/ScreenWindows.h"
#include "screens/VRKCtrlComboBox.h"
#include "screens/VRKCtrlStaticText.h"

#include <algorithm>

VRK_IMPLEMENT_SERIAL(CVRKScreenComboBoxes, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

namespace {
// The messages of a slot, in this order.
enum { kLabelMessage, kDefaultMessage, kItemsMessage };

const CVRKNumberedScreenBase::CSlotSpec& ComboBoxesSpec() {
    // Being static, the spec is built on the first call and outlives it, so the returned reference
    // stays valid for each screen that uses it. The rows of .messages must keep the order of the
    // enum above, whose values are used as indexes into them.
    static const CVRKNumberedScreenBase::CSlotSpec spec{
        .type = SCREEN_TYPE_COMBOBOXES,
        .capacity = CVRKScreenComboBoxes::kElements,
        .countElement = "NumComboBoxes",
        .entryFormat = "ComboBox%d",
        .topDefault = "",
        .bottomDefault = "",
        .topTextOwnsTab = false,
        .slotsBeforeBottomText = false,
        // The label's default when it is added back has no colon, unlike a new screen's.
        .messages = {{"IDS_CTRL_STATICTEXT_LABEL_%.2d", "Combo %.2d:", "Combo %.2d"},
                     {"IDS_CTRL_COMBOBOX_%.2d_DEFAULT", "", ""},
                     {"IDS_CTRL_COMBOBOX_%.2d_ITEMS", "", ""}},
    };
    return spec;
}
} // namespace

CVRKScreenComboBoxes::CVRKScreenComboBoxes() : CVRKNumberedScreenBase(ComboBoxesSpec()) {
    // Called here and not left to the base constructor, because virtual calls made while the base
    // is being built would not reach this class's overrides.
    CVRKScreenComboBoxes::CreateDefaults();
}

CVRKScreenBase* CVRKScreenComboBoxes::Create(bool) {
    // Nothing here keeps the pointer, so the new screen belongs to the caller.
    return new CVRKScreenComboBoxes;
}

CVRKCtrlStaticText* CVRKScreenComboBoxes::LabelOf(int slot) const {
    return SlotControl<CVRKCtrlStaticText>(kFirstLabelID, slot);
}

CVRKCtrlComboBox* CVRKScreenComboBoxes::ComboOf(int slot) const {
    return SlotControl<CVRKCtrlComboBox>(kFirstComboID, slot);
}

void CVRKScreenComboBoxes::AddSlotControls(int slot) {
    auto* label = NewSlotControl<CVRKCtrlStaticText>(kFirstLabelID, slot, kLabelMessage);
    label->SetHeading(0);
    AddControl(label);
    auto* combo = NewSlotControl<CVRKCtrlComboBox>(kFirstComboID, slot, kDefaultMessage);
    combo->SetItemsFromText(GetSlotText(slot, kItemsMessage));
    combo->SetShowShortcutFolders(0);
    combo->SetPerUser(0);
    // Slots count from 0 but variable names from 1, and the doubled percent signs print as single
    // ones: slot 0 gets %Combo01%.
    combo->SetVariable(FormatIndexed("%%Combo%.2d%%", slot + 1));
    AddControl(combo);
}

void CVRKScreenComboBoxes::ResetSlotControls(int slot) {
    CVRKCtrlStaticText* label = LabelOf(slot);
    ShowSlotControl(label, slot, kLabelMessage);
    if (label)
        label->SetHeading(0);
    CVRKCtrlComboBox* combo = ComboOf(slot);
    ShowSlotControl(combo, slot, kDefaultMessage);
    if (combo)
        combo->SetItemsFromText(GetSlotText(slot, kItemsMessage));
}

void CVRKScreenComboBoxes::RefreshSlot(int slot) {
    // The label asks for its tab order before the combo box does, which puts it just ahead of the
    // box it describes; swapping the two blocks would swap their places.
    if (CVRKCtrlStaticText* label = LabelOf(slot)) {
        label->SetText(GetSlotText(slot, kLabelMessage));
        label->SetTabOrder(NextTabOrder());
    }
    if (CVRKCtrlComboBox* combo = ComboOf(slot)) {
        // A variable the project defines shows its value; otherwise the default text.
        const std::string value = ExpandProjectVariables(combo->GetVariable());
        // Text that comes back from expansion unchanged is taken to mean that the project doesn't
        // define the variable.
        combo->SetText(value == combo->GetVariable() ? GetSlotText(slot, kDefaultMessage) : value);
        combo->SetItemsFromText(GetSlotText(slot, kItemsMessage));
        combo->SetTabOrder(NextTabOrder());
    }
}

int CVRKScreenComboBoxes::GetRowsHeight(CScreenCanvas* canvas) {
    // Without a used slot or a live window there is nothing to measure, and the rows count as 0
    // high.
    if (m_indexes.GetCount() == 0 || !canvas || !canvas->IsWindow())
        return 0;
    const CScreenCrtrMeasure measure;
    const int border = GetSystemMetrics().GetBorderHeight();
    int height = 0;
    for (int k : m_indexes.GetUsed()) {
        CVRKCtrlStaticText* label = LabelOf(k);
        CVRKCtrlComboBox* combo = ComboOf(k);
        if (!label || !combo)
            continue;
        // The 18 is the sum of LayOutSlots' fixed parts: 5 above the label, 5 between label and
        // box, 8 inside the box. With both texts 13 high and a border of 1, a pair takes 13 + 13 +
        // 2 + 18 = 46. The box is measured with sample text, so its contents don't affect its
        // height.
        height += measure.GetTextHeight(canvas, label->GetFont(this), m_controlAreaRect, label->GetText(), 0) +
                  measure.GetTextHeight(canvas, combo->GetFont(this), m_controlAreaRect, "||", 0) + 2 * border + 18;
    }
    return height;
}

void CVRKScreenComboBoxes::LayOutSlots(CScreenCanvas* canvas, CVRKCtrlStaticText& top, CVRKCtrlStaticText& bottom) {
    const std::vector<int> used = m_indexes.GetUsed();
    const CRect area = m_controlAreaRect;
    const CScreenCrtrMeasure measure;
    const int border = GetSystemMetrics().GetBorderHeight();
    const int topHeight = MeasureInstructions(canvas, top);
    CRect topRect{area.left, area.top, area.right, area.top + topHeight};
    const int bottomHeight = MeasureInstructions(canvas, bottom);
    // Rows start 5 or 10 below the top text, depending on whether FitTopText succeeds. Each row
    // adds 5 more above its label, so the first label sits 10 or 15 below the text.
    int y = FitTopText(topRect, GetRowsHeight(canvas), 10, 5) ? topRect.bottom + 5 : topRect.bottom + 10;

    top.SetRect(topRect);
    bool allFit = true;
    int shown = 0;
    int lowest = area.top;
    for (int k : used) {
        CVRKCtrlStaticText* label = LabelOf(k);
        CVRKCtrlComboBox* combo = ComboOf(k);
        if (!label || !combo)
            continue;
        CRect labelRect{area.left, y + 5, area.right, 0};
        labelRect.bottom =
            labelRect.top + measure.GetTextHeight(canvas, label->GetFont(this), area, label->GetText(), 0);
        CRect comboRect{area.left, labelRect.bottom + 5, area.right, 0};
        comboRect.bottom =
            comboRect.top + measure.GetTextHeight(canvas, combo->GetFont(this), area, "||", 0) + 2 * border + 8;
        // The position moves on even when the pair turns out not to fit, so the pairs after it
        // land lower still and are hidden too.
        y = comboRect.bottom;
        label->SetRect(labelRect);
        combo->SetRect(comboRect);
        ++shown;
        lowest = std::max(lowest, comboRect.bottom);
        // A box that ends exactly on the area's bottom edge still counts as fitting. Hidden pairs
        // have already been counted in lowest, but are taken out of shown again.
        if (comboRect.bottom > area.bottom) {
            label->SetVisible(0);
            combo->SetVisible(0);
            allFit = false;
            --shown;
        }
    }
    PlaceBottomText(bottom, bottomHeight, topRect, !used.empty(), allFit, lowest, 0);
    // This covers two cases: no slot is in use, so there is no label to pass, or there are used
    // slots but none of them fitted.
    if (shown == 0)
        ShowTopTextAlone(top, topRect, topHeight, used.empty() ? nullptr : LabelOf(used.front()));
}
