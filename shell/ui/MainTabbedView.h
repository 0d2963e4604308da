// The main window's client: two tabs, the project's archive files (tab 0, active at the start)
// and its external files (tab 1). Each tab is a plain list of the document's files by name and
// size: the full file view (columns, adding, editing, drag and drop) replaces it when it is
// built; the tabs, their order and the selection statistics stay.
#pragma once

#include <QTabWidget>

class CDesignDoc;
class QTreeWidget;

class CMainTabbedView : public QTabWidget {
    Q_OBJECT
public:
    enum ListKind : int { archiveFiles = 0, externalFiles = 1 };

    CMainTabbedView(CDesignDoc& document, QWidget* parent = nullptr);

    struct SelectionStats {
        double count = 0;
        double size = 0;
    };
    // The selected files of the active tab and their total size.
    SelectionStats GetSelectionStats() const;
    // The number of files that the active tab lists.
    int GetItemCount() const;
    // Lists the document's files again.
    void Refill();

    QTreeWidget* List(int kind) const { return m_lists[kind]; }

signals:
    void SelectionChanged();

private:
    CDesignDoc& m_doc;
    QTreeWidget* m_lists[2];
};
