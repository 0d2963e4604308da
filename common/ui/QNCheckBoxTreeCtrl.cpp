/*
 * Draws check boxes as item icons and changes their state on a click. The state sits in the item's
 * data, and SetCheckState writes it together with the matching picture so that the two agree. Left
 * presses and double clicks go first to HandleBoxClick and reach QTreeWidget only when it declines
 * them. Derived trees learn of a click's change through OnCheckChanged, listeners through
 * checkChanged.
 */
#include "common/ui/QNCheckBoxTreeCtrl.h"

#include "platform/qt/QtText.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace {

// The item's check state lives in its data under this role (0 to 15).
constexpr int kStateRole = Qt::UserRole + 0x5C;

QPixmap StatePicture(int state) {
    QPixmap pixmap(15, 15);
    pixmap.fill(Qt::transparent);
    if (state == 0)
        return pixmap;
    QPainter p(&pixmap);
    // States 3 and 4 share the grey box; the mark tells them apart, a black tick for 3 and a grey
    // cross for 4.
    const bool grey = state >= 3;
    p.fillRect(QRect(1, 1, 13, 13), grey ? QColor(192, 192, 192) : Qt::white);
    p.setPen(QColor(28, 81, 128));
    p.drawRect(QRect(1, 1, 12, 12));
    QPen mark(state == 2 ? QColor(33, 161, 33) : state == 3 ? Qt::black : QColor(128, 128, 128), 2);
    p.setPen(mark);
    if (state == 2 || state == 3) {
        p.drawLine(4, 7, 6, 10);
        p.drawLine(6, 10, 11, 4);
    } else if (state == 4) {
        p.drawLine(4, 4, 10, 10);
        p.drawLine(10, 4, 4, 10);
    }
    return pixmap;
}

} // namespace

CQNCheckBoxTreeCtrl::CQNCheckBoxTreeCtrl(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setIconSize(QSize(15, 15));
}

void CQNCheckBoxTreeCtrl::InitStateImages() {
    for (int i = 0; i < 5; ++i)
        m_stateImages[i] = QIcon(StatePicture(i));
    // Must be set before the loop, since SetCheckState shows no picture until then. The loop gives
    // items inserted earlier their pictures.
    m_imagesReady = true;
    QTreeWidgetItemIterator it(this);
    for (; *it; ++it)
        SetCheckState(*it, GetCheckState(*it));
}

QTreeWidgetItem* CQNCheckBoxTreeCtrl::InsertItem(const std::string& text, QTreeWidgetItem* parent,
                                                 QTreeWidgetItem* after) {
    QTreeWidgetItem* item = parent ? new QTreeWidgetItem(parent, after) : new QTreeWidgetItem(this, after);
    if (!after) {
        // "After nothing" puts the item first.
        QTreeWidgetItem* holder = parent ? parent : invisibleRootItem();
        // removeChild detaches the item without deleting it, so it can be inserted again.
        holder->removeChild(item);
        holder->insertChild(0, item);
    }
    item->setText(0, ToQt(text));
    return item;
}

QTreeWidgetItem* CQNCheckBoxTreeCtrl::InsertCheckItem(const std::string& text, int state, QTreeWidgetItem* parent,
                                                      QTreeWidgetItem* after) {
    QTreeWidgetItem* item = InsertItem(text, parent, after);
    if (state == 0)
        state = 1;
    else if (state >= 4)
        state = m_bAllowFourthState ? 4 : 1;
    SetCheckState(item, state);
    return item;
}

int CQNCheckBoxTreeCtrl::GetCheckState(const QTreeWidgetItem* item) const {
    return item ? item->data(0, kStateRole).toInt() : 0;
}

void CQNCheckBoxTreeCtrl::SetCheckState(QTreeWidgetItem* item, int state) {
    if (!item)
        return;
    // Four bits are kept, so 0x12 is stored as 2; states 5 to 15 are stored but have no picture.
    state &= 0xF;
    item->setData(0, kStateRole, state);
    item->setIcon(0, m_imagesReady && state < 5 ? m_stateImages[state] : QIcon());
}

QRect CQNCheckBoxTreeCtrl::CheckBoxRect(const QTreeWidgetItem* item) const {
    const QModelIndex index = indexFromItem(item);
    if (!index.isValid())
        return {};
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    option.features |= QStyleOptionViewItem::HasDecoration;
    option.decorationSize = iconSize();
    option.icon = item->icon(0);
    option.text = item->text(0);
    // The box is the item's icon, so the style's decoration rectangle is where it appears.
    return style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, this);
}

bool CQNCheckBoxTreeCtrl::HandleBoxClick(QMouseEvent* event) {
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    if (!item || GetCheckState(item) == 0 || !CheckBoxRect(item).contains(event->position().toPoint()))
        return false;
    int old = GetCheckState(item);
    // Partly checked counts as unchecked, so a click on it gives 2. With the fourth state the
    // cycle is 1, 2, 4, 1; without it 1, 2, 1.
    if (old == 3)
        old = 1;
    int next;
    if (m_bAllowFourthState)
        next = old == 4 ? 1 : old == 1 ? 2 : 4;
    else
        next = old == 2 ? 1 : 2;
    SetCheckState(item, next);
    if (next != old) {
        // The hook runs before the signal, so listeners see the states a derived tree has already
        // adjusted.
        OnCheckChanged(item);
        emit checkChanged(item);
    }
    return true;
}

void CQNCheckBoxTreeCtrl::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && HandleBoxClick(event))
        return;
    QTreeWidget::mousePressEvent(event);
}

void CQNCheckBoxTreeCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a quick pair arrives as a double click, so it must move the box on too.
    if (event->button() == Qt::LeftButton && HandleBoxClick(event))
        return;
    QTreeWidget::mouseDoubleClickEvent(event);
}

void CQNCheckBoxTreeCtrl::OnCheckChanged(QTreeWidgetItem*) {}
