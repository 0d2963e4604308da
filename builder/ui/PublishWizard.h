// The publish wizard: the guided build. It asks for the distribution media and the output
// location of the chosen build configuration, writes the answers into it, builds with the
// wizard's front end on a page with a progress bar and a live log, and ends on a page that
// reports the result, can open the output folder and save the build log.
#pragma once

#include "builder/ui/PubWizardData.h"

#include <QWizard>
#include <QWizardPage>
#include <ctime>
#include <functional>
#include <memory>

class CDesignDoc;
class CHistoryEdit;
class CSetupBuilderWizard;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

// What the wizard asks of the world beyond the project; tests give their own.
struct CPublishWizardServices {
    // Makes the builder of the build (live output as given).
    std::function<std::unique_ptr<CSetupBuilderWizard>(bool liveOutput, CDesignDoc& doc)> makeBuilder;
    // Opens a folder or file in the desktop's program for it.
    std::function<void(const std::string& path)> openInShell;
    // The local time for the log file's name.
    std::function<std::time_t()> clock;
};

class CPublishWizard;

class CPublishWizardMediaType : public QWizardPage {
    Q_OBJECT
public:
    CPublishWizardMediaType(CPubWizardData* data, QWidget* parent = nullptr);

    QRadioButton* MediumRadio(int index) const { return m_media[index]; }
    QLineEdit* SizeEdit() const { return m_size; }
    QComboBox* UnitList() const { return m_unit; }
    QLabel* Description() const { return m_description; }

    // Shows the chosen medium's description; only Custom enables the size and its unit.
    void UpdateDescription();
    bool validatePage() override;

private:
    CPubWizardData* m_data;
    QRadioButton* m_media[6];
    QLineEdit* m_size;
    QComboBox* m_unit;
    QLabel* m_description;
};

class CPublishWizardOutputLocation : public QWizardPage {
    Q_OBJECT
public:
    CPublishWizardOutputLocation(CPubWizardData* data, CDesignDoc& doc, QWidget* parent = nullptr);

    QLineEdit* FolderEdit() const { return m_folder; }
    QLineEdit* FileEdit() const { return m_file; }
    QPushButton* BrowseButton() const { return m_browse; }

    void OnBrowse();
    bool validatePage() override;

private:
    // The text with the configuration's constants and the session variables replaced.
    std::string Expand(const std::string& text);

    CPubWizardData* m_data;
    CDesignDoc& m_doc;
    QLineEdit* m_folder;
    QLineEdit* m_file;
    QPushButton* m_browse;
};

class CPublishWizardBuildingStatus : public QWizardPage {
    Q_OBJECT
public:
    CPublishWizardBuildingStatus(CPubWizardData* data, CDesignDoc& doc, bool liveOutput,
                                 const CPublishWizardServices& services, QWidget* parent = nullptr);
    ~CPublishWizardBuildingStatus() override;

    void initializePage() override;
    bool isComplete() const override { return m_done; }
    // The wizard's Cancel during the build: asks, and on Yes raises the page's flag, which the
    // build polls; the wizard stays open until the build ends.
    void OnQueryCancel();
    bool IsBuilding() const { return m_building; }
    CHistoryEdit* LogEdit() const { return m_log; }
    QProgressBar* Progress() const { return m_progress; }

private:
    void OnStartBuild();

    CPubWizardData* m_data;
    CDesignDoc& m_doc;
    bool m_liveOutput;
    const CPublishWizardServices& m_services;
    int m_nCancel = 0;
    bool m_building = false;
    bool m_done = false;
    QProgressBar* m_progress;
    CHistoryEdit* m_log;
};

class CPublishWizardFinishedPage : public QWizardPage {
    Q_OBJECT
public:
    CPublishWizardFinishedPage(CPubWizardData* data, CDesignDoc& doc, const CPublishWizardServices& services,
                               QWidget* parent = nullptr);

    void initializePage() override;
    bool validatePage() override;
    // Writes the log to "<output folder>/<project>_<dd-mm-YYYY_HH-MM-SS>.txt", named with the time
    // the build started, and opens it; returns the path, empty when the file could not be written.
    std::string SaveLogFile();

    QCheckBox* OpenFolderCheck() const { return m_openFolder; }
    QPushButton* LogButton() const { return m_logButton; }
    CHistoryEdit* ResultEdit() const { return m_result; }

private:
    std::string ExpandedOutputFolder();

    CPubWizardData* m_data;
    CDesignDoc& m_doc;
    const CPublishWizardServices& m_services;
    QCheckBox* m_openFolder;
    QPushButton* m_logButton;
    CHistoryEdit* m_result;
};

class CPublishWizard : public QWizard {
    Q_OBJECT
public:
    enum { kMediaPage, kOutputPage, kBuildingPage, kFinishedPage };

    CPublishWizard(CPubWizardData& data, CDesignDoc& doc, const CPublishWizardServices& services,
                   QWidget* parent = nullptr);

    CPublishWizardMediaType* MediaPage() const { return m_media; }
    CPublishWizardOutputLocation* OutputPage() const { return m_output; }
    CPublishWizardBuildingStatus* BuildingPage() const { return m_building; }
    CPublishWizardFinishedPage* FinishedPage() const { return m_finished; }

    void reject() override;

private:
    CPublishWizardMediaType* m_media;
    CPublishWizardOutputLocation* m_output;
    CPublishWizardBuildingStatus* m_building;
    CPublishWizardFinishedPage* m_finished;
};

// Runs the wizard over CONFIG of the open project (whose design-time constants the caller has
// put into the project's variables); after Finish with a changed answer the project is marked
// modified. Returns whether the wizard ended with Finish. SERVICES left empty take the real
// builder, the desktop and the clock.
bool RunPublishWizard(CDesignDoc& doc, CBuildConfig* config, QWidget* parent = nullptr,
                      CPublishWizardServices services = {});
