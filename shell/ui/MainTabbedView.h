// The main window's client: two tabs, the project's archive files (tab 0, active at the start)
// and its external files (tab 1), each a file view that the program's provider makes. Without
// a provider (the frame's own tests) the tabs are empty pages.
#pragma once

#include <QTabWidget>

class CDesignDoc;
class CFileListView;
class CFileViewProvider;

class CMainTabbedView : public QTabWidget {
    Q_OBJECT
public:
    enum ListKind : int { archiveFiles = 0, externalFiles = 1 };

    CMainTabbedView(CDesignDoc& document, CFileViewProvider* provider, QWidget* parent = nullptr);

    struct SelectionStats {
        double count = 0;
        double size = 0;
    };
    // The selected files of the active tab and their total size.
    SelectionStats GetSelectionStats() const;
    // The number of files that the active tab lists.
    int GetItemCount() const;
    // The first update of both views.
    void InitialUpdate();
    // Updates both views with the hint (0 re-reads the files).
    void UpdateAllViews(int hint);

    // The view of a tab, or the active one; none without a provider.
    CFileListView* View(int kind) const { return m_views[kind]; }
    CFileListView* ActiveView() const { return m_views[currentIndex() == externalFiles ? 1 : 0]; }

signals:
    void SelectionChanged();

private:
    CFileListView* m_views[2] = {nullptr, nullptr};
};
