/*
 * Lists the target paths of one kind of project file, filtered by a name mask, and returns the
 * selected one in m_strResult. Each refill goes through FillList, which reads the kind and mask
 * from the controls and asks CollectReferences for the matching paths in the document. OnAddFile
 * puts a file into the project and then refills the list to select it. The document changes at
 * that moment, so a later Cancel does not take the added file out again.
 */
#include "files/ui/InsertFileReferenceDlg.h"

#include "common/PathFunctions.h"
#include "model/InstalledFilePath.h"
#include "model/SetupFileData.h"
#include "model/document/DesignDoc.h"
#include "platform/HelpTopics.h"
#include "platform/PathSeparators.h"
#include "platform/Prompt.h"
#include "platform/TextCase.h"
#include "platform/qt/DataExchange.h"
#include "platform/qt/QtFileDialog.h"
#include "platform/qt/QtPlacement.h"
#include "platform/qt/QtText.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <set>

namespace {

const char* const kPlacementName = "InsertFileRef";
const char* const kHelpTopic = "INSERT_FILE_REFERENCE";
const char* const kExistsMessage = "Failed to add file to project. The file already exists.";

// The reference of a primer file: the launch folder and the file's name.
std::string PrimerReference(const std::string& path) {
    // Separators at both ends are cut first, so a path that ends in one still yields its last
    // part: "C:\Tools\" gives "Tools". A path of nothing but separators gives an empty name.
    const size_t first = path.find_first_not_of("\\/");
    const size_t last = path.find_last_not_of("\\/");
    const std::string trimmed = first == std::string::npos ? std::string() : path.substr(first, last - first + 1);
    // "C:\Setup\check.exe" becomes "%TempLaunchFolder%\check.exe"; the source folder is lost.
    const size_t slash = trimmed.find_last_of("\\/");
    return "%TempLaunchFolder%\\" + (slash == std::string::npos ? trimmed : trimmed.substr(slash + 1));
}

// Tests only the part after the last backslash; without one, npos + 1 wraps to 0 and the whole
// text is the name. With the mask "*.exe|*.txt", "%AppFolder%\Docs\readme.txt" fails the first
// pattern and passes the second. Empty patterns are skipped, so an empty mask matches nothing and
// leaves the list empty.
bool NameMatches(const std::string& reference, const std::string& mask) {
    const std::string name = reference.substr(reference.find_last_of('\\') + 1);
    size_t start = 0;
    for (;;) {
        const size_t bar = mask.find('|', start);
        const std::string pattern = mask.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        if (!pattern.empty() && MatchesWildcard(name, pattern))
            return true;
        if (bar == std::string::npos)
            return false;
        start = bar + 1;
    }
}

} // namespace

CInsertFileReferenceDlg::CInsertFileReferenceDlg(CDesignDoc& doc, QWidget* parent) : CDialog(parent), m_doc(doc) {
    setWindowTitle(tr("Insert File Reference"));
    setSizeGripEnabled(true);
    auto* grid = new QGridLayout(this);
    auto* kinds = new QHBoxLayout;
    auto* group = new QButtonGroup(this);
    const char* const captions[3] = {"Archive files", "External files", "Primer files"};
    for (int kind = 0; kind < 3; ++kind) {
        m_kinds[kind] = new QRadioButton(tr(captions[kind]), this);
        m_kinds[kind]->setObjectName(QString::number(1871 + kind));
        // The button's id is its Kind value, the same number that DDX_Radio gives for its
        // position.
        group->addButton(m_kinds[kind], kind);
        kinds->addWidget(m_kinds[kind]);
    }
    kinds->addStretch();
    grid->addLayout(kinds, 0, 0, 1, 3);

    m_list = new QListWidget(this);
    m_list->setObjectName("1028");
    m_list->setSortingEnabled(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->addWidget(m_list, 1, 0, 1, 3);
    grid->setRowStretch(1, 1);

    grid->addWidget(new QLabel(tr("File name filter:"), this), 2, 0);
    m_mask = new QLineEdit(this);
    m_mask->setObjectName("1894");
    grid->addWidget(m_mask, 2, 1);
    m_refresh = new QPushButton(tr("Refresh"), this);
    m_refresh->setObjectName("1018");
    m_refresh->setToolTip(tr("Refresh the file list"));
    grid->addWidget(m_refresh, 2, 2);

    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    grid->addWidget(separator, 3, 0, 1, 3);

    auto* buttons = new QHBoxLayout;
    m_add = new QPushButton(tr("Add File..."), this);
    m_add->setObjectName("1328");
    m_add->setToolTip(tr("Add a new file to the project"));
    buttons->addWidget(m_add);
    buttons->addStretch();
    auto* ok = new QPushButton(tr("OK"), this);
    ok->setObjectName("IDOK");
    ok->setDefault(true);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName("IDCANCEL");
    auto* help = new QPushButton(tr("Help"), this);
    help->setObjectName("IDHELP");
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    grid->addLayout(buttons, 4, 0, 1, 3);
    resize(420, 360);

    // idClicked comes from user clicks, not from setting a button in code, so loading the controls
    // does not refill the list.
    connect(group, &QButtonGroup::idClicked, this, [this] { FillList(); });
    connect(m_refresh, &QPushButton::clicked, this, &CInsertFileReferenceDlg::FillList);
    connect(m_add, &QPushButton::clicked, this, &CInsertFileReferenceDlg::OnAddFile);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { OnOK(); });
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(help, &QPushButton::clicked, this, [] { ShowHelpTopic(kHelpTopic); });
}

bool CInsertFileReferenceDlg::OnInitDialog() {
    RestoreWindowPlacement(this, kPlacementName);
    m_kinds[archiveFiles]->setEnabled(m_bArchiveAllowed);
    m_kinds[externalFiles]->setEnabled(m_bExternalAllowed);
    m_kinds[primerFiles]->setEnabled(m_bPrimerAllowed);
    // Must come before FillList, which reads the kind and mask back from the controls; they have
    // to show the caller's m_nKind and m_strMask by then.
    CDialog::OnInitDialog();
    FillList();
    return true;
}

void CInsertFileReferenceDlg::DoDataExchange(CDataExchange& dx) {
    DDX_Radio(dx, {m_kinds[0], m_kinds[1], m_kinds[2]}, m_nKind);
    DDX_Text(dx, m_mask, m_strMask);
}

void CInsertFileReferenceDlg::done(int result) {
    // Done for OK and Cancel alike, before the base call closes the window, and under the name
    // that OnInitDialog restores from.
    SaveWindowPlacement(this, kPlacementName);
    CDialog::done(result);
}

std::vector<std::string> CInsertFileReferenceDlg::CollectReferences(int kind, const std::string& mask) const {
    // The set sorts the references and drops duplicates. Primer files "C:\a\x.dll" and
    // "D:\b\x.dll" share one reference and so show as one line.
    std::set<std::string> references;
    if (kind == primerFiles) {
        for (const auto& primer : m_doc.m_ProjectData.PrimerFiles)
            references.insert(PrimerReference(primer->SourcePath));
    } else {
        std::vector<std::string> paths;
        // The flag is true for archive files and false for external ones.
        m_doc.GetInstalledFilePaths(paths, kind != externalFiles);
        references.insert(paths.begin(), paths.end());
    }
    std::vector<std::string> shown;
    for (const std::string& reference : references)
        if (NameMatches(reference, mask))
            shown.push_back(reference);
    return shown;
}

void CInsertFileReferenceDlg::FillList() {
    UpdateData(true);
    m_list->clear();
    for (const std::string& reference : CollectReferences(m_nKind, m_strMask))
        m_list->addItem(ToQt(reference));
}

// When the current mask hides the reference, nothing is selected, although the file is in the
// project.
void CInsertFileReferenceDlg::FillAndSelect(const std::string& reference) {
    FillList();
    const QList<QListWidgetItem*> found = m_list->findItems(ToQt(reference), Qt::MatchExactly);
    if (!found.isEmpty())
        m_list->setCurrentItem(found.front());
}

void CInsertFileReferenceDlg::OnOK() {
    QListWidgetItem* item = m_list->currentItem();
    // Qt can have a current item that is not selected, for example after a Ctrl+click on it, so
    // both are tested.
    if (!item || !item->isSelected()) {
        ShowMessage("Select a file then click OK", "Notice", MB_OK | MB_ICONEXCLAMATION);
        m_list->setFocus();
        return;
    }
    // The only place that sets the result; after Cancel it keeps the value it had before.
    m_strResult = FromQt(item->text());
    EndDialog(IDOK);
}

std::string CInsertFileReferenceDlg::ChooseFile() {
    return GetOpenFileName(this, tr("Open"), QString(), tr("All Files (*.*)"));
}

void CInsertFileReferenceDlg::OnAddFile() {
    // Brings m_nKind up to date with the checked button, since it decides below which list
    // receives the file.
    UpdateData(true);
    const std::string path = ChooseFile();
    if (path.empty())
        return;
    if (m_nKind == primerFiles) {
        auto& primers = m_doc.m_ProjectData.PrimerFiles;
        // Paths are compared without regard to case or slash direction, so "c:/tools/a.exe" counts
        // as "C:\Tools\A.exe". The whole path is compared, so a file of the same name from another
        // folder is accepted.
        const std::string key = Latin1UpperCase(WithForwardSlashes(path));
        const bool listed = std::any_of(primers.begin(), primers.end(), [&](const auto& primer) {
            return Latin1UpperCase(WithForwardSlashes(primer->SourcePath)) == key;
        });
        if (listed) {
            ShowMessage(kExistsMessage, "Status", MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        auto* primer = primers.AddTail(new CPrimerFile);
        // The path is stored as chosen; the upper-case form serves only the comparison.
        primer->SourcePath = path;
        m_doc.SetModifiedFlag();
        FillAndSelect(PrimerReference(path));
        return;
    }
    // Archive and external files are added by the function the caller supplied. When none is set,
    // entry is null and the user gets the message below.
    const CSetupFileData* entry = m_addFile ? m_addFile(m_nKind, path) : nullptr;
    if (!entry) {
        ShowMessage(kExistsMessage, "Status", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The reference is built from the new entry, since the target path depends on the entry and
    // not on the source path alone.
    FillAndSelect(InstalledFilePath(*entry));
}
