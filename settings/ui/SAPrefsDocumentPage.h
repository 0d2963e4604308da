// The Document page: auto-save (on or off, every so many minutes, keeping so many copies),
// undo levels and how a new project starts (with the project wizard or empty).
#pragma once

#include "settings/ui/SAPrefsDialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

class CSAPrefsDocumentPage : public CSAPrefsSubDlg {
    Q_OBJECT
public:
    explicit CSAPrefsDocumentPage(QWidget* parent = nullptr);

    int AutoSaveInterval = 0;
    int AutoSavePurgeLevel = 0;
    int AutoSaveEnabled = 0;
    int UndoRedoLevels = 0;
    // 0 the project wizard, 1 an empty project.
    int m_nNewProject = -1;

    bool OnInitDialog() override;
    // The auto-save controls follow the auto-save box.
    void EnableAutoSaveControls();

    QCheckBox* m_autoSave;
    QLineEdit* m_interval;
    QLineEdit* m_purgeLevel;
    QLineEdit* m_undoLevels;
    QRadioButton* m_newProject[2];

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    std::vector<QWidget*> m_autoSaveControls;
};
