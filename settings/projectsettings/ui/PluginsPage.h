// The Action Plug-ins page of the Resources sheet: the installed plug-ins the project builds
// into its setup, each with the build configurations it belongs to. Entries are added from
// the installed plug-ins (each at most once), removed and given configurations in the
// project's list itself; the sheet's handler restores the list from its copy on Cancel.
#pragma once

#include "settings/projectsettings/ui/ResourceListPage.h"
#include "shell/ui/ManagerListCtrl.h"

#include <functional>
#include <string>
#include <vector>

class CActionPluginInfo;
class CActionPluginManager;
class CBuildConfigCheckTreeCtrl;
class CBuildConfigManager;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class CPluginsListCtrl : public CManagerListCtrl {
    Q_OBJECT
public:
    explicit CPluginsListCtrl(QWidget* parent = nullptr);
    std::string GetColumnText(CObject* record, int column, const std::string& caption) const override;

signals:
    void selectionChanged();
    void rowActivated();

protected:
    void OnSelectionChanged() override { emit selectionChanged(); }
    void OnItemDoubleClick(int, CObject*) override { emit rowActivated(); }
};

// Ticks the build configurations of one plug-in.
class CPluginBuildConfigsDlg : public CDialog {
    Q_OBJECT
public:
    CPluginBuildConfigsDlg(const CBuildConfigManager* configs, QWidget* parent = nullptr);

    std::vector<std::string> m_BuildConfigs;
    CBuildConfigCheckTreeCtrl* ConfigTree() const { return m_tree; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    const CBuildConfigManager* m_configs;
    CBuildConfigCheckTreeCtrl* m_tree;
};

// Opens the maker's page of further plug-ins (its address is the profile value
// "Links"/"MorePlugins"); false, said to the user with the address, when no browser took it.
bool OpenMorePluginsPage();

// What an installed plug-in says about itself, with its help.
class CPluginAboutDlg : public CDialog {
    Q_OBJECT
public:
    explicit CPluginAboutDlg(QWidget* parent = nullptr);

    std::string m_strInformation;
    std::string m_strAuthor;
    const CActionPluginInfo* m_pPlugin = nullptr;
    // Shows the plug-in's own help; tests give their own.
    std::function<bool(const CActionPluginInfo&)> m_showHelp;

    QLabel* InformationText() const { return m_info; }
    QPlainTextEdit* AuthorText() const { return m_author; }
    void OnPluginHelp();

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    QLabel* m_info;
    QPlainTextEdit* m_author;
};

class CPluginsPage : public CResourceListPage {
    Q_OBJECT
public:
    CPluginsPage(CObjectList<CActionPluginInfo>& plugins, const CActionPluginManager& installed,
                 const CBuildConfigManager* configs, QWidget* parent = nullptr);

    // Asks which installed plug-in to add; null for Cancel. Tests give their own.
    std::function<const CActionPluginInfo*()> m_choosePlugin;
    // Runs the configurations dialog and the About dialog; tests may answer them.
    std::function<int(CPluginBuildConfigsDlg&)> m_runConfigs;
    std::function<int(CPluginAboutDlg&)> m_runAbout;

    CPluginsListCtrl* List() const { return m_list; }
    QPushButton* AddButton() const { return m_add; }
    QPushButton* RemoveButton() const { return m_remove; }
    QPushButton* ConfigsButton() const { return m_configsButton; }
    QPushButton* AboutButton() const { return m_about; }
    void OnAdd();
    void OnRemove();
    void OnBuildConfigs();
    void OnAbout();
    void ShowHelp() override;

    bool OnInitDialog() override;

protected:
    void UpdateButtons() override;

private:
    CObjectList<CActionPluginInfo>& m_plugins;
    const CActionPluginManager& m_installed;
    const CBuildConfigManager* m_configs;
    CPluginsListCtrl* m_list;
    QPushButton* m_add;
    QPushButton* m_remove;
    QPushButton* m_configsButton;
    QPushButton* m_about;
    QPushButton* m_more;
};
