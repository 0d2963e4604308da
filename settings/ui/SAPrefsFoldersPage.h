// The Folders page: where temporary build files, output, the preferences file and projects go,
// and further folders of screen themes (an editable list).
#pragma once

#include "settings/ui/SAPrefsDialog.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QToolButton;

class CSAPrefsFoldersPage : public CSAPrefsSubDlg {
    Q_OBJECT
public:
    explicit CSAPrefsFoldersPage(QWidget* parent = nullptr);

    std::string TempFilesFolder;
    std::string OutputFolder;
    std::string PreferencesXMLLocation;
    std::string ProjectsFolder;
    // ";"-separated.
    std::string AdditionalThemesFolder;

    bool OnInitDialog() override;
    // The theme folders: the list's non-empty items, trimmed, joined by ";".
    void OnOK() override;

    QLineEdit* m_edits[4];
    QToolButton* m_browse[4];
    QListWidget* m_themeFolders;
    // Says, while the temporary files folder (the system's when the field is empty) is one the
    // build and the preview refuse, which folder and why; hidden otherwise.
    QLabel* m_tempFolderWarning;

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    void Browse(int which);
    std::string* Member(int which);
    void ShowTempFolderFault();
};
