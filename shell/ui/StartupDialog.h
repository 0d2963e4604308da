// The start-up dialog: create a new project (with or without the project wizard) or open an
// existing one, from the recent-file list or through a file dialog. Each choice has a picture
// button beside it, its pictures read from the Data folder's "startup_images.zip"; a picture
// that cannot be read is said once and the pictures stay hidden. It reopens with the size and
// place it was closed with.
#pragma once

#include "platform/qt/Dialog.h"

#include <string>

class CQNISImageButton;
class QCheckBox;
class QListWidget;
class QPushButton;
class QRadioButton;

class CStartupDialog : public CDialog {
    Q_OBJECT
public:
    enum Option : int { newProject = 0, openProject = 1 };

    CStartupDialog(int option, int showWizard, QWidget* parent = nullptr);

    int GetOption() const { return m_nOption; }
    int GetShowWizard() const { return m_bShowWizard; }
    std::string GetChosenFile() const { return m_strChosenFile; }

    QRadioButton* NewButton() const { return m_new; }
    QRadioButton* OpenButton() const { return m_open; }
    QCheckBox* WizardCheck() const { return m_wizard; }
    QListWidget* RecentList() const { return m_list; }
    QPushButton* BrowseButton() const { return m_browse; }
    QPushButton* HelpButton() const { return m_help; }
    CQNISImageButton* NewPicture() const { return m_newPicture; }
    CQNISImageButton* OpenPicture() const { return m_openPicture; }

    // The archive of the choices' pictures, in the Data folder.
    static std::string PicturesArchive();

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The project file dialog; an empty path when cancelled.
    virtual std::string ChooseProjectFile();

private:
    void UpdateControls();
    void OnBrowse();
    void FillRecentFiles();
    void LoadPictures();
    void ChooseByPicture(int option);

    int m_nOption;
    int m_bShowWizard;
    std::string m_strChosenFile;
    QRadioButton* m_new;
    QRadioButton* m_open;
    QCheckBox* m_wizard;
    QListWidget* m_list;
    QPushButton* m_browse;
    QPushButton* m_help;
    CQNISImageButton* m_newPicture;
    CQNISImageButton* m_openPicture;
};
