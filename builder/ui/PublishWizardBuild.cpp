/*
 * Carries out the build on one wizard page and reports it on the next. Initializing the building
 * page writes the answers into the configuration and queues OnStartBuild, which runs the builder
 * to its end, copies the results into the shared CPubWizardData, destroys the builder and moves
 * the wizard on. The finished page reads only that data and the configuration, so it must be
 * initialized after the build. Cancelling is a request through m_nCancel, which the builder gets
 * by pointer.
 */
#include "builder/BuildConfigSnapshot.h"
#include "builder/SetupBuilderUnattended.h"
#include "builder/VRK7BuildSettings.h"
#include "builder/config/BuildConfig.h"
#include "builder/ui/PublishWizard.h"
#include "builder/ui/SetupBuilderWizard.h"
#include "common/ui/HistoryEdit.h"
#include "model/document/DesignDoc.h"
#include "platform/AtomicWrite.h"
#include "platform/PathSeparators.h"
#include "platform/Prompt.h"
#include "platform/qt/QtText.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

// ---- Building ----

CPublishWizardBuildingStatus::CPublishWizardBuildingStatus(CPubWizardData* data, CDesignDoc& doc, bool liveOutput,
                                                           const CPublishWizardServices& services, QWidget* parent)
    : QWizardPage(parent), m_data(data), m_doc(doc), m_liveOutput(liveOutput), m_services(services),
      m_progress(new QProgressBar(this)), m_log(new CHistoryEdit(this)) {
    setTitle(tr("Publish Wizard - Building Setup"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Building setup..."), this));
    layout->addWidget(m_progress);
    layout->addWidget(m_log, 1);
    m_log->setReadOnly(true);
}

CPublishWizardBuildingStatus::~CPublishWizardBuildingStatus() = default;

void CPublishWizardBuildingStatus::initializePage() {
    if (!m_data || !m_data->m_pConfig)
        return;
    CBuildConfig& config = *m_data->m_pConfig;
    // Written before the build is queued, so the snapshot taken in OnStartBuild already contains
    // the answers and they remain in the configuration afterwards.
    config.OutputFolder = m_data->m_strOutputFolder;
    config.Filename = m_data->m_strSetupFileName;
    config.SegmentSizeMode = m_data->m_nSegmentSizeMode;
    config.CustomSegSizeMode = m_data->m_nCustomSizeUnit;
    config.CustomSegSize = m_data->m_nCustomSegSize;
    // The build starts once the page is on screen.
    QTimer::singleShot(0, this, &CPublishWizardBuildingStatus::OnStartBuild);
}

void CPublishWizardBuildingStatus::OnStartBuild() {
    // At most one build runs per page: m_building stops a second start during the build, and
    // m_done stops one after it.
    if (m_building || m_done || !m_data || !m_data->m_pConfig)
        return;
    m_building = true;
    m_nCancel = 0;
    // Taken before the builder is made, and used later to name the log file.
    m_data->m_tBuildStarted = m_services.clock();
    std::unique_ptr<CSetupBuilderWizard> builder = m_services.makeBuilder(m_liveOutput, m_doc);
    // The builder gets plain pointers into this page, so the page has to outlive it.
    builder->m_pLogCtrl = m_log;
    builder->m_pProgressCtrl = m_progress;
    builder->m_pCancelFlag = &m_nCancel;
    {
        // The build leaves the configuration as it was when the build started.
        CBuildConfigSnapshot snapshot(*m_data->m_pConfig);
        CVRK7BuildSettings settings;
        settings.m_pBuildConfig = m_data->m_pConfig;
        // Build returns only when the build is over. The results below can therefore be copied at
        // once, and have to be before the builder is destroyed.
        m_data->m_nBuildResult = builder->Build(&settings);
    }
    m_data->m_bCancelled = m_nCancel != 0;
    m_data->m_nErrorCount = builder->GetErrorCount();
    m_data->m_nWarningCount = builder->GetWarningCount();
    m_data->m_strWarnings = builder->m_strWarnings;
    m_data->m_strErrors = builder->m_strErrors;
    m_data->m_strSummary = builder->m_strSummary;
    // With live output the text is read back from the log control; otherwise the builder supplies
    // it.
    m_data->m_strLogText = m_liveOutput ? m_log->GetText() : builder->GetLogText();
    builder.reset();
    m_building = false;
    // isComplete returns m_done, so it has to be set before completeChanged makes the wizard ask
    // again and before next is called.
    m_done = true;
    emit completeChanged();
    if (wizard())
        wizard()->next();
}

void CPublishWizardBuildingStatus::OnQueryCancel() {
    // The flag is raised only on Yes and is not lowered again until another build would start. The
    // page stays as it is until Build returns.
    if (ShowMessage("Are you are you want to abort the build?", "Confirm", MB_YESNO | MB_ICONQUESTION) == IDYES)
        m_nCancel = 1;
}

// ---- Finished ----

CPublishWizardFinishedPage::CPublishWizardFinishedPage(CPubWizardData* data, CDesignDoc& doc,
                                                       const CPublishWizardServices& services, QWidget* parent)
    : QWizardPage(parent), m_data(data), m_doc(doc), m_services(services),
      m_openFolder(new QCheckBox(tr("&Open output folder"), this)), m_logButton(new QPushButton(tr("Build &log..."), this)),
      m_result(new CHistoryEdit(this)) {
    setTitle(tr("Publish Wizard - Finished"));
    setFinalPage(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_result, 1);
    layout->addWidget(m_openFolder);
    layout->addWidget(m_logButton);
    m_result->setReadOnly(true);
    m_result->m_bAcceptFocus = true;
    connect(m_logButton, &QPushButton::clicked, this, [this] { SaveLogFile(); });
}

void CPublishWizardFinishedPage::initializePage() {
    if (!m_data)
        return;
    std::string report;
    // The result decides before the flag does: a build that returned 0 is reported as successful
    // even if an abort was confirmed too late to stop it.
    if (m_data->m_nBuildResult != 0) {
        report = m_data->m_bCancelled ? "Build aborted.\r\n" : "Build failed.\r\n";
        m_openFolder->setEnabled(false);
    } else {
        report = "Build completed successfully.\r\n" + m_data->m_strSummary;
        m_openFolder->setEnabled(true);
    }
    // Errors and warnings are added whatever the result, so a successful build still lists its
    // warnings.
    if (m_data->m_nErrorCount > 0)
        report += "\r\n--------- Errors ---------\r\n" + m_data->m_strErrors + "--------------------------\r\n";
    if (m_data->m_nWarningCount > 0)
        report += "\r\n--------- Warnings ---------\r\n" + m_data->m_strWarnings + "----------------------------\r\n";
    m_result->AppendLine(report, true);
    // The outcome and the setup's path come first; the warnings below them are scrolled to.
    m_result->moveCursor(QTextCursor::Start);
    m_result->ensureCursorVisible();
    m_openFolder->setChecked(m_doc.m_Preferences.OpenFolderAfterBuild != 0);
}

// The constants are set again for this configuration, then its stored folder is expanded. The
// result has no trailing separator, so callers can append a slash and a name.
std::string CPublishWizardFinishedPage::ExpandedOutputFolder() {
    if (!m_data || !m_data->m_pConfig)
        return {};
    m_doc.SetBuiltInConstants(m_data->m_pConfig);
    return WithoutTrailingSeparators(m_doc.ExpandDesignTimePath(m_data->m_pConfig->OutputFolder));
}

bool CPublishWizardFinishedPage::validatePage() {
    // After a failed build the page closes without opening the folder or saving the preference,
    // because the check box was disabled and holds no answer from the user.
    if (!m_data || m_data->m_nBuildResult != 0)
        return true;
    const bool open = m_openFolder->isChecked();
    m_doc.m_Preferences.OpenFolderAfterBuild = open ? 1 : 0;
    m_doc.m_Preferences.Save();
    if (open)
        m_services.openInShell(ExpandedOutputFolder());
    return true;
}

std::string CPublishWizardFinishedPage::SaveLogFile() {
    if (!m_data)
        return {};
    std::string name = m_doc.GetPathName().empty() ? "Unsaved Project" : m_doc.GetPathName();
    // Keeps what follows the last separator of either kind. With no separator, npos + 1 wraps to 0
    // and the whole name is kept. Only the last extension is then dropped, so a.b.c becomes a.b.
    name = name.substr(name.find_last_of("/\\") + 1);
    if (const size_t dot = name.rfind('.'); dot != std::string::npos)
        name.erase(dot);
    // The log is the build's: it carries the time the build ran, not the time of the click.
    const std::time_t built = m_data->m_tBuildStarted ? m_data->m_tBuildStarted : m_services.clock();
    std::tm local{};
    localtime_r(&built, &local);
    char stamp[32];
    // The stamp takes 19 characters and a terminator, well within the buffer, and uses hyphens
    // because colons are not allowed in file names on every system.
    std::strftime(stamp, sizeof stamp, "%d-%m-%Y_%H-%M-%S", &local);
    const std::string path = ExpandedOutputFolder() + "/" + name + "_" + stamp + ".txt";
    // A log is a file of this host, as the unattended build's is: UTF-8 with "\n" line ends,
    // saved whole so that a failed write leaves no truncated log.
    if (vrk::WriteFileAtomic(path, HostLogText(m_data->m_strLogText)) != 0) {
        // The user asked for the log: a folder that cannot take it is said, never passed over.
        ShowMessage("The build log could not be saved as\n\n" + path, "Error", MB_OK | MB_ICONERROR);
        return {};
    }
    // Opened only after the write succeeded, so the desktop is not handed a path that could not be
    // written.
    m_services.openInShell(path);
    return path;
}
