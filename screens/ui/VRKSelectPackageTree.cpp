/*
 * Shows a tree of numbered items copied from a CTreeItemSource and reports what the user does with
 * them to the control window's owner. Fill builds one model row per item and keeps the source
 * pointer, because the delegate asks it for the check state each time a row is painted; the source
 * must therefore stay alive until ResetContent or the next Fill. Painting and mouse handling share
 * CheckRectOf, so the box that is drawn is the box that reacts. m_filling keeps changes made while
 * filling or clearing from reaching the owner.
 */
#include "screens/ui/VRKSelectPackageTree.h"

#include "platform/SystemMetrics.h"
#include "platform/qt/QtFont.h"
#include "platform/qt/QtText.h"
#include "screens/CheckGlyphMetrics.h"
#include "screens/ui/DesignModeInput.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <algorithm>
#include <utility>

namespace {

// Each row carries its source item number under this role; painting, clicks, selection and
// expansion read it back to name the item to the source or the owner.
constexpr int kItemRole = Qt::UserRole + 1;

QColor ToQColor(COLORREF color) { return QColor(VrkGetRValue(color), VrkGetGValue(color), VrkGetBValue(color)); }

QColor SysColor(int index) { return ToQColor(GetSystemMetrics().GetSysColor(index)); }

// The classic look of a check box in a state: a sunken box, white (grey when inactive), with a
// mark when checked. Mixed and disabled states show the inactive box.
void DrawClassicBox(QPainter& painter, const QRect& box, int state) {
    // States 2 and 5 carry the mark. State 3 gets the inactive fill but no mark, and 5 gets both,
    // with the mark in grey.
    const bool checked = state == 2 || state == 5;
    const bool inactive = state >= 3;
    painter.fillRect(box, inactive ? SysColor(SYSCOLOR_BTNFACE) : SysColor(SYSCOLOR_WINDOW));
    // Draws one bevel ring: the first colour on the top and left, the second on the bottom and
    // right, moved inwards by the inset. Two rings, at 0 and 1, give the sunken look.
    const auto edge = [&](const QColor& topLeft, const QColor& bottomRight, int inset) {
        const QRect r = box.adjusted(inset, inset, -inset - 1, -inset - 1);
        painter.setPen(topLeft);
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(bottomRight);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
    };
    edge(SysColor(SYSCOLOR_BTNSHADOW), SysColor(SYSCOLOR_BTNHIGHLIGHT), 0);
    edge(SysColor(SYSCOLOR_3DDKSHADOW), SysColor(SYSCOLOR_3DLIGHT), 1);
    if (!checked)
        return;
    painter.setPen(QPen(inactive ? SysColor(SYSCOLOR_GRAYTEXT) : SysColor(SYSCOLOR_WINDOWTEXT), 2));
    // The points are fractions of the box, so the mark scales with the glyph. In a 20 by 20 box at
    // the origin it runs from (5, 10) down to (8.4, 14) and up to (15, 6).
    const QPointF mark[] = {{box.left() + box.width() * 0.25, box.top() + box.height() * 0.5},
                            {box.left() + box.width() * 0.42, box.top() + box.height() * 0.7},
                            {box.left() + box.width() * 0.75, box.top() + box.height() * 0.3}};
    painter.drawPolyline(mark, 3);
}

} // namespace

// Draws an item: its check box, then its text on the item's background.
class CPackageTreeDelegate : public QStyledItemDelegate {
public:
    explicit CPackageTreeDelegate(CVRKSelectPackageTree* tree) : QStyledItemDelegate(tree), m_tree(tree) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        const CCheckGlyphMetrics& glyph = GetCheckGlyphMetrics();
        const QFontMetrics metrics(m_tree->font());
        // These gaps must match CheckRectOf and paint: 1 pixel before the box and 5 between box
        // and text. With a 13 pixel glyph and 40 pixels of text the width is 63; the text then
        // starts at 19 and has 44 pixels, its own 40 and the 4 spare.
        return {1 + glyph.width + 5 + metrics.horizontalAdvance(index.data().toString()) + 4,
                std::max(metrics.height(), glyph.height + 2)};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const CTreeItemSource* source = m_tree->m_source;
        const int item = index.data(kItemRole).toInt();
        const QColor background = m_tree->m_background.value_or(SysColor(SYSCOLOR_WINDOW));
        const QColor text = m_tree->m_text.value_or(SysColor(SYSCOLOR_WINDOWTEXT));
        painter->fillRect(option.rect, background);
        // After ResetContent there is no source, and state 0 draws an empty enabled box.
        const int state = source ? source->GetDrawState(item) : 0;
        const QRect box = m_tree->CheckRectOf(index);
        if (m_tree->UsesCustomColors()) {
            DrawClassicBox(*painter, box, state);
        } else {
            QStyleOptionButton button;
            button.initFrom(m_tree);
            button.rect = box;
            // Assigning here drops the state flags that initFrom took from the whole tree, such as
            // its hover, so that only this item's own flags reach the style.
            button.state = state >= 4 || !m_tree->isEnabled() ? QStyle::State_None : QStyle::State_Enabled;
            // Disabled states are the normal ones plus 3, so 5 becomes 2 (on) and 6 becomes 3 (no
            // change); the missing State_Enabled is what greys them.
            const int normal = state >= 4 ? state - 3 : state;
            button.state |= normal == 2 ? QStyle::State_On : normal == 3 ? QStyle::State_NoChange : QStyle::State_Off;
            if (option.state & QStyle::State_MouseOver)
                button.state |= QStyle::State_MouseOver;
            m_tree->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &button, painter, m_tree);
        }
        const QString label = index.data().toString();
        if (label.isEmpty())
            return;
        QColor textBackground = background, textColor = text;
        // Selection is tested first, so a selected item has white text on the highlight colour
        // even when it is disabled.
        if (option.state & QStyle::State_Selected) {
            textBackground = SysColor(SYSCOLOR_HIGHLIGHT);
            textColor = Qt::white;
        } else if (state >= 4 || !m_tree->isEnabled()) {
            textColor = SysColor(SYSCOLOR_GRAYTEXT);
        }
        const QRect area(box.right() + 1 + 5, option.rect.top(), option.rect.right() - box.right() - 5,
                         option.rect.height());
        painter->setFont(m_tree->font());
        const QRect used = painter->boundingRect(area, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, label);
        // Only the measured text and 2 pixels on either side take the highlight, not the whole
        // row.
        painter->fillRect(used.adjusted(-2, 0, 2, 0), textBackground);
        painter->setPen(textColor);
        painter->drawText(area, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, label);
    }

private:
    CVRKSelectPackageTree* m_tree;
};

CVRKSelectPackageTree::CVRKSelectPackageTree(QWidget* parent, bool rightToLeft, bool designMode)
    : QTreeView(parent), m_designMode(designMode) {
    setModel(&m_model);
    // The view does not take ownership of a delegate; the tree is passed as its parent and deletes
    // it.
    setItemDelegate(new CPackageTreeDelegate(this));
    setHeaderHidden(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(false);
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::Box);
    // Hover events make the view repaint the row under the mouse, which the delegate needs to show
    // State_MouseOver on the box.
    viewport()->setAttribute(Qt::WA_Hover);
    if (rightToLeft)
        setLayoutDirection(Qt::RightToLeft);
    // This must come after setModel, which gives the view a new selection model; a connection made
    // earlier would stay with the old one.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (!m_filling && current.isValid())
            if (CControlWindowOwner* owner = GetOwner())
                owner->OnWindowSelectionChanged(this);
    });
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) { OnExpanded(index, true); });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& index) { OnExpanded(index, false); });
    // In design mode the items and scroll bars pass their input on as well: a click anywhere
    // on the tree selects the control, never an item.
    if (designMode)
        for (QWidget* part : {viewport(), static_cast<QWidget*>(horizontalScrollBar()),
                              static_cast<QWidget*>(verticalScrollBar())})
            part->installEventFilter(this);
}

void CVRKSelectPackageTree::MoveWindow(const CRect& rect, bool repaint) {
    setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    if (repaint)
        update();
}

void CVRKSelectPackageTree::SetWindowFont(const CFontSpec& font) { setFont(ToQFont(font)); }

void CVRKSelectPackageTree::SetRightToLeft(bool rtl) { setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight); }

// A null pointer means the system colour. The text colour alone decides UsesCustomColors, so a
// background without a text colour still gets the desktop style's check boxes.
void CVRKSelectPackageTree::SetTreeColors(const COLORREF* text, const COLORREF* background) {
    m_text = text ? std::optional<QColor>(ToQColor(*text)) : std::nullopt;
    m_background = background ? std::optional<QColor>(ToQColor(*background)) : std::nullopt;
    QPalette colours = palette();
    // The delegate fills only the item rectangles; the palette's base colour covers the rest of
    // the viewport.
    colours.setColor(QPalette::Base, m_background.value_or(SysColor(SYSCOLOR_WINDOW)));
    setPalette(colours);
    viewport()->update();
}

void CVRKSelectPackageTree::Fill(const CTreeItemSource& source) {
    ResetContent();
    // Both assignments have to follow ResetContent, which ends with no source and m_filling false.
    m_source = &source;
    m_filling = true;
    // Sibling chains are walked in a loop and only nesting is kept on the stack, so a long
    // tree fills like a short one.
    std::vector<std::pair<int, QStandardItem*>> pending;
    if (source.GetFirstItem() >= 0)
        pending.emplace_back(source.GetFirstItem(), m_model.invisibleRootItem());
    std::vector<QStandardItem*> expand;
    while (!pending.empty()) {
        // The pair is copied out before pop_back, since a reference into the vector would dangle
        // once the loop pushes children.
        auto [item, parent] = pending.back();
        pending.pop_back();
        // Negative numbers end a chain. If A has children B and C and a sibling D, this loop adds
        // A, queues B's chain and goes on to D; the next round adds B and C under A. Rows under
        // one parent thus keep the source's order.
        for (; item >= 0; item = source.GetNextSibling(item)) {
            auto* row = new QStandardItem(ToQt(source.GetItemText(item)));
            row->setData(item, kItemRole);
            row->setEditable(false);
            parent->appendRow(row);
            // The table is indexed by item number, and numbers may arrive in any order or with
            // gaps. Meeting item 7 first makes eight entries, with null in 0 to 6.
            if (size_t(item) >= m_items.size())
                m_items.resize(size_t(item) + 1, nullptr);
            m_items[size_t(item)] = row;
            if (source.IsItemExpanded(item))
                expand.push_back(row);
            if (source.GetFirstChild(item) >= 0)
                pending.emplace_back(source.GetFirstChild(item), row);
        }
    }
    // Expanding waits until the rows have their children, and happens while m_filling is still
    // set, so OnExpanded does not report the source's own state back to the owner.
    for (QStandardItem* row : expand)
        setExpanded(row->index(), true);
    m_filling = false;
}

void CVRKSelectPackageTree::ResetContent() {
    m_filling = true;
    // Clearing the model deletes its rows, so the pointers in m_items must go with it.
    m_model.clear();
    m_items.clear();
    m_source = nullptr;
    m_filling = false;
}

// Negative numbers, numbers past the table and gaps in it give an invalid index, which callers
// must check for.
QModelIndex CVRKSelectPackageTree::IndexOfItem(int item) const {
    return item >= 0 && size_t(item) < m_items.size() && m_items[size_t(item)] ? m_items[size_t(item)]->index()
                                                                                : QModelIndex();
}

// An unknown item leaves the selection as it is. A change made here reaches the owner through
// currentChanged just like one made by the user.
void CVRKSelectPackageTree::SelectItem(int item) {
    const QModelIndex index = IndexOfItem(item);
    if (index.isValid())
        setCurrentIndex(index);
}

int CVRKSelectPackageTree::GetSelectedItem() const {
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.data(kItemRole).toInt() : -1;
}

// Repaints at once instead of queueing an update. This is enough for changed check states, which
// are read while painting; item texts were copied by Fill and need a new Fill.
void CVRKSelectPackageTree::RedrawItems() { viewport()->repaint(); }

QRect CVRKSelectPackageTree::CheckRectOf(const QModelIndex& index) const {
    const QRect label = visualRect(index);
    const CCheckGlyphMetrics& glyph = GetCheckGlyphMetrics();
    // Centres the box vertically: a 13 pixel glyph in a 20 pixel row starts 3 pixels below the
    // row's top.
    return {label.left() + 1, label.top() + (label.height() - glyph.height) / 2, glyph.width, glyph.height};
}

bool CVRKSelectPackageTree::ClickAt(const QPoint& point) {
    const QModelIndex index = indexAt(point);
    if (!index.isValid() || !visualRect(index).contains(point) || !CheckRectOf(index).contains(point))
        return false;
    CControlWindowOwner* owner = GetOwner();
    // The owner's answer decides: if there is no owner or it declines, the press goes on to the
    // tree view and can select the item.
    return owner && owner->OnWindowItemCheckClicked(this, index.data(kItemRole).toInt());
}

void CVRKSelectPackageTree::mousePressEvent(QMouseEvent* event) {
    // Returning before the base class is called keeps a click on a box from changing the current
    // item.
    if (event->button() == Qt::LeftButton && ClickAt(event->position().toPoint())) {
        event->accept();
        return;
    }
    QTreeView::mousePressEvent(event);
}

void CVRKSelectPackageTree::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        // Qt sends the second press of a quick pair as a double click, so the box has to be tested
        // here too, or every other fast click would be lost.
        if (ClickAt(point)) {
            event->accept();
            return;
        }
        // A double click on a label neither selects nor expands.
        const QModelIndex index = indexAt(point);
        // visualRect leaves out the indentation, so double clicks on the branch area still reach
        // QTreeView.
        if (index.isValid() && visualRect(index).contains(point)) {
            event->accept();
            return;
        }
    }
    QTreeView::mouseDoubleClickEvent(event);
}

void CVRKSelectPackageTree::OnExpanded(const QModelIndex& index, bool expanded) {
    if (m_filling)
        return;
    if (CControlWindowOwner* owner = GetOwner())
        owner->OnWindowItemExpanded(this, index.data(kItemRole).toInt(), expanded);
}

bool CVRKSelectPackageTree::event(QEvent* event) {
    if (m_designMode && ForwardDesignModeInput(this, event))
        return true;
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Tab is caught here because the base class's event handling would use it to move the
        // focus itself. The key is consumed even when there is no owner.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            if (CControlWindowOwner* owner = GetOwner())
                owner->OnWindowTab(this, key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    return QTreeView::event(event);
}

bool CVRKSelectPackageTree::eventFilter(QObject* watched, QEvent* event) {
    auto* part = qobject_cast<QWidget*>(watched);
    // The tree's own events already pass through event(), so only its parts are forwarded here;
    // otherwise an input could be passed on twice.
    if (m_designMode && part && part != this && ForwardDesignModeInput(this, event, part))
        return true;
    return QTreeView::eventFilter(watched, event);
}
