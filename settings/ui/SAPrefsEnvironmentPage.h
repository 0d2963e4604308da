// The Environment page: the colour of missing files in the file lists and the looks of the
// main window, its docking panes and task pane. Each list's member is the index of its item;
// the main window maps the indexes to the looks it can apply.
#pragma once

#include "platform/SystemColors.h"
#include "settings/ui/SAPrefsDialog.h"

class QComboBox;
class QPushButton;

class CSAPrefsEnvironmentPage : public CSAPrefsSubDlg {
    Q_OBJECT
public:
    explicit CSAPrefsEnvironmentPage(QWidget* parent = nullptr);

    COLORREF MissingFile = 0;
    int GUIPaintTheme = -1;
    int DockingPaneTheme = -1;
    int TaskPanelTheme = -1;
    int TaskPanelAnimation = -1;

    QPushButton* m_missingFile;
    QComboBox* m_gui;
    QComboBox* m_docking;
    QComboBox* m_taskPanel;
    QComboBox* m_animation;

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    void ShowMissingFileColor();
};
