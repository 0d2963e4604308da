// The list of the project's global script include files: one row per file with its path and
// build configurations. Paths are compared without regard to letter case.
#pragma once

#include "shell/ui/ManagerListCtrl.h"

#include <string>

class CScriptFilesListCtrl : public CManagerListCtrl {
    Q_OBJECT
public:
    explicit CScriptFilesListCtrl(QWidget* parent = nullptr);

    // "Filename" gives the path, "Build Configurations" the configuration names joined by ",".
    std::string GetColumnText(CObject* record, int column, const std::string& caption) const override;
    // The first row from START that holds the record, or -1.
    int FindItemByData(const CObject* record, int start = 0) const;
    // The first row from START whose path equals NAME ignoring case, or -1.
    int FindItemByFileName(const std::string& name, int start = 0) const;
    // How many rows from START have that path, ignoring case.
    int CountItemsByFileName(const std::string& name, int start = 0) const;

signals:
    // After each click or key in the list.
    void selectionChanged();
    // A double click on the one selected row.
    void rowActivated(int row, CObject* record);

protected:
    void OnSelectionChanged() override { emit selectionChanged(); }
    void OnItemDoubleClick(int row, CObject* record) override { emit rowActivated(row, record); }
};
