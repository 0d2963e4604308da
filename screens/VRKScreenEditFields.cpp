/*
 * Makes, refreshes and lays out groups of a label, an edit field and a browse button on a grid of
 * four columns. ResetEditField holds the field's first settings for both creation and reset, and
 * RefreshSlot brings texts, mask and tab order up to date from the slot's messages. LayOutSlots
 * works in two passes: the first packs the groups into rows and computes their rectangles, the
 * second applies them and hides what ends below the control area. The bottom text is placed last,
 * because it depends on where the groups ended.
 */
#include "screens/VRKScreenEditFields.h"

#include "platform/SystemMetrics.h"
#include "platform/TextMetrics.h"
#include "screens/ScreenCrtrMeasure.h"
#include "screens/ScreenProject.h"
#include "screens/ScreenWindows.h"
#include "screens/VRKCtrlButton.h"
#include "screens/VRKCtrlEditField.h"
#include "screens/VRKCtrlStaticText.h"

#include <algorithm>

VRK_IMPLEMENT_SERIAL(CVRKScreenEditFields, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

namespace {
// The messages of a slot, in this order.
enum { kLabelMessage, kEditMessage, kButtonMessage, kMaskMessage, kPlaceholderMessage };

const CVRKNumberedScreenBase::CSlotSpec& EditFieldsSpec() {
    // The rows of .messages must stay in the order of the enum above, since GetSlotText is called
    // with those values: kMaskMessage, 3, means the fourth row.
    static const CVRKNumberedScreenBase::CSlotSpec spec{
        .type = SCREEN_TYPE_EDITFIELDS,
        .capacity = CVRKScreenEditFields::kFields,
        .countElement = "NumEditFields",
        .entryFormat = "Edit%d",
        .topDefault = "Please provide the following information: ",
        .bottomDefault = "",
        .topTextOwnsTab = true,
        .slotsBeforeBottomText = false,
        .messages = {{"IDS_CTRL_STATICTEXT_LABEL_%.2d", "Prompt %.2d:", "Prompt %.2d:"},
                     {"IDS_CTRL_EDIT_%.2d", "", ""},
                     {"IDS_CTRL_BUTTON_%.2d", "...", "..."},
                     {"IDS_CTRL_EDIT_MASK_%.2d", "", ""},
                     {"IDS_CTRL_EDIT_MASK_PLACE_HOLDER_%.2d", "", ""}},
    };
    return spec;
}
} // namespace

CVRKScreenEditFields::CVRKScreenEditFields() : CVRKNumberedScreenBase(EditFieldsSpec()) {
    // The defaults are made here because this class's overrides can't be reached while the base
    // constructor is still running.
    CVRKScreenEditFields::CreateDefaults();
}

CVRKScreenBase* CVRKScreenEditFields::Create(bool) {
    return new CVRKScreenEditFields;
}

CVRKCtrlStaticText* CVRKScreenEditFields::LabelOf(int slot) const {
    return SlotControl<CVRKCtrlStaticText>(kFirstLabelID, slot);
}

CVRKCtrlEditField* CVRKScreenEditFields::EditOf(int slot) const {
    return SlotControl<CVRKCtrlEditField>(kFirstEditID, slot);
}

CVRKCtrlButton* CVRKScreenEditFields::ButtonOf(int slot) const {
    return SlotControl<CVRKCtrlButton>(kFirstButtonID, slot);
}

// Shared by AddSlotControls and ResetSlotControls, so a removed field goes back to the settings of
// a new one. Visibility and enabling are left to the caller.
void CVRKScreenEditFields::ResetEditField(CVRKCtrlEditField& edit, int slot) {
    edit.SetText(GetSlotText(slot, kEditMessage));
    edit.SetTextAlign(0);
    edit.SetVertScroll(0);
    edit.SetHorizScroll(0);
    edit.SetRTLReadingOrder(0);
    edit.SetStyle(0);
    edit.SetMode(0);
    edit.SetMask(GetSlotText(slot, kMaskMessage));
    edit.SetPlaceholder(GetSlotText(slot, kPlaceholderMessage));
    edit.SetMaskReturnMode(1);
    edit.SetReadOnly(0);
    // Variable names count from 1: slot 0 gets %EditVar01%.
    edit.SetVariable(FormatIndexed("%%EditVar%.2d%%", slot + 1));
    // A new row and a span of all four columns make each fresh field fill a row of its own until
    // the user changes it.
    edit.SetStartNewRow(1);
    edit.SetSizeColumns(4);
}

void CVRKScreenEditFields::AddSlotControls(int slot) {
    auto* label = NewSlotControl<CVRKCtrlStaticText>(kFirstLabelID, slot, kLabelMessage);
    label->SetHeading(0);
    AddControl(label);
    auto* edit = NewSlotControl<CVRKCtrlEditField>(kFirstEditID, slot, kEditMessage);
    ResetEditField(*edit, slot);
    AddControl(edit);
    // The browse button is enabled from the start, only hidden.
    auto* button = NewSlotControl<CVRKCtrlButton>(kFirstButtonID, slot, kButtonMessage);
    button->SetEnabled(1);
    AddControl(button);
}

void CVRKScreenEditFields::ResetSlotControls(int slot) {
    CVRKCtrlStaticText* label = LabelOf(slot);
    ShowSlotControl(label, slot, kLabelMessage);
    if (label)
        label->SetHeading(0);
    if (CVRKCtrlEditField* edit = EditOf(slot)) {
        ResetEditField(*edit, slot);
        edit->SetVisible(1);
        edit->SetEnabled(1);
    }
    // Back to hidden and enabled, as it started.
    if (CVRKCtrlButton* button = ButtonOf(slot)) {
        button->SetText(GetSlotText(slot, kButtonMessage));
        button->SetVisible(0);
        button->SetEnabled(1);
    }
}

void CVRKScreenEditFields::RefreshSlot(int slot) {
    if (CVRKCtrlStaticText* label = LabelOf(slot)) {
        label->SetText(GetSlotText(slot, kLabelMessage));
        label->SetTabOrder(NextTabOrder());
    }
    if (CVRKCtrlEditField* edit = EditOf(slot)) {
        edit->SetMask(GetSlotText(slot, kMaskMessage));
        edit->SetPlaceholder(GetSlotText(slot, kPlaceholderMessage));
        // A variable the project defines shows its value; otherwise the field's message.
        const std::string value = ExpandProjectVariables(edit->GetVariable());
        // If expansion returns the variable's own name, the project has no value for it and the
        // message is shown.
        edit->SetText(value == edit->GetVariable() ? GetSlotText(slot, kEditMessage) : value);
        edit->SetTabOrder(NextTabOrder());
    }
    // A hidden button takes a tab order number as well, so the numbering doesn't depend on which
    // buttons are shown.
    if (CVRKCtrlButton* button = ButtonOf(slot)) {
        button->SetText(GetSlotText(slot, kButtonMessage));
        button->SetTabOrder(NextTabOrder());
    }
}

namespace {
// A stored span outside 1 to 4 is laid out as the nearest one.
int SpanOf(const CVRKCtrlEditField& edit) { return std::clamp(edit.GetSizeColumns(), 1, 4); }
} // namespace

int CVRKScreenEditFields::GetRowsHeight(CScreenCanvas* canvas) {
    if (m_indexes.GetCount() == 0 || !canvas || !canvas->IsWindow())
        return 0;
    const CScreenCrtrMeasure measure;
    const int border = GetSystemMetrics().GetBorderHeight();
    // Slots that lack a control are dropped before the walk, so that looking at element i + 1
    // below really meets the next field.
    std::vector<std::pair<CVRKCtrlStaticText*, CVRKCtrlEditField*>> elements;
    for (int s : m_indexes.GetUsed()) {
        CVRKCtrlStaticText* label = LabelOf(s);
        CVRKCtrlEditField* edit = EditOf(s);
        if (label && edit)
            elements.emplace_back(label, edit);
    }
    int total = 0, column = 0, rowHeight = 0;
    for (size_t i = 0; i < elements.size(); ++i) {
        auto [label, edit] = elements[i];
        if (column > 4)
            column = 0;
        // The first field of a row sets the height of the whole row, as in LayOutSlots. The 18 is
        // 5 above the label, 5 between label and field, and 8 inside the field.
        if (column == 0)
            rowHeight = measure.GetTextHeight(canvas, label->GetFont(this), m_controlAreaRect, label->GetText(), 0) +
                        measure.GetTextHeight(canvas, edit->GetFont(this), m_controlAreaRect, "|", 0) + 2 * border + 18;
        column += SpanOf(*edit);
        const bool nextStartsRow = i + 1 < elements.size() && elements[i + 1].second->GetStartNewRow();
        if (nextStartsRow || column == 4) {
            total += rowHeight;
            column = 0;
        }
    }
    return total;
}

void CVRKScreenEditFields::LayOutSlots(CScreenCanvas* canvas, CVRKCtrlStaticText& top, CVRKCtrlStaticText& bottom) {
    struct Element {
        CVRKCtrlStaticText* label;
        CVRKCtrlEditField* edit;
        CVRKCtrlButton* button;
        CRect labelRect, editRect, buttonRect;
    };
    std::vector<Element> elements;
    for (int s : m_indexes.GetUsed()) {
        CVRKCtrlStaticText* label = LabelOf(s);
        CVRKCtrlEditField* edit = EditOf(s);
        CVRKCtrlButton* button = ButtonOf(s);
        if (label && edit && button)
            elements.push_back({label, edit, button, {}, {}, {}});
    }

    const CRect area = m_controlAreaRect;
    const CScreenCrtrMeasure measure;
    const int border = GetSystemMetrics().GetBorderHeight();
    // Three gaps of 5 separate the four columns. An area 415 wide gives columns of 100 that start
    // at 0, 105, 210 and 315 from its left edge. Pixels lost in the division go to the last
    // column, because fields that reach it end at area.right.
    const int columnWidth = (area.Width() - 15) / 4;
    const auto columnLeft = [&](int c) { return area.left + c * (columnWidth + 5); };
    const int topHeight = MeasureInstructions(canvas, top);
    CRect topRect{area.left, area.top, area.right, area.top + topHeight};
    const int bottomHeight = MeasureInstructions(canvas, bottom);
    // Has to come before the rows are placed, since they start from topRect.bottom. No extra gap
    // is asked for, as each row brings its own 5 above the label.
    FitTopText(topRect, GetRowsHeight(canvas), 0, 0);

    int y = topRect.bottom, c = 0, rowTop = 0, rowBottom = 0;
    for (size_t i = 0; i < elements.size(); ++i) {
        Element& e = elements[i];
        if (c > 4)
            c = 0;
        // The right edge is filled in further down, once the field's width is known.
        e.labelRect = {columnLeft(std::min(c, 3)), y + 5, 0, 0};
        e.labelRect.bottom = e.labelRect.top + measure.GetTextHeight(canvas, e.label->GetFont(this), area,
                                                                     e.label->GetText(), 0);
        // The first field fixes the row's top and bottom. With y = 100, a label and a text 13 high
        // and a border of 1, the label covers 105 to 118 and the field 123 to 146.
        if (c == 0) {
            rowTop = e.labelRect.bottom + 5;
            rowBottom = rowTop + measure.GetTextHeight(canvas, e.edit->GetFont(this), area, "|", 0) + 8 + 2 * border;
        } else {
            // Later labels in the row end where the first one does, whatever their own text needs,
            // so that the fields line up.
            e.labelRect.bottom = rowTop - 5;
        }
        const int span = SpanOf(*e.edit);
        const int end = c + span;
        // A field that ends before the fourth column stops 5 short of the next column; others run
        // to the area's edge, which also cuts spans that are too long. With the columns above, c =
        // 1 and span 2 cover 105 to 310, while c = 2 and span 3 run from 210 to the edge.
        e.editRect = {columnLeft(std::min(c, 3)), rowTop, c < 4 && end < 4 ? columnLeft(end) - 5 : area.right,
                      rowBottom};
        // Copied before the button takes its share, so the label spans field and button together.
        e.labelRect.right = e.editRect.right;
        CRect text{0, 0, area.Width(), area.Height()};
        // The call also fits the rectangle to the text, so the width may only be read after it.
        const int th = std::max(measure.CalcTextRect(canvas, e.button->GetFont(this), text, e.button->GetText(), 0), 0);
        const int tw = text.Width();
        // The button is at least as wide as its text is high and takes at most half the field less
        // 5. Text 13 high and 9 wide with a border of 1 gives max(15, 31) = 31; in a field 60 wide
        // the limit is 25.
        const int buttonWidth =
            std::min(std::max(th + 2 * border, tw + 20 + 2 * border), e.editRect.Width() / 2 - 5);
        e.buttonRect = {e.editRect.right - buttonWidth, e.editRect.top - 1, e.editRect.right, e.editRect.bottom + 1};
        // The button's rectangle is taken from the full field first, and the field is narrowed
        // only for a visible button. A hidden one still gets a rectangle but costs no room.
        if (e.button->IsVisible())
            e.editRect.right = e.buttonRect.left - 5;
        c += span;
        const bool nextStartsRow = i + 1 < elements.size() && elements[i + 1].edit->GetStartNewRow();
        // A row ends when the next field asks for a new one or when the four columns are used up.
        // Fields with spans 2, 2 and 1 and no forced break give two rows, the third field starting
        // at column 0 again.
        if (nextStartsRow || c >= 4) {
            c = 0;
            y = rowBottom;
        }
    }

    top.SetRect(topRect);
    bool allFit = true;
    int shown = 0;
    for (Element& e : elements) {
        e.label->SetRect(e.labelRect);
        e.edit->SetRect(e.editRect);
        e.button->SetRect(e.buttonRect);
        // Fields of one row share their bottom edge, so a row is shown or hidden as a whole.
        if (e.editRect.bottom > area.bottom) {
            e.label->SetVisible(0);
            e.edit->SetVisible(0);
            e.button->SetVisible(0);
            allFit = false;
        } else {
            ++shown;
        }
    }
    // Rows only go downwards, so the last element has the lowest edge, even if it was hidden.
    PlaceBottomText(bottom, bottomHeight, topRect, !elements.empty(), allFit,
                    elements.empty() ? 0 : elements.back().editRect.bottom, 0);
    if (shown == 0)
        ShowTopTextAlone(top, topRect, topHeight,
                         m_indexes.GetCount() > 0
                             ? dynamic_cast<CVRKCtrlStaticText*>(FindControl(kFirstLabelID + m_indexes.GetEntry(0)))
                             : nullptr);
}
