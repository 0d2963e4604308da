// The new-project wizard: eight pages that collect the answers a new project is shaped from
// (general information, platform, source folder, window settings, theme, languages,
// dependencies, optional features). The pages only collect: their caller seeds the answers,
// runs the wizard and reads them after Finish. Every page shows the side picture
// "Data/projw.jpi" of the program folder at its left and its own help topic for Help and F1.
#pragma once

#include "common/ISImageEx.h"
#include "platform/qt/DataExchange.h"

#include <QWizard>
#include <QWizardPage>

#include <memory>
#include <string>

class CDesignDoc;
class CProjectWizardLanguages;
class CProjectWizardOptionsPage;
class CProjectWizardPlatformPage;
class CProjectWizardRuntimesPage;
class CProjectWizardSessionVariables;
class CProjectWizardSourceDirPage;
class CProjectWizardThemePage;
class CProjectWizardWindowStyle;
class QVBoxLayout;

// The picture at the left of every page, stretched to its own size.
class CProjectWizardPicture : public QWidget {
    Q_OBJECT
public:
    explicit CProjectWizardPicture(QWidget* parent = nullptr);
    // Loads the image file (its type found from its content); false leaves the side empty.
    bool Load(const std::string& path);
    const CISImageEx& Image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CISImageEx m_image;
};

// What the pages share: the side picture, the help topic, and data exchange between the
// controls and the answers. A page is started the first time it is shown; leaving it by Back or
// Next saves its controls into its answers, and Next or Finish also asks the page's check.
class CProjectWizardPage : public QWizardPage {
    Q_OBJECT
public:
    CProjectWizardPage(CDesignDoc& document, const char* title, const char* helpTopic);

    const char* HelpTopic() const { return m_helpTopic; }
    void ShowHelp();
    bool IsCreated() const { return m_created; }
    // Starts the page now when it has not been (the wizard does this when it is first shown).
    void EnsureCreated();
    bool UpdateData(bool saveAndValidate = true);
    CProjectWizardPicture* Picture() const { return m_picture; }

    void initializePage() override;
    void cleanupPage() override;
    bool validatePage() override;

protected:
    // Once, when the page is first shown: the side picture, then the answers into the controls.
    virtual void OnInitDialog();
    virtual void DoDataExchange(CDataExchange&) {}
    // Next or Finish, after the controls were saved: false keeps the page.
    virtual bool OnWizardNext() { return true; }
    // The area beside the picture where the page puts its controls.
    QVBoxLayout* Body() const { return m_body; }

    CDesignDoc& m_doc;

private:
    const char* m_helpTopic;
    bool m_created = false;
    CProjectWizardPicture* m_picture;
    QVBoxLayout* m_body;
};

class CProjectWizard : public QWizard {
    Q_OBJECT
public:
    // The result of a run that ended with Finish.
    static constexpr int kFinished = 12325;

    explicit CProjectWizard(CDesignDoc& document, QWidget* parent = nullptr);
    ~CProjectWizard() override;

    // Runs the wizard modally: kFinished after Finish, else IDCANCEL.
    int DoModal();

    CProjectWizardSessionVariables& General() const { return *m_general; }
    CProjectWizardPlatformPage& Platform() const { return *m_platform; }
    CProjectWizardSourceDirPage& SourceDir() const { return *m_sourceDir; }
    CProjectWizardWindowStyle& WindowStyle() const { return *m_windowStyle; }
    CProjectWizardThemePage& Theme() const { return *m_theme; }
    CProjectWizardLanguages& Languages() const { return *m_languages; }
    CProjectWizardRuntimesPage& Runtimes() const { return *m_runtimes; }
    CProjectWizardOptionsPage& Options() const { return *m_options; }

private:
    CProjectWizardSessionVariables* m_general;
    CProjectWizardPlatformPage* m_platform;
    CProjectWizardSourceDirPage* m_sourceDir;
    CProjectWizardWindowStyle* m_windowStyle;
    CProjectWizardThemePage* m_theme;
    CProjectWizardLanguages* m_languages;
    CProjectWizardRuntimesPage* m_runtimes;
    CProjectWizardOptionsPage* m_options;
};
