// The first four pages of the new-project wizard: general product information, the target
// platform, the folder of the files to install and the style of the setup's window.
#pragma once

#include "platform/SystemColors.h"
#include "settings/projectsettings/ui/ProjectWizard.h"

#include <functional>
#include <string>

class CQNColorPicker;
class CSessionVariableManager;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Company, product, version and web address; empty texts are accepted.
class CProjectWizardSessionVariables : public CProjectWizardPage {
    Q_OBJECT
public:
    explicit CProjectWizardSessionVariables(CDesignDoc& document);

    std::string m_strCompany;
    std::string m_strProductName;
    std::string m_strVersion;
    std::string m_strURL;

    // The project's variables as these answers make them: company, product, version and web
    // address, and the copyright line while it is the one made from the old company name. Finish
    // shapes the project so, and the Theme page previews through a copy made so, so that every
    // value made from these (the shortcut folder, the program folder) follows them there too.
    void PutAnswers(CSessionVariableManager& variables) const;

    QLineEdit* CompanyEdit() const { return m_company; }
    QLineEdit* ProductEdit() const { return m_product; }
    QLineEdit* VersionEdit() const { return m_version; }
    QLineEdit* URLEdit() const { return m_url; }

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    QLineEdit* m_company;
    QLineEdit* m_product;
    QLineEdit* m_version;
    QLineEdit* m_url;
};

// 0 for a 32-bit, 1 for a 64-bit setup.
class CProjectWizardPlatformPage : public CProjectWizardPage {
    Q_OBJECT
public:
    explicit CProjectWizardPlatformPage(CDesignDoc& document);

    int m_nPlatform = 0;

    QRadioButton* PlatformRadio(int platform) const { return m_radio[platform]; }

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    QRadioButton* m_radio[2];
};

// The folder whose files the project lists, with or without its subfolders. Next with no
// folder that exists asks whether to go on without files.
class CProjectWizardSourceDirPage : public CProjectWizardPage {
    Q_OBJECT
public:
    explicit CProjectWizardSourceDirPage(CDesignDoc& document);

    std::string m_strSourceDir;
    bool m_bIncludeSubfolders = false;

    QLineEdit* FolderEdit() const { return m_folder; }
    QPushButton* BrowseButton() const { return m_browse; }
    QCheckBox* SubfoldersCheck() const { return m_subfolders; }
    void OnBrowse();

    // Asks for a folder starting at the one given; empty for Cancel. Tests replace it.
    std::function<std::string(const std::string& start)> m_chooseFolder;

protected:
    void DoDataExchange(CDataExchange& dx) override;
    bool OnWizardNext() override;

private:
    QLineEdit* m_folder;
    QPushButton* m_browse;
    QCheckBox* m_subfolders;
};

// The setup's window: a plain wizard, or a wizard over a background window filled with a
// colour, a gradient or an image. Only the controls of the chosen style are enabled.
class CProjectWizardWindowStyle : public CProjectWizardPage {
    Q_OBJECT
public:
    explicit CProjectWizardWindowStyle(CDesignDoc& document);

    // 0 wizard, 1 wizard with background window; -1 none chosen.
    int m_nWindowStyle = -1;
    // 0 solid colour, 1 gradient, 2 image; -1 none chosen.
    int m_nBackgroundStyle = -1;
    COLORREF m_clrSolid = 0x808000;
    COLORREF m_clrGradientTop = 0xB67159;
    COLORREF m_clrGradientBottom = 0xE3C2B4;
    std::string m_strImagePath;

    QRadioButton* WindowStyleRadio(int style) const { return m_window[style]; }
    QRadioButton* BackgroundRadio(int style) const { return m_background[style]; }
    QGroupBox* BackgroundGroup() const { return m_group; }
    CQNColorPicker* SolidPicker() const { return m_solid; }
    CQNColorPicker* GradientTopPicker() const { return m_top; }
    CQNColorPicker* GradientBottomPicker() const { return m_bottom; }
    QLineEdit* ImageEdit() const { return m_image; }
    QPushButton* BrowseButton() const { return m_browse; }
    void OnBrowse();

    // Asks for an image file; empty for Cancel. Tests replace it.
    std::function<std::string()> m_chooseImage;

protected:
    void OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    void EnableControls();

    QRadioButton* m_window[2];
    QGroupBox* m_group;
    QRadioButton* m_background[3];
    CQNColorPicker* m_solid;
    CQNColorPicker* m_top;
    CQNColorPicker* m_bottom;
    QLineEdit* m_image;
    QPushButton* m_browse;
};
