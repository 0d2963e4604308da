/*
 * Makes the two file views and passes the window's column, filter, icon and add-file requests on
 * to them. The working dialogs are owned here and lent to the views.
 */
#include "files/ui/DesignFileViews.h"

#include "files/ui/ColumnsPropertyPage.h"
#include "files/ui/DesignView.h"
#include "files/ui/FileViewIcons.h"
#include "files/ui/FilterManagerPage.h"
#include "files/ui/WorkingDialogProgress.h"
#include "model/document/DesignDoc.h"

CDesignFileViews::CDesignFileViews() = default;

// Defined here, where the progress class is complete, as the owning pointers need.
CDesignFileViews::~CDesignFileViews() = default;

CFileListView* CDesignFileViews::CreateView(CDesignDoc& document, int listKind, QWidget* parent) {
    auto* view = new CDesignView(document, listKind, parent);
    m_progress.push_back(std::make_unique<CWorkingDialogProgress>(view));
    view->SetWorkingProgress(m_progress.back().get());
    if (listKind == 0 || listKind == 1)
        m_views[listKind] = view;
    return view;
}

void CDesignFileViews::EditColumns(CFileListView* archive, CFileListView* external, QWidget* parent) {
    // A view of another type becomes null, which RunColumnsSheet answers with a message.
    RunColumnsSheet(dynamic_cast<CDesignView*>(archive), dynamic_cast<CDesignView*>(external), parent);
}

bool CDesignFileViews::EditFilters(CDesignDoc& document, QWidget* parent) {
    return RunFiltersManager(document.m_Filters, parent);
}

QIcon CDesignFileViews::CommandIcon(int command) const {
    return FileCommandIcon(command);
}

CSetupFileData* CDesignFileViews::AddFile(int listKind, const std::string& path) {
    if (listKind != 0 && listKind != 1)
        return nullptr;
    // The pointer turns null by itself when the view is deleted.
    CDesignView* view = m_views[listKind];
    return view ? view->AddOneFile(path) : nullptr;
}
