/*
 * Creates a column of seven controls from one table and fits it into the control area. The index
 * in kColumn ties together a control, its message, its measured height and its rectangle. Layout
 * refreshes the texts, measures them and stacks the column from the top with the full gaps. If
 * that is too high, it shrinks the gaps, and if that fails too, it stacks from the bottom.
 * Rectangles reach the controls in one final loop, after the stacking is settled.
 */
#include "screens/VRKScreenProgressBars.h"

#include "platform/TextMetrics.h"
#include "screens/ColumnGaps.h"
#include "screens/ScreenCrtrMeasure.h"
#include "screens/ScreenWindows.h"
#include "screens/VRKCtrlProgressBar.h"
#include "screens/VRKCtrlStaticText.h"

#include <algorithm>

VRK_IMPLEMENT_SERIAL(CVRKScreenProgressBars, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

namespace {

struct ColumnEntry {
    int id;
    const char* messageID;
    bool bar;
};

// The column from the top, with the tab orders 1 to 7.
constexpr ColumnEntry kColumn[] = {
    {203, "IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS", false}, {211, "IDS_CTRL_STATICTEXT_LABEL_01", false},
    {212, "IDS_CTRL_STATICTEXT_LABEL_02", false},        {900, "IDS_CTRL_PROGRESS_BAR_01", true},
    {213, "IDS_CTRL_STATICTEXT_LABEL_03", false},        {214, "IDS_CTRL_STATICTEXT_LABEL_04", false},
    {901, "IDS_CTRL_PROGRESS_BAR_02", true},
};
// The column has one more entry than Gaps, as gaps[i - 1] lies above control i; a row added to the
// table needs a gap added as well.
constexpr size_t kCount = std::size(kColumn);

} // namespace

// The qualified call names the version that runs here in any case, since a virtual call in a
// constructor does not reach a derived class.
CVRKScreenProgressBars::CVRKScreenProgressBars() { CVRKScreenProgressBars::CreateDefaults(); }

CVRKScreenBase* CVRKScreenProgressBars::Create(bool whileInstalling) {
    auto* screen = new CVRKScreenProgressBars;
    screen->SetWhileInstallingMode(whileInstalling ? 1 : 0);
    return screen;
}

// The version read has no effect here, but it has to be consumed so that the archive stands at the
// next record.
void CVRKScreenProgressBars::Serialize(CArchive& ar) {
    CVRKProgressScreenBase::Serialize(ar);
    int32_t version = 1;
    if (ar.IsStoring())
        ar << version;
    else
        ar >> version;
}

void CVRKScreenProgressBars::CreateDefaults() {
    CVRKProgressScreenBase::CreateDefaults();
    m_nType = SCREEN_TYPE_PROGRESSBARS;
    int tabOrder = 1;
    for (const ColumnEntry& entry : kColumn) {
        CVRKCtrlBase* control = nullptr;
        if (entry.bar) {
            auto* bar = new CVRKCtrlProgressBar;
            bar->SetRange(0, 100);
            control = bar;
        } else {
            auto* text = new CVRKCtrlStaticText;
            text->SetHeading(0);
            // Without prefix processing an ampersand in the instructions shows as itself instead
            // of underlining the next letter.
            if (entry.id == 203)
                text->SetPrefixProcessing(0);
            control = text;
        }
        control->SetID(entry.id);
        control->SetTabOrder(tabOrder++);
        control->SetText(GetExpandedMessage(entry.messageID));
        AddControl(control);
    }
}

void CVRKScreenProgressBars::PutDefaultMessages(CObjectList<CVRKMessageID>& messages) {
    CVRKProgressScreenBase::PutDefaultMessages(messages);
    SetMessageInList(messages, "IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS",
                     "Please wait while setup actions are performed on your system.");
    SetMessageInList(messages, "IDS_CTRL_STATICTEXT_LABEL_01", "Progress One");
    SetMessageInList(messages, "IDS_CTRL_STATICTEXT_LABEL_02", "Performing Actions...");
    SetMessageInList(messages, "IDS_CTRL_PROGRESS_BAR_01", "");
    SetMessageInList(messages, "IDS_CTRL_STATICTEXT_LABEL_03", "Progress Two");
    SetMessageInList(messages, "IDS_CTRL_STATICTEXT_LABEL_04", "Performing Actions...");
    SetMessageInList(messages, "IDS_CTRL_PROGRESS_BAR_02", "");
}

// ShrinkColumnGaps takes the room before the fixed height, the reverse of this method's order.
// Both are int, so the compiler would not notice a mix-up.
bool CVRKScreenProgressBars::ShrinkGaps6(Gaps& gaps, int fixed, int room) {
    return ShrinkColumnGaps(gaps, room, fixed);
}

void CVRKScreenProgressBars::Layout(CScreenCanvas* canvas, int designMode, const CRect& rect, CPoint origin) {
    CVRKProgressScreenBase::Layout(canvas, designMode, rect, origin);
    if (!canvas || !canvas->IsWindow())
        return;
    // One missing control ends the layout before this method has changed any text or rectangle, so
    // the code below can use all entries without a null test.
    CVRKCtrlBase* controls[kCount];
    for (size_t i = 0; i < kCount; ++i)
        if (!(controls[i] = FindControl(kColumn[i].id)))
            return;
    auto* top = dynamic_cast<CVRKCtrlStaticText*>(controls[0]);
    if (top)
        top->SetPrefixProcessing(0);
    // The texts have to be set before the measuring, which reads them back from the controls.
    for (size_t i = 0; i < kCount; ++i)
        controls[i]->SetText(GetExpandedMessage(kColumn[i].messageID));

    const CRect area = m_controlAreaRect;
    const CScreenCrtrMeasure measure;
    const auto textHeight = [&](const CFontSpec& font, const std::string& text) {
        return measure.GetTextHeight(canvas, font, area, text, DT_NOPREFIX);
    };
    int heights[kCount];
    for (size_t i = 0; i < kCount; ++i) {
        if (auto* bar = dynamic_cast<CVRKCtrlProgressBar*>(controls[i])) {
            // A bar is as high as one line in its own font plus 4: a line of 16 gives 20.
            heights[i] = textHeight(bar->GetFont(this), "||") + 4;
        } else if (auto* text = dynamic_cast<CVRKCtrlStaticText*>(controls[i])) {
            const std::string& shown = text->GetText();
            // An empty caption still gets the height of one line, so the column keeps its shape
            // when a text is filled in later. An empty top text is measured as it is.
            heights[i] = textHeight(text->GetFont(this), i > 0 && shown.empty() ? std::string("||") : shown);
        } else {
            heights[i] = 0;
        }
    }

    Gaps gaps = kGaps;
    CRect rects[kCount];
    rects[0] = {area.left, area.top, area.right, area.top + heights[0]};
    int y = rects[0].bottom;
    // With an area from 0, text heights of 16 and bars of 20, the top text ends at 16, the first
    // caption spans 46 to 62, the first bar 88 to 108 and the last bar 160 to 180. A hidden
    // control gets an empty rectangle.
    for (size_t i = 1; i < kCount; ++i) {
        if (controls[i]->IsVisible()) {
            rects[i] = {area.left, y + gaps[i - 1], area.right, y + gaps[i - 1] + heights[i]};
            y = rects[i].bottom;
        } else {
            rects[i] = {area.left, y, area.right, y};
            // A hidden first caption still keeps the top text apart from the rest.
            if (i == 1)
                y += gaps[0];
        }
    }

    if (y - area.top > area.Height()) {
        // Hidden controls count with height 0 from here on, but their gaps stay in the sum.
        int fixed = 0;
        for (size_t i = 0; i < kCount; ++i) {
            if (!controls[i]->IsVisible())
                heights[i] = 0;
            fixed += heights[i];
        }
        // In the example the heights add up to 120. In a room of 170 the gaps may total 50, so 30
        // and 10 shrink to 25 and 5. The loop must apply all six gaps, as the test counted them.
        if (ShrinkGaps6(gaps, fixed, area.Height())) {
            for (size_t i = 1; i < kCount; ++i) {
                const int t = rects[i - 1].bottom + gaps[i - 1];
                rects[i] = {area.left, t, area.right, t + heights[i]};
            }
        } else {
            // Upwards from the bottom; what no longer fits gets no height at the top.
            int bottom = area.bottom;
            bool full = false;
            // In a room of 100 the gaps are at 5 and still too much. The last bar gets 80 to 100,
            // the first bar 13 to 33, the second caption is cut to 0 to 8, and the first caption
            // and the top text get no height.
            for (size_t i = kCount - 1; i >= 1; --i) {
                if (full) {
                    rects[i] = {area.left, area.top, area.right, area.top};
                    continue;
                }
                int t = bottom - heights[i];
                if (t <= area.top) {
                    t = area.top;
                    full = true;
                }
                rects[i] = {area.left, t, area.right, bottom};
                bottom = t - gaps[i - 1];
            }
            // The top text takes what is left above the column; the maximum keeps its height from
            // turning negative.
            rects[0] = {area.left, area.top, area.right, full ? area.top : std::max(area.top, bottom)};
        }
    }

    // Applies to all ways of stacking: a bottom edge is clipped to the area, and a visible control
    // that would start below the area is hidden.
    for (size_t i = 0; i < kCount; ++i) {
        CRect r = rects[i];
        r.bottom = std::min(r.bottom, area.bottom);
        if (controls[i]->IsVisible() && r.top > area.bottom)
            controls[i]->SetVisible(0);
        controls[i]->SetRect(r);
    }
}
