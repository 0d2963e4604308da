/*
 * Supplies the button-specific part of a numbered screen: the slot description, a button and label
 * for each slot, the two size options and the layout. The constructor hands the description to the
 * base class, whose overridden hooks then create, reset, refresh and lay out the slots. Layout
 * works on the slots in m_indexes, in their order: it places the rows once, tightens them if the
 * last one overruns the control area, and hides rows that still don't fit. Button and label
 * lookups can yield null, so the hooks test them before use.
 */
#include "screens/VRKScreenButtons.h"

#include "common/QNXMLDocument.h"
#include "model/base/FieldTable.h"
#include "platform/SystemMetrics.h"
#include "platform/TextMetrics.h"
#include "screens/ScreenCrtrMeasure.h"
#include "screens/ScreenWindows.h"
#include "screens/VRKCtrlButton.h"
#include "screens/VRKCtrlStaticText.h"

#include <algorithm>

VRK_IMPLEMENT_SERIAL(CButtonTextInfo, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)
VRK_IMPLEMENT_SERIAL(CVRKScreenButtons, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

namespace {
// The messages of a slot, in this order.
enum { kButtonMessage, kLabelMessage };

// The description is static because the base class is given a reference to it. The entries in
// messages must keep the order of the enum above, or captions and labels would swap texts. The
// %.2d pads to two digits, so number 1 gives "Button 01".
const CVRKNumberedScreenBase::CSlotSpec& ButtonsSpec() {
    static const char* const kLabelDefault = "Use this text to describe what happens when you click on button %.2d.";
    static const CVRKNumberedScreenBase::CSlotSpec spec{
        .type = SCREEN_TYPE_BUTTONS,
        .capacity = CVRKScreenButtons::kButtons,
        .countElement = "NumButtons",
        .entryFormat = "Button%d",
        .topDefault = "",
        .bottomDefault = "",
        .topTextOwnsTab = true,
        .slotsBeforeBottomText = false,
        .messages = {{"IDS_CTRL_BUTTON_%.2d", "Button %.2d", "Button %.2d"},
                     {"IDS_CTRL_STATICTEXT_LABEL_%.2d", kLabelDefault, kLabelDefault}},
    };
    return spec;
}
} // namespace

// The archive and the XML form both go through this table, so a field added here reaches both.
const CFieldTable<CButtonTextInfo>& CButtonTextInfo::Fields() {
    using C = CButtonTextInfo;
    static const CFieldTable<C> fields = {
        CFieldTable<C>::ArchiveVersion{1},
        {"ID", &C::m_nID},
        {"ButtonText", &C::m_strButtonText},
        {"StaticText", &C::m_strStaticText},
        {"Enabled", &C::m_nEnabled},
        {"Visible", &C::m_nVisible},
    };
    return fields;
}

void CButtonTextInfo::Serialize(CArchive& ar) { Fields().Serialize(ar, *this); }

bool CButtonTextInfo::WriteXML(CXMLOutput out) const {
    out.Open("ButtonText");
    Fields().WriteXML(out, *this);
    out.Close();
    return true;
}

bool CButtonTextInfo::ReadXML(CQNXMLDocument& doc) {
    // On any other element the cursor stays where it is and the fields keep their values.
    if (doc.GetChildElementName() != "ButtonText")
        return true;
    doc.EnterElement();
    Fields().ReadXML(doc, *this);
    doc.LeaveElement();
    return true;
}

CVRKScreenButtons::CVRKScreenButtons() : CVRKNumberedScreenBase(ButtonsSpec()) {
    // While a constructor runs, a virtual call can't reach an override in a derived class; the
    // qualified name makes plain that this version runs.
    CVRKScreenButtons::CreateDefaults();
}

CVRKScreenBase* CVRKScreenButtons::Create(bool) {
    return new CVRKScreenButtons;
}

// Slot numbers start at 0, so slot 2 is the control with ID 123, and its label has ID 213.
CVRKCtrlButton* CVRKScreenButtons::ButtonOf(int slot) const {
    return SlotControl<CVRKCtrlButton>(kFirstButtonID, slot);
}

CVRKCtrlStaticText* CVRKScreenButtons::LabelOf(int slot) const {
    return SlotControl<CVRKCtrlStaticText>(kFirstLabelID, slot);
}

void CVRKScreenButtons::CreateDefaults() {
    CVRKNumberedScreenBase::CreateDefaults();
    // Set here as well as in the member initialisers, so that a later call also brings changed
    // sizes back to the defaults.
    m_nButtonHeight = 30;
    m_nButtonWidth = 60;
}

void CVRKScreenButtons::AddSlotControls(int slot) {
    AddControl(NewSlotControl<CVRKCtrlButton>(kFirstButtonID, slot, kButtonMessage));
    auto* label = NewSlotControl<CVRKCtrlStaticText>(kFirstLabelID, slot, kLabelMessage);
    label->SetHeading(0);
    AddControl(label);
}

void CVRKScreenButtons::ResetSlotControls(int slot) {
    ShowSlotControl(ButtonOf(slot), slot, kButtonMessage);
}

// Tab numbers are drawn button first, then label, so the order of these two blocks decides the tab
// order within a row. A missing control draws no number.
void CVRKScreenButtons::RefreshSlot(int slot) {
    if (CVRKCtrlButton* button = ButtonOf(slot)) {
        button->SetText(GetSlotText(slot, kButtonMessage));
        button->SetTabOrder(NextTabOrder());
    }
    if (CVRKCtrlStaticText* label = LabelOf(slot)) {
        label->SetText(GetSlotText(slot, kLabelMessage));
        label->SetTabOrder(NextTabOrder());
    }
}

// Kept apart from the base class's fields so that the three option hooks below, for XML and
// archive, share one list of sizes.
const CFieldTable<CVRKScreenButtons>& CVRKScreenButtons::SizeFields() {
    using C = CVRKScreenButtons;
    static const CFieldTable<C> fields = {
        {"Height", &C::m_nButtonHeight},
        {"Width", &C::m_nButtonWidth},
    };
    return fields;
}

void CVRKScreenButtons::WriteOptionsXML(CXMLOutput out) { SizeFields().WriteXML(out, *this); }

void CVRKScreenButtons::ReadOptionsXML(CQNXMLDocument& doc) { SizeFields().ReadXML(doc, *this); }

void CVRKScreenButtons::SerializeOptions(CArchive& ar) { SizeFields().Serialize(ar, *this); }

// Counts a gap of 5 for each button and ignores the labels: three buttons 30 high need (30 + 5) *
// 3 = 105.
int CVRKScreenButtons::GetButtonsHeight(CScreenCanvas* canvas) const {
    if (m_indexes.GetCount() == 0 || !canvas || !canvas->IsWindow())
        return 0;
    return (m_nButtonHeight + 5) * m_indexes.GetCount();
}

int CVRKScreenButtons::GetMaxLabelHeight(CScreenCanvas* canvas) {
    if (m_indexes.GetCount() == 0 || !canvas)
        return 0;
    const CRect area = m_controlAreaRect;
    // The column to the right of the buttons: with an area from 0 to 400 and buttons 60 wide,
    // labels are measured between 65 and 400.
    const CRect labelArea{area.left + m_nButtonWidth + 5, area.top, area.right, area.bottom};
    int tallest = 0;
    for (int k : m_indexes.GetUsed())
        if (CVRKCtrlStaticText* label = LabelOf(k))
            tallest = std::max(tallest, CScreenCrtrMeasure().GetTextHeight(canvas, label->GetFont(this), labelArea,
                                                                           label->GetText(), 0));
    return tallest;
}

bool CVRKScreenButtons::ShrinkTopTextRect(CRect& rect, int needed) const {
    if (rect.Height() <= 0)
        return false;
    bool fit = false;
    // At least one pixel is taken even if the text already fits, and the comparison is strict. In
    // an area 200 high with 150 needed, a rectangle from 0 to 80 shrinks to 49, as 49 + 150 is the
    // first sum below 200. False means that no height is left.
    do {
        --rect.bottom;
        fit = rect.bottom - rect.top + needed < m_controlAreaRect.Height();
    } while (!fit && rect.Height() > 0);
    return fit;
}

void CVRKScreenButtons::LayOutSlots(CScreenCanvas* canvas, CVRKCtrlStaticText& top, CVRKCtrlStaticText& bottom) {
    const std::vector<int> used = m_indexes.GetUsed();
    const CRect area = m_controlAreaRect;
    const CScreenCrtrMeasure measure;
    const int border = GetSystemMetrics().GetBorderHeight();
    CRect topRect{area.left, area.top, area.right, area.top + MeasureInstructions(canvas, top)};
    const int bottomHeight = MeasureInstructions(canvas, bottom);
    FitTopText(topRect, GetButtonsHeight(canvas), 0, 10);
    // In the first placement each row reserves the height of the tallest label, or of a button if
    // that is more.
    int rowHeight = std::max(m_nButtonHeight, GetMaxLabelHeight(canvas));

    struct Placed {
        CRect button, label;
    };
    // Runs parallel to used: entry i belongs to slot used[i]. A slot lacking a control is skipped,
    // but its entry stays, so the indexes keep matching.
    std::vector<Placed> placed(used.size());
    // One row per listed number: the button at the left, its label beside it.
    const auto placeAll = [&](int y, bool second) {
        for (size_t i = 0; i < used.size(); ++i) {
            CVRKCtrlButton* button = ButtonOf(used[i]);
            CVRKCtrlStaticText* label = LabelOf(used[i]);
            if (!button || !label)
                continue;
            CRect b{area.left, y + 5, 0, 0};
            b.right = b.left + std::min(m_nButtonWidth, area.Width());
            b.bottom = b.top + std::min(m_nButtonHeight, area.Height());
            CRect l{b.right + 5, 0, area.right, 0};
            // The second placement measures the text across the whole area rather than the label
            // column, and below it gives a label no more than its measured height.
            const CRect measureIn = second ? CRect{area.left, area.top, area.right, area.bottom}
                                           : CRect{l.left, area.top, l.right, area.bottom};
            const int th = measure.GetTextHeight(canvas, label->GetFont(this), measureIn, label->GetText(), 0);
            const int bh = b.Height();
            // A text lower than the button is centred on it: 16 against 30 starts 15 - 8 = 7 below
            // the button's top. A taller one starts just under the top edge.
            l.top = th < bh ? b.top + (bh / 2 - th / 2) : b.top + border;
            // The label is cut at the bottom of the area, so an overrunning row shows in its
            // button's bottom, which isn't cut.
            l.bottom = std::min(l.top + (second ? std::min(th, rowHeight) : rowHeight), area.bottom);
            placed[i] = {b, l};
            y = std::max(b.bottom, l.bottom);
        }
    };
    placeAll(topRect.bottom + 10, false);

    const int count = int(used.size());
    if (count > 0 && count < kButtons) {
        const size_t last = used.size() - 1;
        const int lastBottom = std::max(placed[last].button.bottom, placed[last].label.bottom);
        if (lastBottom > area.bottom) {
            const bool ends = used.front() >= 0 && used.front() < kButtons && used.back() >= 0 && used.back() < kButtons;
            if (ends) {
                // The need is the height from the first button's top to the last row's bottom,
                // plus 10.
                bool fit = ShrinkTopTextRect(topRect, lastBottom - placed.front().button.top + 10);
                // Reached without a fit only when the top text has no height left, so the rows are
                // measured against the whole area. With a border of 1, three rows and a height of
                // 150, they shrink to 43: (1 + 43 + 5) * 3 = 147. The lambda holds rowHeight by
                // reference and so uses the new value.
                while (!fit && rowHeight > m_nButtonHeight) {
                    --rowHeight;
                    fit = (border + rowHeight + 5) * count < area.Height();
                }
            }
            // If the top text has vanished, the rows start at the area's edge; otherwise the gap
            // below it drops from 10 to 5.
            placeAll(topRect.bottom == area.top ? area.top : topRect.bottom + 5, true);
        }
    }

    top.SetRect(topRect);
    bool allFit = true;
    for (size_t i = 0; i < used.size(); ++i) {
        CVRKCtrlButton* button = ButtonOf(used[i]);
        CVRKCtrlStaticText* label = LabelOf(used[i]);
        if (!button || !label)
            continue;
        button->SetRect(placed[i].button);
        label->SetRect(placed[i].label);
        // Button and label are hidden together, so no label is left without its button. One hidden
        // row is enough to clear allFit for the bottom text.
        if (placed[i].button.bottom > area.bottom || placed[i].label.bottom > area.bottom) {
            button->SetVisible(0);
            label->SetVisible(0);
            allFit = false;
        }
    }
    // The last listed number stands lowest, and without both its controls nothing is below.
    const bool lastPlaced = !used.empty() && ButtonOf(used.back()) && LabelOf(used.back());
    const int lowest = used.empty() ? 0 : std::max(placed.back().button.bottom, placed.back().label.bottom);
    PlaceBottomText(bottom, bottomHeight, topRect, !used.empty(), allFit && lastPlaced, lowest, 0);
}
