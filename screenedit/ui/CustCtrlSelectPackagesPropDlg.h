// The property dialog of a package tree control on a custom screen: the designer builds the
// tree the setup's user picks packages from. Categories are made here (their name and
// description are texts of the screen, one pair per category number), packages come from the
// project's package list, and items move up, down, in and out.
//
// Category texts go into the screen's message tables while the dialog runs (a caller that must
// undo them on Cancel keeps a snapshot of the screen); the tree and the control's category
// numbers are stored only on OK.
#pragma once

#include "platform/qt/Dialog.h"

#include <cstdint>
#include <string>
#include <vector>

class CLanguageSelectorComboBox;
class CPackageTreeData;
class CQNTreeNode;
class CVRKCtrlSelectPackageTree;
class CVRKPackage;
class CVRKScreenBase;
class QKeyEvent;
class QListWidget;
class QRadioButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
template <class T>
class CObjectList;

class CCustCtrlSelectPackagesPropDlg : public CDialog {
    Q_OBJECT
public:
    enum EButton : int {
        kAddCategory,
        kRemoveItem,
        kEditItem,
        kMoveUp,
        kMoveDown,
        kMoveLeft,
        kMoveRight,
        kAddPackages,
        kRemovePackage,
        kButtonCount,
    };

    // PACKAGES (may be null) is the project's package list; nothing is owned.
    CCustCtrlSelectPackagesPropDlg(CVRKCtrlSelectPackageTree& control, CVRKScreenBase* screen,
                                   const CObjectList<CVRKPackage>* packages, QWidget* parent = nullptr);
    ~CCustCtrlSelectPackagesPropDlg() override;

    // 0 lists every package of the project, 1 only those not in the tree yet.
    int m_nShowAll = 0;

    QTreeWidget* Tree() const { return m_tree; }
    QListWidget* PackageList() const { return m_list; }
    QToolButton* Button(EButton button) const { return m_buttons[button]; }
    QRadioButton* ShowAllButton() const { return m_showAll; }
    QRadioButton* ShowNotInTreeButton() const { return m_showNotInTree; }
    CLanguageSelectorComboBox* LanguagePicker() const { return m_language; }
    const std::vector<int32_t>& CategoryIDs() const { return m_ids; }
    // The record an item of the tree carries; null for none.
    static CPackageTreeData* RecordOf(QTreeWidgetItem* item);
    void ShowHelp();

    void AddCategory();
    void RemoveSelectedItem();
    void EditSelectedItem();
    void MoveItemUp();
    void MoveItemDown();
    void MoveItemLeft();
    void MoveItemRight();
    void AddSelectedPackages();
    void RemoveSelectedPackage();
    void UpdateButtons();

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The tree's own keys: Insert adds a category, Delete removes, Ctrl+P edits, Alt+Up and
    // Alt+Down move, Ctrl+U clears the selection. False for any other key.
    bool OnTreeKey(const QKeyEvent& key);
    void LoadTree();
    void FillPackageList();
    void AddTreeNodes(QTreeWidgetItem* parent, const CQNTreeNode* node);
    // Fills NODE from ITEM, its children below and its following siblings along the chain.
    void BuildTreeNodes(CQNTreeNode* node, QTreeWidgetItem* item) const;
    // Forgets the category numbers the item and everything below it use (with their texts when
    // asked), then deletes the item with its records.
    void DeleteTreeItem(QTreeWidgetItem* item, bool removeTexts);
    void RefreshCategoryTexts();
    bool IsPackageInTree(const std::string& id) const;
    CVRKPackage* FindProjectPackage(const std::string& id) const;
    QTreeWidgetItem* SelectedItem() const;
    // A new item at INDEX under PARENT (the top level for null).
    QTreeWidgetItem* InsertItem(QTreeWidgetItem* parent, int index, const std::string& label, bool category);
    // Takes the item to INDEX under NEWPARENT and selects it; what is below it goes along.
    void MoveTo(QTreeWidgetItem* item, QTreeWidgetItem* newParent, int index);
    void FocusAndSelect(QTreeWidgetItem* item);
    void DestroyItem(QTreeWidgetItem* item);
    // The category's name in the screen's selected language.
    std::string CategoryLabel(int number) const;
    // After an inner dialog: the picker and the screen's tables go back to the project's
    // editing language.
    void SelectEditingLanguage();
    void SelectPickerLanguage();

    CVRKCtrlSelectPackageTree& m_control;
    CVRKScreenBase* m_pScreen;
    const CObjectList<CVRKPackage>* m_pPackages;
    std::vector<int32_t> m_ids;

    QTreeWidget* m_tree;
    QListWidget* m_list;
    QToolButton* m_buttons[kButtonCount] = {};
    QRadioButton* m_showAll;
    QRadioButton* m_showNotInTree;
    CLanguageSelectorComboBox* m_language;
};
