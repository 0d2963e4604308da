/*
 * Lays out check boxes or radio buttons in one to four columns between a top and a bottom text.
 * The layout first measures both texts and the rows, lets the base class fit the top text, then
 * computes a rectangle for the slots in turn. Only after that does it move the controls, hide
 * those that end below the area and place the bottom text from the result. The column settings are
 * stored through one field table.
 */
#include "screens/VRKColumnsScreenBase.h"

#include "model/base/FieldTable.h"
#include "screens/ScreenCrtrMeasure.h"
#include "screens/ScreenWindows.h"
#include "screens/VRKCtrlCheckable.h"
#include "screens/VRKCtrlStaticText.h"

#include <algorithm>

namespace {
// The height of one line of options: "||" in the option's font, at least 10.
int OptionLineHeight(CScreenCanvas* canvas, CVRKCtrlCheckable& option, const CVRKScreenBase& screen,
                     const CRect& area) {
    return std::max(CScreenCrtrMeasure().GetTextHeight(canvas, option.GetFont(&screen), area, "||", 0), 10);
}
} // namespace

const CFieldTable<CVRKColumnsScreenBase>& CVRKColumnsScreenBase::ColumnFields() {
    using C = CVRKColumnsScreenBase;
    static const CFieldTable<C> fields = {
        {"Cols", &C::m_nCols},
        {"Distribute", &C::m_nDistribute},
    };
    return fields;
}

void CVRKColumnsScreenBase::WriteOptionsXML(CXMLOutput out) { ColumnFields().WriteXML(out, *this); }

void CVRKColumnsScreenBase::ReadOptionsXML(CQNXMLDocument& doc) { ColumnFields().ReadXML(doc, *this); }

void CVRKColumnsScreenBase::SerializeOptions(CArchive& ar) { ColumnFields().Serialize(ar, *this); }

int CVRKColumnsScreenBase::GetRowsHeight(CScreenCanvas* canvas) {
    const int count = m_indexes.GetCount();
    if (count == 0 || m_nCols <= 0 || !canvas || !canvas->IsWindow())
        return 0;
    CVRKCtrlCheckable* first = GetSlotOption(m_indexes.GetEntry(0));
    if (!first)
        return 0;
    // Rounds up: 7 slots in 3 columns make 3 rows. The 7 added to each line is the gap of 5 above
    // an option plus the 2 added to its height in the layout, so the two places must change
    // together.
    const int rows = (count + m_nCols - 1) / m_nCols;
    return rows * (OptionLineHeight(canvas, *first, *this, m_controlAreaRect) + 7);
}

void CVRKColumnsScreenBase::LayOutSlots(CScreenCanvas* canvas, CVRKCtrlStaticText& top, CVRKCtrlStaticText& bottom) {
    const std::vector<int> used = m_indexes.GetUsed();
    const auto optionOf = [this](int slot) {
        // Listed slot numbers are checked against the capacity before the lookup; a slot outside
        // it is skipped like one without a control.
        return slot >= 0 && slot < m_spec.capacity ? GetSlotOption(slot) : nullptr;
    };

    // Four columns at most, and at least one: the width is shared out by the count.
    m_nCols = std::clamp(m_nCols, 1, 4);
    const CRect area = m_controlAreaRect;
    // The gaps of 5 lie only between columns: a width of 400 with 4 columns gives 385 / 4 = 96.
    // The pixel lost in rounding goes to the last column, which runs to the area's right edge.
    const int columnWidth = (area.Width() - 5 * m_nCols + 5) / m_nCols;
    const auto columnLeft = [&](int c) { return area.left + c * (columnWidth + 5); };

    CRect topRect = area;
    topRect.bottom = area.top + MeasureInstructions(canvas, top);
    const int bottomHeight = MeasureInstructions(canvas, bottom);
    // Must follow the clamping of the column count, which the row count divides by.
    const int rows = GetRowsHeight(canvas);
    FitTopText(topRect, rows, m_rules.topMargin, 10);
    // Space for the bottom text is kept free only when the rows fit above it; otherwise they may
    // run down to the area's end.
    int limit = area.bottom;
    if (rows < area.Height() - bottomHeight - topRect.Height() - 10)
        limit = area.bottom - bottomHeight;

    std::vector<CRect> placed(used.size());
    int y = topRect.bottom + 10, c = 0;
    const auto place = [&](size_t i, CVRKCtrlCheckable& option) {
        const int h = OptionLineHeight(canvas, option, *this, area);
        placed[i] = CRect{columnLeft(c), y + 5, c < m_nCols - 1 ? columnLeft(c + 1) - 5 : area.right, y + 5 + h + 2};
        return h;
    };
    for (size_t i = 0; i < used.size(); ++i) {
        CVRKCtrlCheckable* option = optionOf(used[i]);
        if (!option)
            continue;
        if (m_nDistribute == 1) {
            if (y >= limit)
                break;
            place(i, *option);
            // The next row starts only once the last column is filled, so all options of a row
            // share the same top.
            if (++c == m_nCols) {
                c = 0;
                y = placed[i].bottom;
            }
        } else {
            if (c >= m_nCols)
                break;
            const int h = place(i, *option);
            y = placed[i].bottom;
            if (y >= limit) {
                y = topRect.bottom + 10;
                ++c;
            }
            // Moves on before an option that would cross the limit. From 40 with steps of 20 and a
            // limit of 95, two options reach 80; a third would end at 100 and goes to the next
            // column.
            if (i + 1 < used.size() && y + h + 7 > limit) {
                y = topRect.bottom + 10;
                ++c;
            }
        }
    }

    top.SetRect(topRect);
    bool allFit = true;
    int lowest = area.top;
    for (size_t i = 0; i < used.size(); ++i) {
        CVRKCtrlCheckable* option = optionOf(used[i]);
        if (!option)
            continue;
        option->SetRect(placed[i]);
        option->SetColumnWidthLimit(placed[i].Width());
        lowest = std::max(lowest, placed[i].bottom);
        if (placed[i].bottom > area.bottom) {
            option->SetVisible(0);
            allFit = false;
        }
    }
    PlaceBottomText(bottom, bottomHeight, topRect, !used.empty(), allFit, lowest, m_rules.bottomClearance);
}
