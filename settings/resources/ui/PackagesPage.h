// The page of the Packages sheet: the project's packages in a tree, optionally with their
// files; add, edit, remove, duplicate, cut, copy and paste packages (as "VRK7_CB_PACKAGES" XML
// text), undo and redo, and export or import one language's package texts. The page edits the
// project's package list in place; files keep their package assignments in a working copy
// that the sheet's handler writes into the files after OK. Renames, removals, duplicates and
// pastes carry the assignments along, and each undo step restores both together.
#pragma once

#include "platform/qt/PropertySheet.h"

#include <functional>
#include <memory>
#include <string>

class CCommandMap;
class CDesignDoc;
class CFilePackageMapManager;
class CPackagePropertiesDlg;
class CPackageTreeCtrl;
class CVRKPackage;
class QCheckBox;
class QMenu;
class QPushButton;
class QTreeWidgetItem;

class CPackagesPage : public CPropertyPage {
    Q_OBJECT
public:
    enum Command : int {
        kAdd = 33060,
        kRemove = 33061,
        kProperties = 33064,
        kDuplicate = 33067,
        kCut = 33055,
        kCopy = 33056,
        kPaste = 33057,
        kUndo = 32906,
        kRedo = 32907,
        kExportLanguage = 33081,
        kImportLanguage = 33066,
        // One export command per language of the selected package, in table order.
        kExportFirst = 8800,
        kExportLast = 9000,
    };

    explicit CPackagesPage(CDesignDoc* document = nullptr);
    ~CPackagesPage() override;

    bool m_bShowFiles = false;
    bool m_bShowInfoTips = false;
    // Whether edits carry the files' assignments (the working copy) along.
    bool m_bFileAssignMode = false;
    CFilePackageMapManager& GetFileMap() { return *m_FileMap; }

    // Asks for the file an export goes to (title, folder, proposed name); empty for Cancel.
    std::function<std::string(const std::string&, const std::string&, const std::string&)> m_chooseExportFile;
    // Asks for the file to import; empty for Cancel.
    std::function<std::string()> m_chooseImportFile;
    // Runs the properties dialog; tests may answer it themselves.
    std::function<int(CPackagePropertiesDlg&)> m_runProperties;

    CPackageTreeCtrl* Tree() const { return m_tree; }
    CCommandMap& Commands() const { return *m_commands; }
    QCheckBox* ShowFilesCheck() const { return m_showFiles; }
    QCheckBox* ShowTipsCheck() const { return m_showTips; }
    QPushButton* Button(int command) const;
    // Fills a menu with the Advanced commands as they stand for the selection.
    void FillAdvancedMenu(QMenu& menu);

    void ShowHelp() override;
    bool OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange& dx) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RegisterCommands();
    void UpdateButtons();
    void OnShowFiles();
    void OnShowTips();
    void OnContextMenu(const QPoint& point);
    CVRKPackage* SelectedPackage() const;
    // The first free ID of NAME's series among the tree's packages, ignoring letter case.
    std::string FreeID(const std::string& name, const std::string& prefix, const std::string& suffix, int width) const;
    void SelectDefaultLanguage(CVRKPackage& package) const;
    void Snapshot();

    void OnAdd();
    void OnProperties();
    void OnRemove();
    void OnDuplicate();
    void OnCopy();
    void OnCut();
    void OnPaste();
    void OnUndo();
    void OnRedo();
    void OnExportLanguage(int index);
    void OnImportLanguage();

    CDesignDoc* m_document;
    std::unique_ptr<CFilePackageMapManager> m_FileMap;
    CCommandMap* m_commands;
    QCheckBox* m_showFiles;
    QCheckBox* m_showTips;
    CPackageTreeCtrl* m_tree;
    QPushButton* m_add;
    QPushButton* m_remove;
    QPushButton* m_edit;
    QPushButton* m_duplicate;
    QPushButton* m_advanced;
};
