/*
 * Shows a flat list of object pointers in a Qt tree view. The model keeps the pointers, picture
 * indexes and headings, but no cell texts: when the view asks for one, the model calls the
 * control's GetCellText, which finds the row's object and passes it to GetItemText. Rows and
 * columns are added and removed through the model, whose begin and end calls keep the view's
 * selection and current row in step. A change inside an object sends no signal, so the caller has
 * to follow it with RedrawItems.
 */
#include "platform/qt/QtListCtrl.h"

#include "platform/qt/QtText.h"

#include <QAbstractTableModel>
#include <QHeaderView>

class CQtListModel : public QAbstractTableModel {
public:
    explicit CQtListModel(CQtListCtrl* owner) : QAbstractTableModel(owner), m_owner(owner) {}

    // A tree view also asks for the children of a cell; answering 0 for a valid parent keeps the
    // list flat.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(rows.size()); }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(headings.size()); }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid())
            return {};
        if (role == Qt::DisplayRole)
            return ToQt(m_owner->GetCellText(index.row(), index.column()));
        // Only the first column carries a picture. An index of -1 or past the image list falls
        // through to the empty value, so rows may be inserted before their images are set.
        if (role == Qt::DecorationRole && index.column() == 0) {
            const int image = rows[size_t(index.row())].image;
            if (image >= 0 && size_t(image) < m_owner->m_images.size())
                return m_owner->m_images[size_t(image)];
        }
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < int(headings.size()))
            return headings[size_t(section)];
        return {};
    }
    // The row must already lie in 0 to the row count, as InsertItem's clamp ensures. The vector
    // may change only between the begin and end calls, or the view's indexes would no longer match
    // the rows.
    void Insert(int row, CObject* data, int image) {
        beginInsertRows({}, row, row);
        rows.insert(rows.begin() + row, Row{data, image});
        endInsertRows();
    }
    void Remove(int row) {
        beginRemoveRows({}, row, row);
        rows.erase(rows.begin() + row);
        endRemoveRows();
    }
    // A reset makes the view drop its selection and current row without a selectionChanged signal.
    void Clear() {
        beginResetModel();
        rows.clear();
        endResetModel();
    }
    void AddColumn(int column, const QString& heading) {
        beginInsertColumns({}, column, column);
        headings.insert(headings.begin() + column, heading);
        endInsertColumns();
    }
    // With no columns the last column would be -1, so it is held at 0.
    void Changed(int first, int last) {
        emit dataChanged(index(first, 0), index(last, std::max(0, int(headings.size()) - 1)));
    }

    struct Row {
        CObject* data;
        int image;
    };
    std::vector<Row> rows;
    std::vector<QString> headings;

private:
    CQtListCtrl* m_owner;
};

CQtListCtrl::CQtListCtrl(QWidget* parent) : QTreeView(parent), m_model(new CQtListModel(this)) {
    setModel(m_model);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Columns keep the widths they are given, however narrow, and the last one does not
    // stretch to the edge.
    header()->setMinimumSectionSize(0);
    header()->setStretchLastSection(false);
    // This has to follow setModel, which gives the view the selection model that is connected
    // here.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { emit selectionChangedSignal(); });
}

// An index of 9 with three columns becomes 3, which appends. The column goes into the model first,
// because the header has no section to resize until then.
int CQtListCtrl::InsertColumn(int index, const std::string& heading, int width) {
    index = std::clamp(index, 0, GetColumnCount());
    m_model->AddColumn(index, ToQt(heading));
    header()->resizeSection(index, width);
    return index;
}

std::string CQtListCtrl::GetColumnHeading(int column) const {
    return column >= 0 && column < GetColumnCount() ? FromQt(m_model->headings[size_t(column)]) : std::string();
}

int CQtListCtrl::GetItemCount() const {
    return int(m_model->rows.size());
}

int CQtListCtrl::GetColumnCount() const {
    return int(m_model->headings.size());
}

int CQtListCtrl::GetColumnWidth(int column) const {
    return column >= 0 && column < GetColumnCount() ? header()->sectionSize(column) : 0;
}

void CQtListCtrl::SetColumnWidth(int column, int width) {
    if (column >= 0 && column < GetColumnCount())
        header()->resizeSection(column, width);
}

// The pictures are only looked up while painting, so the rows are announced as changed; on an
// empty list RedrawItems returns at once.
void CQtListCtrl::SetImageList(std::vector<QIcon> images) {
    m_images = std::move(images);
    RedrawItems(0, GetItemCount() - 1);
}

int CQtListCtrl::InsertItem(int index, CObject* data) {
    return InsertItem(index, data, -1);
}

int CQtListCtrl::InsertItem(int index, CObject* data, int image) {
    // The row may land elsewhere than asked (-1 becomes 0), so callers should go on with the
    // returned index.
    index = std::clamp(index, 0, GetItemCount());
    m_model->Insert(index, data, image);
    return index;
}

int CQtListCtrl::GetItemImage(int index) const {
    return index >= 0 && index < GetItemCount() ? m_model->rows[size_t(index)].image : -1;
}

bool CQtListCtrl::DeleteItem(int index) {
    if (index < 0 || index >= GetItemCount())
        return false;
    m_model->Remove(index);
    return true;
}

void CQtListCtrl::DeleteAllItems() {
    m_model->Clear();
}

CObject* CQtListCtrl::GetItemData(int index) const {
    return index >= 0 && index < GetItemCount() ? m_model->rows[size_t(index)].data : nullptr;
}

void CQtListCtrl::SetItemData(int index, CObject* data) {
    if (index < 0 || index >= GetItemCount())
        return;
    m_model->rows[size_t(index)].data = data;
}

// Focused here means the view's current row, whether or not the control has the keyboard focus.
unsigned CQtListCtrl::GetItemState(int index, unsigned mask) const {
    if (index < 0 || index >= GetItemCount())
        return 0;
    unsigned state = 0;
    if (selectionModel()->isRowSelected(index, {}))
        state |= LVIS_SELECTED;
    if (currentIndex().isValid() && currentIndex().row() == index)
        state |= LVIS_FOCUSED;
    return state & mask;
}

// Only the bits in the mask change: state 0 with mask LVIS_SELECTED deselects the row and leaves
// the current row alone.
void CQtListCtrl::SetItemState(int index, unsigned state, unsigned mask) {
    if (index < 0 || index >= GetItemCount())
        return;
    const QModelIndex cell = m_model->index(index, 0);
    if (mask & LVIS_SELECTED)
        selectionModel()->select(cell, ((state & LVIS_SELECTED) ? QItemSelectionModel::Select
                                                                 : QItemSelectionModel::Deselect) |
                                           QItemSelectionModel::Rows);
    // NoUpdate moves the current row without touching the selection, which would otherwise follow
    // it. Clearing the focus of a row that is not current does nothing.
    if (mask & LVIS_FOCUSED) {
        if (state & LVIS_FOCUSED)
            selectionModel()->setCurrentIndex(cell, QItemSelectionModel::NoUpdate);
        else if (currentIndex().row() == index)
            selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
}

void CQtListCtrl::SetRedraw(bool redraw) {
    setUpdatesEnabled(redraw);
}

void CQtListCtrl::RedrawItems(int first, int last) {
    // With no rows the upper bound below would be -1, under the lower bound 0, which std::clamp
    // does not allow.
    if (GetItemCount() == 0)
        return;
    m_model->Changed(std::clamp(first, 0, GetItemCount() - 1), std::clamp(last, 0, GetItemCount() - 1));
}

void CQtListCtrl::EnsureVisible(int index) {
    if (index >= 0 && index < GetItemCount())
        scrollTo(m_model->index(index, 0));
}

// Asking through the model gives what the view itself gets; a row or column out of range yields an
// invalid index and so an empty text.
std::string CQtListCtrl::GetShownText(int row, int column) const {
    return FromQt(m_model->data(m_model->index(row, column), Qt::DisplayRole).toString());
}

// The object is null for a row out of range or one inserted without data, so a GetItemText
// override must accept null.
std::string CQtListCtrl::GetCellText(int row, int column) const {
    return GetItemText(GetItemData(row), column);
}

std::string CQtListCtrl::GetItemText(CObject*, int) const {
    return {};
}
