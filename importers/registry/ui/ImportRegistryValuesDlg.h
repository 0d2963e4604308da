// The registry key picker of the Import Registry Values command: the registry store as a tree
// of keys, filled as the user opens them, and what to import from the chosen key. It only reads
// key names; the command walks the chosen key itself.
#pragma once

#include "platform/qt/Dialog.h"

#include <string>

class CWorkingDialogCancel;
class QButtonGroup;
class QCheckBox;
class QTreeWidget;
class QTreeWidgetItem;

class CImportRegistryValuesDlg : public CDialog {
    Q_OBJECT
public:
    static constexpr const char* kHelpTopic = "IMPORT_REGISTRY_VALUES";
    enum { kSubkeysOnly = 0, kValuesOnly = 1, kSubkeysAndValues = 2 };

    explicit CImportRegistryValuesDlg(QWidget* parent = nullptr);
    ~CImportRegistryValuesDlg() override;

    // Outputs after OK: the root (0 HKEY_CLASSES_ROOT ... 4 HKEY_USERS) and the path below it.
    std::string m_strKeyPath;
    int m_nRootIndex = 0;
    // Set by the caller before the dialog runs; read back after OK.
    int m_nWhatToImport = 0;
    int m_bRecurse = 0;

    QTreeWidget* Tree() const { return m_tree; }
    // The item's path from its root, joined with backslashes.
    static std::string ItemPath(const QTreeWidgetItem* item);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FillRoots();
    void AddFirstChild(QTreeWidgetItem* item);
    void FillChildren(QTreeWidgetItem* item);
    void OnItemExpanded(QTreeWidgetItem* item);
    void OnSelectionChanged();
    void ShowWorking();
    void HideWorking();
    bool Cancelled();

    QTreeWidget* m_tree;
    QButtonGroup* m_what;
    QCheckBox* m_recurse;
    CWorkingDialogCancel* m_working = nullptr;
    bool m_cancelled = false;
};
