/*
 * Shows a control's items in a Qt list widget, with an optional check column, and paints each row
 * itself. Data value and check state live in item roles; the delegate reads them together with the
 * list's colours, item height and extent. Row height and extent are kept by SetItemHeight and
 * UpdateHorizontalExtent and reach the view through the delegate's size hint, so both lay the
 * items out again. User selection, clicks and Tab go to the owner, while SetRowSelected and
 * ResetContent block the list's signals to stay silent.
 */
#include "screens/ui/VRKListBox.h"

#include "platform/SystemMetrics.h"
#include "platform/TextMetrics.h"
#include "platform/qt/QtFont.h"
#include "platform/qt/QtText.h"
#include "screens/CheckGlyphMetrics.h"
#include "screens/ui/DesignModeInput.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <algorithm>

namespace {

QColor ToQColor(COLORREF color) { return QColor(VrkGetRValue(color), VrkGetGValue(color), VrkGetBValue(color)); }

// Each item holds its check state (0 unchecked, 1 checked, 2 indeterminate) and the control's data
// value under these roles.
constexpr int kCheckRole = Qt::UserRole + 1;
constexpr int kDataRole = Qt::UserRole + 2;
// The smallest item height of a check list: the glyph's.
constexpr int kMinimumCheckHeight = 13;

} // namespace

// Draws a row: the check column (check lists), then the text, in the list's colours.
class CCheckListDelegate : public QStyledItemDelegate {
public:
    // The list is the parent, so it deletes the delegate and m_list stays valid for the delegate's
    // life.
    explicit CCheckListDelegate(CVRKListBox* list) : QStyledItemDelegate(list), m_list(list) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (m_list->m_itemHeight > 0)
            size.setHeight(m_list->m_itemHeight);
        // Every row reports at least the full extent. The list uses uniform item sizes, so one
        // row's hint stands for all, and a narrow first row would otherwise keep the horizontal
        // scroll bar from reaching the widest text.
        size.setWidth(std::max(size.width(), m_list->m_extent));
        return size;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const bool enabled = m_list->isEnabled();
        // A disabled list shows no selection: its rows keep the normal background and grey text.
        const bool selected = enabled && (option.state & QStyle::State_Selected);
        const CSystemMetrics& metrics = GetSystemMetrics();
        QColor background = m_list->m_background.value_or(ToQColor(metrics.GetSysColor(SYSCOLOR_WINDOW)));
        QColor text = enabled ? m_list->m_text.value_or(ToQColor(metrics.GetSysColor(SYSCOLOR_WINDOWTEXT)))
                              : QColor(0x80, 0x80, 0x80);
        QRect row = option.rect;
        if (m_list->m_style.checkList) {
            const int column = CVRKListBox::CheckColumnWidth();
            // Filled with the list's background before the highlight is chosen, so a selected row
            // is highlighted only from its text on.
            painter->fillRect(QRect(row.left(), row.top(), column, row.height()), background);
            DrawCheck(*painter, QRect(row.left() + 1, row.top(), column - 3, row.height()),
                      index.data(kCheckRole).toInt(), enabled);
            // From here on the rectangle covers the text part only, and so do the highlight and
            // the focus frame.
            row.setLeft(row.left() + column);
        }
        if (selected) {
            background = ToQColor(metrics.GetSysColor(SYSCOLOR_HIGHLIGHT));
            text = Qt::white;
        }
        painter->fillRect(row, background);
        painter->setPen(text);
        painter->setFont(m_list->font());
        painter->drawText(row, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, index.data().toString());
        if (option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.rect = row;
            focus.state = option.state;
            m_list->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, m_list);
        }
    }

private:
    void DrawCheck(QPainter& painter, const QRect& column, int check, bool enabled) const {
        const CCheckGlyphMetrics& glyph = GetCheckGlyphMetrics();
        // Centres the glyph, rounding an odd remainder down the row: a 13-pixel glyph in a
        // 16-pixel row starts at (16 - 13 + 1) / 2 = 2. A row lower than the minimum counts as 13,
        // which gives 0 for that glyph.
        const QRect box(column.left(),
                        column.top() + (std::max(column.height(), kMinimumCheckHeight) - glyph.height + 1) / 2,
                        glyph.width, glyph.height);
        // The style draws the glyph unless the list is enabled and has a text colour of its own.
        // Only this path shows the indeterminate state.
        if (!m_list->m_text || !enabled) {
            QStyleOptionButton option;
            option.initFrom(m_list);
            option.rect = box;
            option.state = enabled ? QStyle::State_Enabled : QStyle::State_None;
            option.state |= check == 1 ? QStyle::State_On : check == 2 ? QStyle::State_NoChange : QStyle::State_Off;
            m_list->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, m_list);
            return;
        }
        // The screen's colours: a box, with a mark only when checked (indeterminate stays empty).
        const CSystemMetrics& metrics = GetSystemMetrics();
        painter.fillRect(box, ToQColor(metrics.GetSysColor(SYSCOLOR_BTNHIGHLIGHT)));
        painter.setPen(ToQColor(metrics.GetSysColor(SYSCOLOR_WINDOWTEXT)));
        // A one-pixel pen draws the right and bottom edges just outside the rectangle, so it is
        // made smaller by one to keep the outline in the box.
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        if (check == 1) {
            painter.setPen(QPen(ToQColor(metrics.GetSysColor(SYSCOLOR_WINDOWTEXT)), 2));
            // The points are fractions of the box, so the mark grows with the glyph. In a 13 by 13
            // box they lie at about (2.9, 6.5), (5.5, 9.4) and (10.1, 3.6).
            const QPointF mark[] = {{box.left() + box.width() * 0.22, box.top() + box.height() * 0.5},
                                    {box.left() + box.width() * 0.42, box.top() + box.height() * 0.72},
                                    {box.left() + box.width() * 0.78, box.top() + box.height() * 0.28}};
            painter.drawPolyline(mark, 3);
        }
    }

    CVRKListBox* m_list;
};

CVRKListBox::CVRKListBox(QWidget* parent, const CListWindowStyle& style, bool designMode)
    : QListWidget(parent), m_style(style), m_designMode(designMode) {
    setItemDelegate(new CCheckListDelegate(this));
    // With sorting on, the list picks the place of a new item itself, whatever position InsertRow
    // passes.
    setSortingEnabled(style.sorted);
    setSelectionMode(style.multiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    setUniformItemSizes(true);
    if (style.checkList)
        m_itemHeight = kMinimumCheckHeight;
    if (style.rightToLeft)
        setLayoutDirection(Qt::RightToLeft);
    connect(this, &QListWidget::itemSelectionChanged, this, &CVRKListBox::OnSelectionChanged);
    // In design mode the rows and the frame's scroll bars pass their input on as well: a click
    // anywhere on the list selects the control, never a row or a scroll position.
    if (designMode)
        for (QWidget* part : {viewport(), static_cast<QWidget*>(horizontalScrollBar()),
                              static_cast<QWidget*>(verticalScrollBar())})
            part->installEventFilter(this);
}

// Returning true keeps a row or scroll bar from reacting to input that was forwarded. The list's
// own events are left to event().
bool CVRKListBox::eventFilter(QObject* watched, QEvent* event) {
    auto* part = qobject_cast<QWidget*>(watched);
    if (m_designMode && part && part != this && ForwardDesignModeInput(this, event, part))
        return true;
    return QListWidget::eventFilter(watched, event);
}

// Painting, the click test and the extent all use this width, so they agree on where the text
// begins. A 13-pixel glyph gives 16, a 20-pixel one 23.
int CVRKListBox::CheckColumnWidth() { return std::max(GetCheckGlyphMetrics().width, 13) + 3; }

void CVRKListBox::MoveWindow(const CRect& rect, bool repaint) {
    setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    if (repaint)
        update();
}

void CVRKListBox::SetWindowFont(const CFontSpec& font) {
    setFont(ToQFont(font));
    // The font's line height goes through SetItemHeight, so a smaller font does not make the rows
    // lower again.
    SetItemHeight(GetTextMetrics().GetLineHeight(font));
}

void CVRKListBox::SetRightToLeft(bool rtl) { setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight); }

void CVRKListBox::TakeMnemonicFocus() {
    SetFocus();
    // Leaves an existing selection alone. Signals are not blocked here, so a selection made by
    // this call reaches the owner.
    if (count() > 0 && selectedItems().isEmpty())
        setCurrentRow(0);
}

// A null colour drops the earlier one. Whether a text colour is set also decides how DrawCheck
// draws the glyph of an enabled list.
void CVRKListBox::SetListColors(const COLORREF* text, const COLORREF* background) {
    m_text = text ? std::optional<QColor>(ToQColor(*text)) : std::nullopt;
    m_background = background ? std::optional<QColor>(ToQColor(*background)) : std::nullopt;
    // The delegate paints rows only; the area below the last row takes its colour from the
    // palette.
    if (m_background) {
        QPalette colours = palette();
        colours.setColor(QPalette::Base, *m_background);
        setPalette(colours);
    }
    viewport()->update();
}

void CVRKListBox::ResetContent() {
    // Clearing a list with a selection would otherwise report a selection change. Only the list's
    // own signals are blocked, so the view still follows its model.
    const QSignalBlocker quiet(this);
    clear();
}

int CVRKListBox::InsertRow(int position, const std::string& text, uintptr_t data) {
    auto* item = new QListWidgetItem(ToQt(text));
    item->setData(kDataRole, QVariant::fromValue<qulonglong>(data));
    item->setData(kCheckRole, 0);
    insertItem(std::clamp(position, 0, count()), item);
    // Asks for the row instead of returning the position, because clamping or sorting may have put
    // the item elsewhere.
    return row(item);
}

std::string CVRKListBox::GetRowText(int row) const {
    const QListWidgetItem* it = item(row);
    // item() gives null for a row out of range, so such a row reads as empty text; the other row
    // getters give 0 or false.
    return it ? FromQt(it->text()) : std::string();
}

uintptr_t CVRKListBox::GetRowData(int row) const {
    const QListWidgetItem* it = item(row);
    return it ? uintptr_t(it->data(kDataRole).toULongLong()) : 0;
}

bool CVRKListBox::IsRowSelected(int row) const {
    const QListWidgetItem* it = item(row);
    return it && it->isSelected();
}

void CVRKListBox::SetRowSelected(int row, bool selected) {
    // Only the user's changes are reported.
    const QSignalBlocker quiet(this);
    if (QListWidgetItem* it = item(row)) {
        // In a single-selection list the current row moves along, so that the arrow keys continue
        // from the selected row. Deselecting, or a multi-selection list, leaves it where it is.
        if (selected && !m_style.multiSelect)
            setCurrentItem(it);
        it->setSelected(selected);
    }
}

int CVRKListBox::GetRowCheck(int row) const {
    const QListWidgetItem* it = item(row);
    return it && m_style.checkList ? it->data(kCheckRole).toInt() : 0;
}

void CVRKListBox::SetRowCheck(int row, int check) {
    if (QListWidgetItem* it = item(row)) {
        it->setData(kCheckRole, check);
        update(visualItemRect(it));
    }
}

// InsertRow and SetWindowFont do not call this, so the caller has to once the rows or the font
// have changed. It measures each row's text: a widest text of 100 with a border height of 1 gives
// 103, and a 16-pixel check column makes it 119.
void CVRKListBox::UpdateHorizontalExtent() {
    const CFontSpec spec = FromQFont(font());
    int widest = 0;
    for (int i = 0; i < count(); ++i)
        widest = std::max(widest, GetTextMetrics().GetTextWidth(spec, GetRowText(i)));
    int extent = widest + 3 * GetSystemMetrics().GetBorderHeight();
    if (m_style.checkList)
        extent = std::max(m_extent, extent + CheckColumnWidth());
    m_extent = extent;
    doItemsLayout();
}

// The height never goes down: after 16, a call with 12 keeps 16. A check list also stays at or
// above its glyph minimum.
void CVRKListBox::SetItemHeight(int height) {
    int kept = std::max(height, m_itemHeight);
    if (m_style.checkList)
        kept = std::max(kept, kMinimumCheckHeight);
    m_itemHeight = kept;
    doItemsLayout();
}

void CVRKListBox::OnSelectionChanged() {
    if (CControlWindowOwner* owner = GetOwner())
        owner->OnWindowSelectionChanged(this);
}

bool CVRKListBox::event(QEvent* event) {
    if (m_designMode && ForwardDesignModeInput(this, event))
        return true;
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Handled before QListWidget::event, where Qt would move the focus itself. The key is
        // consumed even without an owner.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            if (CControlWindowOwner* owner = GetOwner())
                owner->OnWindowTab(this, key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    return QListWidget::event(event);
}

void CVRKListBox::keyPressEvent(QKeyEvent* event) {
    // The space bar toggles the current item's check in a check list.
    if (m_style.checkList && event->key() == Qt::Key_Space && currentItem()) {
        const int check = currentItem()->data(kCheckRole).toInt();
        // Checked becomes unchecked; unchecked and indeterminate both become checked. Returning
        // here keeps the space bar from also changing the selection.
        SetRowCheck(currentRow(), check == 1 ? 0 : 1);
        return;
    }
    QListWidget::keyPressEvent(event);
}

void CVRKListBox::mousePressEvent(QMouseEvent* event) {
    // A click in the check column toggles the item's check.
    if (m_style.checkList && event->button() == Qt::LeftButton) {
        const QPoint point = event->position().toPoint();
        // Measured from the item's own left edge, so it holds when the list is scrolled sideways.
        // Scrolled by 20, a click at x = 5 is 25 into the row and misses a 16-pixel column.
        if (QListWidgetItem* it = itemAt(point); it && point.x() - visualItemRect(it).left() < CheckColumnWidth())
            SetRowCheck(row(it), it->data(kCheckRole).toInt() == 1 ? 0 : 1);
    }
    // Also runs after a toggle, so a click in the check column selects the row as usual.
    QListWidget::mousePressEvent(event);
}

void CVRKListBox::mouseReleaseEvent(QMouseEvent* event) {
    // Qt finishes its own handling first, so the owner is called with the selection already up to
    // date.
    QListWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    // The row under the pointer at release counts, even if the press was on another. A release on
    // empty space reports nothing.
    if (QListWidgetItem* it = itemAt(point); it && visualItemRect(it).contains(point))
        if (CControlWindowOwner* owner = GetOwner())
            owner->OnWindowItemClicked(this, row(it));
}
