// What the program gives the main window to make its two file views: CDesignView tabs with
// their working dialogs, the Columns sheet and the Filters Manager.
#pragma once

#include "shell/ui/FileListView.h"

#include <QPointer>

#include <memory>
#include <string>
#include <vector>

class CDesignView;
class CSetupFileData;
class CWorkingDialogProgress;

class CDesignFileViews : public CFileViewProvider {
public:
    CDesignFileViews();
    ~CDesignFileViews() override;

    CFileListView* CreateView(CDesignDoc& document, int listKind, QWidget* parent) override;
    void EditColumns(CFileListView* archive, CFileListView* external, QWidget* parent) override;
    bool EditFilters(CDesignDoc& document, QWidget* parent) override;
    QIcon CommandIcon(int command) const override;

    // Adds a file to the archive (0) or external (1) list through the view that shows it; none
    // when that view is gone, or the file is listed already or cannot be read.
    CSetupFileData* AddFile(int listKind, const std::string& path);

private:
    std::vector<std::unique_ptr<CWorkingDialogProgress>> m_progress;
    QPointer<CDesignView> m_views[2];
};
