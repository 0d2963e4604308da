/*
 * Feeds a Qt table view from a vector of rows, each a pointer to an entry and a cached icon index.
 * Cell text and icons are produced in data() on request, through the column ids and the two
 * callbacks given at construction. Changes to the set or order of rows are bracketed by Qt's
 * begin/end or layout calls, which keep views and selections in step with m_rows. Replacing or
 * removing rows also raises m_rowSetChanges; appending and sorting leave it alone, because the
 * earlier entries are then still listed.
 */
#include "files/ui/DesignViewModel.h"

#include "files/DesignViewColumns.h"
#include "files/FileEntryText.h"
#include "model/SetupFileData.h"
#include "platform/qt/QtText.h"

#include <algorithm>
#include <numeric>
#include <string>

CDesignViewModel::CDesignViewModel(IconIndexSource indices, IconSource icons, QObject* parent)
    : QAbstractTableModel(parent), m_iconIndexSource(std::move(indices)), m_iconSource(std::move(icons)) {}

// Header n belongs to the column whose id is at n. The column count follows the ids alone, so a
// shorter header list leaves the last columns without a text.
void CDesignViewModel::SetColumns(std::vector<int> ids, QStringList headers) {
    beginResetModel();
    m_columnIds = std::move(ids);
    m_headers = std::move(headers);
    endResetModel();
}

void CDesignViewModel::SetRows(std::vector<Row> rows) {
    beginResetModel();
    ++m_rowSetChanges;
    m_rows = std::move(rows);
    endResetModel();
}

void CDesignViewModel::AppendRow(const Row& row) {
    const int at = int(m_rows.size());
    beginInsertRows(QModelIndex(), at, at);
    m_rows.push_back(row);
    endInsertRows();
}

void CDesignViewModel::AppendRows(std::vector<Row> rows) {
    // Qt needs the last inserted row to be no smaller than the first, so an empty batch must not
    // reach beginInsertRows. With 10 rows listed and 3 to add, the range is 10 to 12.
    if (rows.empty())
        return;
    const int at = int(m_rows.size());
    beginInsertRows(QModelIndex(), at, at + int(rows.size()) - 1);
    m_rows.insert(m_rows.end(), rows.begin(), rows.end());
    endInsertRows();
}

void CDesignViewModel::RemoveRows(const std::vector<int>& rows) {
    // Runs of neighbouring rows, first and last row each.
    std::vector<std::pair<int, int>> runs;
    // Rows 2, 3, 4 and 7 become the runs (2, 4) and (7, 7). Only the latest run is looked at, so
    // this relies on ascending input without repeats.
    for (int row : rows) {
        if (row < 0 || row >= int(m_rows.size()))
            continue;
        if (!runs.empty() && runs.back().second + 1 == row)
            runs.back().second = row;
        else
            runs.emplace_back(row, row);
    }
    if (runs.empty())
        return;
    // Each removal costs the table a pass over its rows; past a few runs one new set of rows
    // costs less than a removal each.
    constexpr size_t kMostRuns = 8;
    if (runs.size() <= kMostRuns) {
        // Last run first: erasing it leaves the row numbers of the runs before it as they were.
        for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
            beginRemoveRows(QModelIndex(), run->first, run->second);
            ++m_rowSetChanges;
            m_rows.erase(m_rows.begin() + run->first, m_rows.begin() + run->second + 1);
            endRemoveRows();
        }
        return;
    }
    beginResetModel();
    ++m_rowSetChanges;
    std::vector<Row> kept;
    kept.reserve(m_rows.size());
    // The first old row not yet dealt with. A run (2, 4) at the start copies rows 0 and 1 and
    // moves this on to 5.
    size_t next = 0;
    for (const auto& [first, last] : runs) {
        kept.insert(kept.end(), m_rows.begin() + long(next), m_rows.begin() + first);
        next = size_t(last) + 1;
    }
    kept.insert(kept.end(), m_rows.begin() + long(next), m_rows.end());
    m_rows = std::move(kept);
    endResetModel();
}

// Emits no signal; a repaint takes RowChanged or RowsChanged as well.
void CDesignViewModel::SetIcon(int row, int icon) {
    if (row >= 0 && row < int(m_rows.size()))
        m_rows[size_t(row)].icon = icon;
}

void CDesignViewModel::ForgetIcons() {
    for (Row& row : m_rows)
        row.icon = kIconUnknown;
}

void CDesignViewModel::RowChanged(int row) {
    if (row >= 0 && row < int(m_rows.size()) && !m_columnIds.empty())
        emit dataChanged(index(row, 0), index(row, int(m_columnIds.size()) - 1));
}

void CDesignViewModel::RowsChanged(int first, int last) {
    // With 100 rows, a range of -5 to 200 becomes 0 to 99. With no rows, last becomes -1 and
    // nothing is emitted.
    first = std::max(first, 0);
    last = std::min(last, int(m_rows.size()) - 1);
    if (first <= last && !m_columnIds.empty())
        emit dataChanged(index(first, 0), index(last, int(m_columnIds.size()) - 1));
}

void CDesignViewModel::SortRows(int columnId, bool ascending) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Taken after the signal above, because views may create persistent indexes in answer to it.
    const QModelIndexList before = persistentIndexList();
    std::vector<int> order(m_rows.size());
    std::iota(order.begin(), order.end(), 0);
    if (DesignViewColumns::SortsByText(columnId)) {
        // Each row's text is worked out once, not at each of its many comparisons.
        std::vector<std::string> keys(m_rows.size());
        for (size_t i = 0; i < m_rows.size(); ++i)
            keys[i] = DesignViewColumns::SortText(columnId, *m_rows[i].entry);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const int c = FileEntryText::CompareNoCase(keys[size_t(a)], keys[size_t(b)]);
            // Descending turns the test round rather than negating it, so equal keys still count
            // as equal and the stable sort keeps their order.
            return ascending ? c < 0 : c > 0;
        });
    } else {
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return DesignViewColumns::CompareItems(*m_rows[size_t(a)].entry, *m_rows[size_t(b)].entry, columnId,
                                                   ascending) < 0;
        });
    }
    std::vector<Row> sorted;
    sorted.reserve(m_rows.size());
    // The inverse of order. If order is {2, 0, 1}, old row 2 moves to 0 and newRowOf is {1, 2, 0}.
    std::vector<int> newRowOf(m_rows.size());
    for (size_t i = 0; i < order.size(); ++i) {
        sorted.push_back(m_rows[size_t(order[i])]);
        newRowOf[size_t(order[i])] = int(i);
    }
    m_rows = std::move(sorted);
    // Selections and the current row follow their entries.
    QModelIndexList after;
    for (const QModelIndex& old : before)
        after.append(index(newRowOf[size_t(old.row())], old.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

CSetupFileData* CDesignViewModel::EntryAt(int row) const {
    return row >= 0 && row < int(m_rows.size()) ? m_rows[size_t(row)].entry : nullptr;
}

int CDesignViewModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CDesignViewModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columnIds.size());
}

QVariant CDesignViewModel::data(const QModelIndex& index, int role) const {
    const CSetupFileData* entry = EntryAt(index.row());
    if (!entry || index.column() >= int(m_columnIds.size()))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return ToQt(DesignViewColumns::CutCellText(
            DesignViewColumns::GetColumnText(m_columnIds[size_t(index.column())], *entry)));
    case Qt::ForegroundRole:
        return entry->Missing && m_missingColor.isValid() ? QVariant(m_missingColor) : QVariant();
    case Qt::DecorationRole: {
        if (index.column() != 0 || !m_iconSource)
            return {};
        Row& row = m_rows[size_t(index.row())];
        // A kept index is used again until something sets it back to kIconUnknown. Without an
        // index source the icon source is handed -1.
        if (row.icon == kIconUnknown && m_iconIndexSource)
            row.icon = m_iconIndexSource(*entry);
        return m_iconSource(row.icon);
    }
    default: return {};
    }
}

QVariant CDesignViewModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_headers.size())
        return m_headers[section];
    return {};
}
