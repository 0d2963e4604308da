// The report-style list control over a Qt tree view: rows carry object pointers, the texts of
// every column come from GetItemText when a row is shown, selected and focused map onto the
// view's selection and current row.
#pragma once

#include "platform/ListCtrl.h"

#include <QIcon>
#include <QTreeView>
#include <string>
#include <vector>

class CQtListModel;

class CQtListCtrl : public QTreeView, public CListCtrl {
    Q_OBJECT
public:
    explicit CQtListCtrl(QWidget* parent = nullptr);

    // Adds a column at the index (clamped to the end); returns its index.
    int InsertColumn(int index, const std::string& heading, int width = 100);
    std::string GetColumnHeading(int column) const;
    // Width of a column in pixels (0 for a column that does not exist); setting it does
    // nothing for one that does not.
    int GetColumnWidth(int column) const;
    void SetColumnWidth(int column, int width);

    // Pictures that rows may show before their first column, by index.
    void SetImageList(std::vector<QIcon> images);
    // Inserts a row that shows the picture of the index (-1 or out of range: none).
    int InsertItem(int index, CObject* data, int image);
    int GetItemImage(int index) const;

    int GetItemCount() const override;
    int GetColumnCount() const override;
    int InsertItem(int index, CObject* data) override;
    bool DeleteItem(int index) override;
    void DeleteAllItems() override;
    CObject* GetItemData(int index) const override;
    void SetItemData(int index, CObject* data) override;
    unsigned GetItemState(int index, unsigned mask) const override;
    void SetItemState(int index, unsigned state, unsigned mask) override;
    void SetRedraw(bool redraw) override;
    void RedrawItems(int first, int last) override;
    void EnsureVisible(int index) override;

    // The text the view shows for the row's object in the column.
    std::string GetShownText(int row, int column) const;

signals:
    // The selected rows changed.
    void selectionChangedSignal();

protected:
    // The text of one cell: by default the owner's text for the row's object.
    virtual std::string GetCellText(int row, int column) const;
    // The owner's text of one cell; empty unless a derived control supplies it.
    virtual std::string GetItemText(CObject* data, int column) const;

private:
    friend class CQtListModel;
    CQtListModel* m_model;
    std::vector<QIcon> m_images;
};
