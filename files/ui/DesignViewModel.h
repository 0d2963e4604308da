// The rows of a file view: the entries in row order, each cell's text worked out when the
// view asks for it, so that no text is held per row. A row's icon, too, is worked out the first
// time the row is shown: filling or refreshing a list of many files touches no icon.
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QIcon>

#include <functional>
#include <vector>

class CSetupFileData;

class CDesignViewModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Row {
        CSetupFileData* entry = nullptr;
        int icon = kIconUnknown;
    };
    static constexpr int kIconUnknown = -1;

    // The icon index of an entry, and the icon of an index.
    using IconIndexSource = std::function<int(const CSetupFileData&)>;
    using IconSource = std::function<QIcon(int)>;
    CDesignViewModel(IconIndexSource indices, IconSource icons, QObject* parent = nullptr);

    // The column set's numbers of the shown columns, in header order, with their header texts.
    void SetColumns(std::vector<int> ids, QStringList headers);
    void SetMissingColor(const QColor& color) { m_missingColor = color; }

    // Replaces every row at once.
    void SetRows(std::vector<Row> rows);
    void AppendRow(const Row& row);
    // Appends many rows with one insertion.
    void AppendRows(std::vector<Row> rows);
    // Removes the rows (ascending, each once): a few runs of neighbouring rows one removal a
    // run, a scattered many at once by replacing every row, so that the view's bookkeeping is
    // done a few times and not once a row.
    void RemoveRows(const std::vector<int>& rows);
    void SetIcon(int row, int icon);
    // Every row's icon is worked out again when it is next shown.
    void ForgetIcons();
    // Tells the view that a row's values changed.
    void RowChanged(int row);
    // One signal for the rows from first to last, however many there are.
    void RowsChanged(int first, int last);
    // Orders the rows by a column of the column set; rows that compare equal keep their order.
    void SortRows(int columnId, bool ascending);

    // Counts the times rows were removed or all replaced: while it stays the same, every entry
    // seen in a row earlier is still listed (and alive).
    unsigned RowSetChanges() const { return m_rowSetChanges; }
    CSetupFileData* EntryAt(int row) const;
    const std::vector<Row>& GetRows() const { return m_rows; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    IconIndexSource m_iconIndexSource;
    IconSource m_iconSource;
    // Mutable: a row's icon index is kept once the view first asks for it.
    mutable std::vector<Row> m_rows;
    std::vector<int> m_columnIds;
    QStringList m_headers;
    QColor m_missingColor;
    unsigned m_rowSetChanges = 0;
};
