/*
 * Asks the publish wizard's two questions and runs the wizard itself. RunPublishWizard copies the
 * configuration's values into one CPubWizardData, which the pages share by pointer. The media and
 * output pages fill their controls from it when constructed and write back in validatePage, where
 * returning false keeps the user on the page. The configuration itself is not written here: the
 * building page does that when it is initialized, just before the build.
 */
#include "builder/ui/PublishWizard.h"

#include "builder/config/BuildConfig.h"
#include "builder/ui/SetupBuilderWizard.h"
#include "common/PathFunctions.h"
#include "common/ui/VRKEdit.h"
#include "model/document/DesignDoc.h"
#include "platform/FileFind.h"
#include "platform/NumberText.h"
#include "platform/FolderPicker.h"
#include "platform/PathSeparators.h"
#include "platform/Prompt.h"
#include "platform/qt/DesktopLauncher.h"
#include "platform/qt/MnemonicLabels.h"
#include "platform/qt/QtText.h"
#include "platform/qt/SteadyWizard.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>


namespace {

// 2 to the power 31 bytes, the exclusive upper limit for a custom segment.
constexpr uint64_t kTwoGigabytes = uint64_t(1) << 31;

// Indexed by segment size mode, so the order must match the radio buttons of the media page.
const char* const kDescriptions[] = {
    "Creates a single setup executable on your hard drive suitable for Web, email, LAN, or local distribution.",
    "Creates a setup in the smallest possible segments for distribution.",
    "Creates a setup in 650 MB segments suitable for CD-ROM/R/RW distribution.",
    "Creates a setup in 700 MB segments suitable for CD-ROM/R/RW distribution.",
    "Creates a setup in 2 GB segments suitable for DVD distribution.",
    "Lets you choose a custom segment size.",
};

// Focus is set after the message has been closed, so the user lands in the field that was refused.
void Notice(QLineEdit* edit, const std::string& text) {
    ShowMessage(text, "Notice", MB_OK | MB_ICONEXCLAMATION);
    edit->setFocus();
}

} // namespace

// ---- Distribution media ----

CPublishWizardMediaType::CPublishWizardMediaType(CPubWizardData* data, QWidget* parent)
    : QWizardPage(parent), m_data(data), m_size(new QLineEdit(this)), m_unit(new QComboBox(this)),
      m_description(new QLabel(this)) {
    setTitle(tr("Publish Wizard - Select Distribution Media"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(tr("How do you plan to distribute your setup files?"), this), 0, 0, 1, 3);
    const char* media[] = {"&Web (single file)", "&Smallest segments", "CD (&650 MB)", "CD (&700 MB)", "&DVD",
                           "&Custom:"};
    auto* group = new QButtonGroup(this);
    // The index is at once the button's id, its segment size mode and, plus one, its grid row.
    // Custom is index 5 and so sits in row 6, where the size and unit fields are placed beside it.
    for (int i = 0; i < 6; ++i) {
        m_media[i] = new QRadioButton(tr(media[i]), this);
        group->addButton(m_media[i], i);
        layout->addWidget(m_media[i], i + 1, 0);
        connect(m_media[i], &QRadioButton::clicked, this, &CPublishWizardMediaType::UpdateDescription);
    }
    m_unit->addItems({tr("bytes"), tr("KB"), tr("MB")});
    layout->addWidget(m_size, 6, 1);
    layout->addWidget(m_unit, 6, 2);
    m_description->setWordWrap(true);
    layout->addWidget(m_description, 7, 0, 1, 3);
    if (m_data) {
        const int mode = m_data->m_nSegmentSizeMode;
        // A stored mode or unit outside its range shows as the first choice. A mode of 7, for
        // example, selects the single file button; the data keeps 7 until validatePage stores 0
        // and raises m_bChanged.
        m_media[mode >= 0 && mode < 6 ? mode : 0]->setChecked(true);
        m_unit->setCurrentIndex(m_data->m_nCustomSizeUnit >= 0 && m_data->m_nCustomSizeUnit < 3
                                    ? m_data->m_nCustomSizeUnit
                                    : 0);
        m_size->setText(QString::number(m_data->m_nCustomSegSize));
    }
    // Needed because setChecked does not emit clicked, so the slot has not yet run for the initial
    // choice.
    UpdateDescription();
}

// Reads the mode back from the buttons, falling back to 0 when none is checked, as on a page made
// without data.
void CPublishWizardMediaType::UpdateDescription() {
    int mode = 0;
    for (int i = 0; i < 6; ++i)
        if (m_media[i]->isChecked())
            mode = i;
    m_description->setText(ToQt(kDescriptions[mode]));
    m_size->setEnabled(mode == 5);
    m_unit->setEnabled(mode == 5);
}

bool CPublishWizardMediaType::validatePage() {
    int mode = 0;
    for (int i = 0; i < 6; ++i)
        if (m_media[i]->isChecked())
            mode = i;
    const int unit = m_unit->currentIndex();
    const std::string text = FromQt(m_size->text().trimmed());
    int64_t typed = 0;
    // Text that is not a number is refused for Custom, and for the other media too unless the
    // field is blank. The size field is disabled for those, and a blank one counts as 0.
    if (!ReadWholeNumber(text, typed)) {
        if (mode == 5 || !text.empty()) {
            Notice(m_size, "Please enter an integer.");
            return false;
        }
        typed = 0;
    }
    if (mode == 5) {
        if (typed <= 0) {
            Notice(m_size, "Custom size must be greater than 0 bytes.");
            return false;
        }
        // The limit is divided by the unit instead of multiplying the typed number, which could
        // overflow. For MB the limit is 2147483648 / 1048576 = 2048, so 2047 passes and 2048 is
        // refused; for KB the largest accepted size is 2097151. The added 1 would round the limit
        // up for a unit that does not divide it evenly, which none of these three needs.
        const uint64_t factor = unit == 2 ? 1048576 : unit == 1 ? 1024 : 1;
        // A size whose bytes would not fit in 64 bits is too large as well.
        if (uint64_t(typed) >= kTwoGigabytes / factor + (kTwoGigabytes % factor ? 1 : 0)) {
            Notice(m_size, "Custom size must be less than 2 GB");
            return false;
        }
    }
    if (m_data) {
        // Compared before the new answers overwrite the old ones. The flag is only raised, never
        // lowered, so changing an answer, going on, then coming back and restoring it still counts
        // as a change.
        if (mode != m_data->m_nSegmentSizeMode || unit != m_data->m_nCustomSizeUnit ||
            uint64_t(typed) != m_data->m_nCustomSegSize)
            m_data->m_bChanged = true;
        m_data->m_nSegmentSizeMode = mode;
        m_data->m_nCustomSizeUnit = unit;
        m_data->m_nCustomSegSize = uint64_t(typed);
    }
    return true;
}

// ---- Output location ----

CPublishWizardOutputLocation::CPublishWizardOutputLocation(CPubWizardData* data, CDesignDoc& doc, QWidget* parent)
    : QWizardPage(parent), m_data(data), m_doc(doc), m_folder(new CVRKEdit(this)), m_file(new CVRKEdit(this)),
      m_browse(new QPushButton(QStringLiteral("..."), this)) {
    setTitle(tr("Publish Wizard - Select Output Location"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(tr("Varkona builds the setup to your hard drive. Where should the setup "
                                    "executable be written?"),
                                 this),
                      0, 0, 1, 2);
    layout->addWidget(new QLabel(tr("Build setup file to &folder:"), this), 1, 0, 1, 2);
    layout->addWidget(m_folder, 2, 0);
    layout->addWidget(m_browse, 2, 1);
    layout->addWidget(new QLabel(tr("Setup file na&me:"), this), 3, 0, 1, 2);
    layout->addWidget(m_file, 4, 0, 1, 2);
    m_browse->setToolTip(tr("Browse for file"));
    if (m_data) {
        m_folder->setText(ToQt(m_data->m_strOutputFolder));
        m_file->setText(ToQt(m_data->m_strSetupFileName));
        // A long folder shows its start.
        m_folder->setCursorPosition(0);
        m_file->setCursorPosition(0);
    }
    connect(m_browse, &QPushButton::clicked, this, &CPublishWizardOutputLocation::OnBrowse);
}

// The built-in constants are set for this configuration before each expansion, because the text
// may refer to them. Without a configuration the text is returned as typed.
std::string CPublishWizardOutputLocation::Expand(const std::string& text) {
    if (!m_data || !m_data->m_pConfig)
        return text;
    m_doc.SetBuiltInConstants(m_data->m_pConfig);
    return m_doc.ExpandDesignTimePath(text);
}

void CPublishWizardOutputLocation::OnBrowse() {
    CFolderPicker* picker = CFolderPicker::Current();
    if (!picker)
        return;
    std::string folder;
    // File-system folders only, an edit box, the new dialog style.
    // Opened where the typed folder points, or at its nearest existing parent, or at the project.
    const std::string start =
        NearestExistingPath(Expand(FromQt(m_folder->text())), GetPathFolder(m_doc.GetPathName()));
    // Any result other than IDOK leaves the typed folder untouched, including the variables in it.
    if (picker->Pick("Select Folder", start, 0x51, folder) == IDOK)
        m_folder->setText(ToQt(folder));
}

bool CPublishWizardOutputLocation::validatePage() {
    const std::string folder = FromQt(m_folder->text());
    const std::string file = FromQt(m_file->text());
    if (folder.empty()) {
        Notice(m_folder, "The output folder cannot be empty.");
        return false;
    }
    if (file.empty()) {
        Notice(m_file, "The setup filename cannot be empty.");
        return false;
    }
    // The expanded path serves only the existence check and the question. A folder that expands to
    // out/ with the file setup.exe gives out/setup.exe, without a doubled separator.
    const std::string target =
        WithoutTrailingSeparators(WithForwardSlashes(Expand(folder))) + "/" + WithForwardSlashes(Expand(file));
    // Yes agrees to the replacing; the build's commit does it, once the new setup and its
    // segments are whole, so a build that fails leaves the old setup and its segments as
    // they were.
    if (PathExists(target) &&
        ShowMessage("The file:\r\n\r\n" + target + "\r\n\r\nalready exists, overwrite it?", "Output File Exists",
                    MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    if (m_data) {
        // The texts are compared and stored unexpanded, so variables and constants survive into
        // the configuration.
        if (folder != m_data->m_strOutputFolder || file != m_data->m_strSetupFileName)
            m_data->m_bChanged = true;
        m_data->m_strOutputFolder = folder;
        m_data->m_strSetupFileName = file;
    }
    // Reached only when the page is accepted, and before the building page writes the answers into
    // the configuration and starts the build.
    if (m_doc.m_Preferences.AutoSaveEnabled)
        m_doc.AutoSave();
    return true;
}

// ---- The wizard ----

CPublishWizard::CPublishWizard(CPubWizardData& data, CDesignDoc& doc, const CPublishWizardServices& services,
                               QWidget* parent)
    : QWizard(parent), m_media(new CPublishWizardMediaType(&data, this)),
      m_output(new CPublishWizardOutputLocation(&data, doc, this)),
      m_building(new CPublishWizardBuildingStatus(&data, doc, doc.m_Preferences.ReportStatusDuringBuild != 0,
                                                  services, this)),
      m_finished(new CPublishWizardFinishedPage(&data, doc, services, this)) {
    setWindowTitle(tr("Publish Wizard"));
    // QWizard starts at the lowest page id and by default goes on to the next higher one, so the
    // order of the enum is the order of the pages.
    setPage(kMediaPage, m_media);
    setPage(kOutputPage, m_output);
    setPage(kBuildingPage, m_building);
    setPage(kFinishedPage, m_finished);
    // Once the build has started there is no way back.
    m_output->setCommitPage(true);
    m_building->setCommitPage(true);
    // Commit pages show the Commit button in place of Next, so it takes over Next's text and the
    // pages look alike.
    setButtonText(QWizard::CommitButton, buttonText(QWizard::NextButton));
    LinkMnemonicLabels(this);
    HoldWizardSize(this);
}

// Cancel, Escape and closing the window arrive here. On the building page none of them closes the
// wizard, since the build still uses that page's log, progress bar and cancel flag; during a build
// they lead to the abort question instead.
void CPublishWizard::reject() {
    if (currentPage() == m_building) {
        if (m_building->IsBuilding())
            m_building->OnQueryCancel();
        return;
    }
    QWizard::reject();
}

// True means that Finish was pressed, not that the build succeeded: the last page can be finished
// after a failed build as well.
bool RunPublishWizard(CDesignDoc& doc, CBuildConfig* config, QWidget* parent, CPublishWizardServices services) {
    if (!config)
        return false;
    // The defaults are filled in before the wizard is made because the pages call the services
    // without testing them, and calling an empty std::function throws. The pages keep a reference
    // to this parameter, which outlives the wizard.
    if (!services.makeBuilder)
        services.makeBuilder = [](bool live, CDesignDoc& d) { return std::make_unique<CSetupBuilderWizard>(live, &d); };
    if (!services.openInShell)
        services.openInShell = [](const std::string& path) { ShowWithDesktop(path); };
    if (!services.clock)
        services.clock = [] { return std::time(nullptr); };
    CPubWizardData data;
    data.TakeFrom(config);
    CPublishWizard wizard(data, doc, services, parent);
    const bool finished = wizard.exec() == QDialog::Accepted;
    if (finished && data.m_bChanged)
        doc.SetModifiedFlag(true);
    return finished;
}
