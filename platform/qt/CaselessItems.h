// Items of sorted lists and trees that sort as a Windows list box or tree does: alphabetically
// without regard to letter case ("batfile" before "Directory").
#pragma once

#include <QListWidgetItem>
#include <QTreeWidget>
#include <QTreeWidgetItem>

class CCaselessListItem : public QListWidgetItem {
public:
    using QListWidgetItem::QListWidgetItem;
    bool operator<(const QListWidgetItem& other) const override {
        return text().compare(other.text(), Qt::CaseInsensitive) < 0;
    }
};

class CCaselessTreeItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        return text(column).compare(other.text(column), Qt::CaseInsensitive) < 0;
    }
};
