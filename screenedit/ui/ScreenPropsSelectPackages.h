// The type page of a Select Packages screen: its instructions and space text, whether total size
// and package descriptions show, and the package tree the installer offers: categories (with a
// name, a description and their first states) holding the project's packages and further
// categories. A list beside the tree offers the project's packages, all or only those the tree
// does not hold yet. The tree reaches the screen whenever the page is stored.
#pragma once

#include "screenedit/ui/ScreenTypePage.h"

#include <functional>
#include <map>

class CVRKPackage;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

// Runs the package properties dialog on a package with its ID locked; true for OK. The program
// installs the project's package dialog; without one, Edit on a package opens nothing.
using PackageDialogRunner = std::function<bool(QWidget* parent, CVRKPackage& package)>;
PackageDialogRunner SetPackageDialogRunner(PackageDialogRunner runner);
// The runner installed; empty when none is.
const PackageDialogRunner& GetPackageDialogRunner();

class CScreenPropsSelectPackages : public CScreenTypePage {
    Q_OBJECT
public:
    // The tree's commands, by their buttons' dialog ids.
    enum ECommand : int {
        kAddCategory = 1328,
        kRemove = 1329,
        kEdit = 1331,
        kMoveUp = 1334,
        kMoveDown = 1335,
        kMoveLeft = 1336,
        kMoveRight = 1337,
        kAddPackages = 1338,
        kRemovePackage = 1339,
    };

    CScreenPropsSelectPackages();
    ~CScreenPropsSelectPackages() override;

    QTreeWidget* Tree() const { return m_tree; }
    QListWidget* PackageList() const { return m_list; }
    QPushButton* Button(int command) const;
    QCheckBox* TotalSizeBox() const { return m_totalSize; }
    QRadioButton* FilterButton(int filter) const { return m_filter[filter]; }

    bool IsCommandEnabled(int command) const;
    void OnCommand(int command);

    bool OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange& dx) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ExchangeTree(bool save);
    void FillTree();
    void RefreshLabels();
    void FillPackageList();
    void UpdateButtons();
    void SelectItem(QTreeWidgetItem* item);
    void DeleteItem(QTreeWidgetItem* item);
    // Where new entries go: the selected category, the parent of a selected package.
    QTreeWidgetItem* TargetCategory(bool firstTopLevel) const;
    void RestoreLanguages();
    void AddCategory();
    void Edit();
    void Remove();
    void Move(int command);
    void AddPackages();
    void RemovePackage();

    QTreeWidget* m_tree;
    QListWidget* m_list;
    QCheckBox* m_totalSize;
    QRadioButton* m_filter[2];
    std::map<int, QPushButton*> m_buttons;
};
