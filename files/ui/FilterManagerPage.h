// The Filters Manager: a list of every file filter with Add, Remove and Properties, changing
// the filter list in place; the sheet around it saves the list first and reloads it on Cancel,
// so Cancel undoes every change.
#pragma once

#include "platform/qt/PropertySheet.h"
#include "shell/ui/ManagerListCtrl.h"

class CVRKFilterManager;
class QPushButton;

// Rows of filters: name, property, rule and criteria.
class CFiltersListCtrl : public CManagerListCtrl {
    Q_OBJECT
public:
    explicit CFiltersListCtrl(QWidget* parent = nullptr);
    std::string GetColumnText(CObject* record, int column, const std::string& caption) const override;

signals:
    void selectionChanged();
    void rowDoubleClicked();

protected:
    void OnSelectionChanged() override { emit selectionChanged(); }
    void OnItemDoubleClick(int, CObject*) override { emit rowDoubleClicked(); }
};

class CFilterManagerPage : public CPropertyPage {
    Q_OBJECT
public:
    explicit CFilterManagerPage(CVRKFilterManager& filters, QWidget* parent = nullptr);

    void OnAdd();
    void OnRemove();
    void OnProperties();

    CFiltersListCtrl* List() const { return m_list; }
    QPushButton* AddButton() const { return m_add; }
    QPushButton* RemoveButton() const { return m_remove; }
    QPushButton* PropertiesButton() const { return m_properties; }

protected:
    bool OnInitDialog() override;

private:
    void UpdateButtons();

    CVRKFilterManager& m_filters;
    CFiltersListCtrl* m_list;
    QPushButton* m_add;
    QPushButton* m_remove;
    QPushButton* m_properties;
};

// Runs the Filters Manager sheet over the filters: saved before it opens and on OK, reloaded
// from their file on Cancel. True for OK (the caller refills the toolbar's combo box).
bool RunFiltersManager(CVRKFilterManager& filters, QWidget* parent = nullptr);
