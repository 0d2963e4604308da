// Lets the user pick one of the installed action plug-ins to add to the project; the chosen
// plug-in's author information is shown below the list.
#pragma once

#include "platform/qt/Dialog.h"

class CActionPluginInfo;
class CActionPluginManager;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;

class CAddActionPluginDlg : public CDialog {
    Q_OBJECT
public:
    explicit CAddActionPluginDlg(const CActionPluginManager& plugins, QWidget* parent = nullptr);

    // The chosen plug-in after OK; null before.
    const CActionPluginInfo* m_pSelected = nullptr;

    QListWidget* PluginList() const { return m_list; }
    QPlainTextEdit* InfoText() const { return m_info; }
    QPushButton* HelpButton() const { return m_help; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnSelectionChanged();
    const CActionPluginInfo* SelectedPlugin() const;

    const CActionPluginManager& m_plugins;
    QListWidget* m_list;
    QPlainTextEdit* m_info;
    QPushButton* m_help;
};
