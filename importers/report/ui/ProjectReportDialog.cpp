/*
 * Lets the user choose where the report goes, which sections it has and whether it is shown
 * afterwards. OnInitDialog proposes a path and fills the controls; UpdateData then moves the path
 * and the display switch between members and controls in either direction. OnOK checks the path,
 * stores the choices in the profile and turns the tree's states into m_sections, which the caller
 * reads after the dialog has closed. The caller sets m_bDisplayReport before the dialog runs.
 */
#include "importers/report/ui/ProjectReportDialog.h"

#include "importers/report/ui/ProjectReportCheckTreeCtrl.h"
#include "model/document/DesignDoc.h"
#include "platform/AppProfile.h"
#include "platform/FileFind.h"
#include "platform/PathSeparators.h"
#include "platform/Prompt.h"
#include "platform/qt/QtFileDialog.h"
#include "platform/qt/QtPlacement.h"
#include "platform/qt/QtText.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace {

// Accepts both kinds of slash, so a path written in Windows style is split correctly on other
// systems too.
size_t LastSeparator(const std::string& path) { return path.find_last_of("/\\"); }

} // namespace

CProjectReportDialog::CProjectReportDialog(CDesignDoc& doc, QWidget* parent) : CDialog(parent), m_doc(doc) {
    setWindowTitle(tr("Generate Project Report"));
    setSizeGripEnabled(true);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(tr("Save the report file to:"), this), 0, 0, 1, 2);
    m_path = new QLineEdit(this);
    m_path->setObjectName("IDC_REPORT_PATH");
    grid->addWidget(m_path, 1, 0);
    m_browse = new QPushButton(style()->standardIcon(QStyle::SP_DirOpenIcon), QString(), this);
    m_browse->setObjectName("IDC_BROWSE");
    m_browse->setToolTip(tr("Browse for project file"));
    grid->addWidget(m_browse, 1, 1);
    grid->addWidget(new QLabel(tr("Include in the report:"), this), 2, 0, 1, 2);
    m_tree = new CProjectReportCheckTreeCtrl(this);
    grid->addWidget(m_tree, 3, 0, 1, 2);
    m_display = new QCheckBox(tr("Display the report after generating"), this);
    m_display->setObjectName("IDC_DISPLAY_REPORT");
    grid->addWidget(m_display, 4, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new QPushButton(tr("OK"), this);
    ok->setObjectName("IDOK");
    // As the default button, OK is also pressed by Enter in the path field.
    ok->setDefault(true);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName("IDCANCEL");
    auto* help = new QPushButton(tr("Help"), this);
    help->setObjectName("IDHELP");
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    grid->addLayout(buttons, 5, 0, 1, 2);
    // Extra height goes to the tree and extra width to the path field's column when the dialog is
    // enlarged.
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(0, 1);
    resize(420, 380);

    connect(m_browse, &QPushButton::clicked, this, &CProjectReportDialog::OnBrowse);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(help, &QPushButton::clicked, this, [this] { m_doc.m_HelpTopics.ShowTopic(kHelpTopic); });
}

// A saved project puts its report in a Reports folder beside it: "/work/Widget.vrk" gives
// "/work/Reports/Widget_Report.htm". An unsaved one uses the folder of the last report, or
// "Project Reports" in the projects folder when none is stored.
std::string CProjectReportDialog::DefaultReportPath() const {
    const std::string& project = m_doc.GetPathName();
    if (project.empty()) {
        const std::string folder = GetProfileString(
            "Settings", "Last Report Folder", WithoutTrailingSeparators(m_doc.m_Preferences.ProjectsFolder) + "/Project Reports");
        return folder + "/Report.htm";
    }
    const size_t slash = LastSeparator(project);
    const std::string folder = WithoutTrailingSeparators(slash == std::string::npos ? "." : project.substr(0, slash));
    std::string title = slash == std::string::npos ? project : project.substr(slash + 1);
    const size_t dot = title.rfind('.');
    // Only the last extension is removed, so "a.b.vrk" becomes "a.b", and a name whose only dot
    // comes first is kept whole.
    if (dot != std::string::npos && dot > 0)
        title.erase(dot);
    return folder + "/Reports/" + title + "_Report.htm";
}

bool CProjectReportDialog::OnInitDialog() {
    // Starts with no selection from an earlier use; GetSelections fills the sections when OK is
    // accepted.
    m_sections = CReportSections();
    m_strReportPath = DefaultReportPath();
    UpdateData(false);
    RestoreWindowPlacement(this, kPlacementName);
    return true;
}

void CProjectReportDialog::DoDataExchange(CDataExchange& dx) {
    DDX_Text(dx, m_path, m_strReportPath);
    DDX_Check(dx, m_display, m_bDisplayReport);
}

std::string CProjectReportDialog::ChooseReportFile(const std::string& current) {
    return GetSaveFileName(this, tr("Save Report"), ToQt(current),
                                  tr("Report Files (*.htm);;All files (*)"));
}

void CProjectReportDialog::OnBrowse() {
    // Takes over the typed path for the chooser to start from, and the check box too, which the
    // UpdateData(false) at the end would otherwise set back.
    UpdateData(true);
    std::string chosen = ChooseReportFile(m_strReportPath);
    // An empty answer means that no file was chosen, and the path stays as it was.
    if (chosen.empty())
        return;
    // The chooser's default extension.
    if (chosen.find('.', LastSeparator(chosen) == std::string::npos ? 0 : LastSeparator(chosen)) == std::string::npos)
        chosen += ".htm";
    m_strReportPath = chosen;
    UpdateData(false);
}

// Nothing is stored until the path has passed both checks, so a refused overwrite leaves the
// dialog open and the profile unchanged.
void CProjectReportDialog::OnOK() {
    if (!UpdateData(true))
        return;
    if (m_strReportPath.empty()) {
        ShowMessage("Please specify a report name.", "Notice", MB_OK | MB_ICONEXCLAMATION);
        m_path->setFocus();
        return;
    }
    if (PathExists(m_strReportPath) &&
        ShowMessage("The report file \"" + m_strReportPath + "\" already exists. Do you want to overwrite it?",
                    "Confirm", MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
        return;
    const size_t slash = LastSeparator(m_strReportPath);
    // A bare file name has no folder to remember, so the stored one remains. DefaultReportPath
    // offers this folder for the next unsaved project.
    if (slash != std::string::npos)
        WriteProfileString("Settings", "Last Report Folder", m_strReportPath.substr(0, slash));
    GetSelections();
    m_tree->SaveStates();
    EndDialog(IDOK);
}

void CProjectReportDialog::GetSelections() {
    using T = CProjectReportCheckTreeCtrl;
    m_sections = CReportSections();
    auto state = [this](T::Item item) { return m_tree->GetCheckState(m_tree->GetItem(item)); };
    // Partly ticked does not stop here: one ticked section is enough to go on.
    if (state(T::FullReport) == T::kCleared)
        return;
    m_sections.Full_Report = 1;
    // Files counts when partly ticked, but each detail has to be fully ticked. With File
    // Properties ticked and the verbose item cleared, the three switches become 1, 1 and 0.
    // Clearing both details clears Files in the tree and so drops the section.
    if (state(T::Files) != T::kCleared) {
        m_sections.Files = 1;
        m_sections.File_Properties = state(T::FileProperties) == T::kTicked;
        m_sections.Verbose_File_Properties = state(T::VerboseFileProperties) == T::kTicked;
    }
    // These items have no children, so each is simply on when ticked; a mixed state counts as off.
    // The table pairs each item with its switch, and a new section needs a row here.
    const std::pair<T::Item, int CReportSections::*> others[] = {
        {T::SessionVariables, &CReportSections::Session_Variables},
        {T::Screens, &CReportSections::Screens},
        {T::Actions, &CReportSections::Actions},
        {T::Packages, &CReportSections::Packages},
        {T::Languages, &CReportSections::Languages},
        {T::Resources, &CReportSections::Resources},
        {T::UninstallSettings, &CReportSections::Uninstall_Settings},
        {T::BuildConfigurations, &CReportSections::Build_Configurations},
    };
    for (const auto& [item, member] : others)
        m_sections.*member = state(item) == T::kTicked;
}

void CProjectReportDialog::done(int result) {
    // The placement is saved before the base ends the dialog, and for whatever result is passed.
    SaveWindowPlacement(this, kPlacementName);
    CDialog::done(result);
}
