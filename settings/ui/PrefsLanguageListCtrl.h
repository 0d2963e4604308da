// The list of the preferences' Languages page: one row per language that new projects start
// with, its name and "TRUE" beside the default.
#pragma once

#include "shell/ui/ManagerListCtrl.h"

class CPrefsLanguageListCtrl : public CManagerListCtrl {
    Q_OBJECT
public:
    explicit CPrefsLanguageListCtrl(QWidget* parent = nullptr);
    std::string GetColumnText(CObject* record, int column, const std::string& caption) const override;

signals:
    // After clicks, double clicks and keys: the selection may have changed.
    void selectionChanged();

protected:
    void OnSelectionChanged() override { emit selectionChanged(); }
};
