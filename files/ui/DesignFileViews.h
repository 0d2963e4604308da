// What the program gives the main window to make its two file views: CDesignView tabs with
// their working dialogs, the Columns sheet and the Filters Manager.
#pragma once

#include "shell/ui/FileListView.h"

#include <memory>
#include <vector>

class CWorkingDialogProgress;

class CDesignFileViews : public CFileViewProvider {
public:
    CDesignFileViews();
    ~CDesignFileViews() override;

    CFileListView* CreateView(CDesignDoc& document, int listKind, QWidget* parent) override;
    void EditColumns(CFileListView* archive, CFileListView* external, QWidget* parent) override;
    bool EditFilters(CDesignDoc& document, QWidget* parent) override;
    QIcon CommandIcon(int command) const override;

private:
    std::vector<std::unique_ptr<CWorkingDialogProgress>> m_progress;
};
