/*
 * Builds the two tabs and sits between the frame and the views in them. Updates go to both views,
 * while selection figures and item count are read from the active one. A new selection in either
 * view and a change of tab both come out as SelectionChanged, after which a listener asks for the
 * figures again.
 */
#include "shell/ui/MainTabbedView.h"

#include "shell/ui/FileListView.h"

CMainTabbedView::CMainTabbedView(CDesignDoc& document, CFileViewProvider* provider, QWidget* parent)
    : QTabWidget(parent) {
    const char* const labels[2] = {"Archive", "External"};
    // The kind indexes labels and m_views and is also the tab index, so the pages must be added in
    // this order.
    for (int kind : {archiveFiles, externalFiles}) {
        QWidget* page = nullptr;
        if (provider) {
            m_views[kind] = provider->CreateView(document, kind, this);
            connect(m_views[kind], &CFileListView::selectionChanged, this, &CMainTabbedView::SelectionChanged);
            page = m_views[kind];
        } else {
            page = new QWidget;
        }
        page->setObjectName(labels[kind]);
        addTab(page, tr(labels[kind]));
    }
    // Connected after the pages are in, because the first addTab already makes tab 0 current and
    // would emit.
    connect(this, &QTabWidget::currentChanged, this, &CMainTabbedView::SelectionChanged);
    setCurrentIndex(archiveFiles);
}

void CMainTabbedView::InitialUpdate() {
    for (CFileListView* view : m_views)
        if (view)
            view->OnInitialUpdate();
    emit SelectionChanged();
}

void CMainTabbedView::UpdateAllViews(int hint) {
    for (CFileListView* view : m_views)
        if (view)
            view->OnUpdate(hint);
    emit SelectionChanged();
}

CMainTabbedView::SelectionStats CMainTabbedView::GetSelectionStats() const {
    SelectionStats stats;
    if (const CFileListView* view = ActiveView())
        view->GetSelectionStats(stats.count, stats.size);
    return stats;
}

int CMainTabbedView::GetItemCount() const {
    const CFileListView* view = ActiveView();
    return view ? view->GetItemCount() : 0;
}
