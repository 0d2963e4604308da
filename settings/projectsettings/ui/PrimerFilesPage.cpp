/*
 * Maintains a project's list of primer files through a table, a properties dialog for one file and
 * a page that adds clipboard and undo handling. Entries are told apart by file name alone, without
 * folder or letter case. The dialog only collects values and, on a name clash, reports in
 * m_pReplace which entry the user agreed to replace; the page then changes the list. Pasted
 * records do not pass through that dialog, so OnKillActive searches the whole list for clashes
 * before the page can be left.
 */
#include "settings/projectsettings/ui/PrimerFilesPage.h"

#include "builder/config/BuildConfigManager.h"
#include "builder/ui/BuildConfigCheckTreeCtrl.h"
#include "common/ClipboardText.h"
#include "common/QNXMLDocument.h"
#include "common/ui/VRKEdit.h"
#include "model/PrimerFile.h"
#include "model/document/DesignDoc.h"
#include "platform/TextCase.h"
#include "platform/qt/QtFileDialog.h"
#include "platform/qt/QtText.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const CPrimerFile* PrimerOf(CObject* record) {
    return dynamic_cast<const CPrimerFile*>(record);
}

// Any nonzero flag counts as set, so 1 and 2 both read "True".
const char* TrueFalse(int32_t flag) {
    return flag ? "True" : "False";
}

void ShowTopic(const char* topic) {
    if (CDesignDoc* document = CDesignDoc::GetCurrent())
        document->m_HelpTopics.ShowTopic(topic);
}

} // namespace

// Cuts after the last separator of either kind, so "C:\Tools/a.exe" gives "a.exe". A path without
// a separator comes back whole, and one that ends in a separator gives an empty name.
std::string PrimerFileName(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

CPrimerFilesListCtrl::CPrimerFilesListCtrl(QWidget* parent) : CManagerListCtrl(parent) {
    m_ColumnNames = {"Filename", "Build Configurations", "Delete On Exit", "Used By Uninstall"};
    // Widths pair with the captions above by position, so a new column needs an entry in both
    // lists.
    m_ColumnWidths = {198, 116, 100, 100};
    m_strWidthsSection = "PrimerFilesList";
}

std::string CPrimerFilesListCtrl::GetColumnText(CObject* record, int, const std::string& caption) const {
    const CPrimerFile* file = PrimerOf(record);
    if (!file)
        return {};
    if (caption == "Filename")
        return file->SourcePath;
    if (caption == "Delete On Exit")
        return TrueFalse(file->DeleteOnExit);
    if (caption == "Used By Uninstall")
        return TrueFalse(file->NeededByUninstall);
    if (caption == "Build Configurations")
        return CBuildConfigManager::JoinConfigNames(file->BuildConfigs, ",");
    return {};
}

// Compares addresses, not contents, and so finds the row of that very object even when another
// entry looks the same. A negative start is taken as 0, and -1 means no match.
int CPrimerFilesListCtrl::FindItemByData(const CObject* record, int start) const {
    for (int i = std::max(start, 0); i < GetItemCount(); ++i)
        if (GetItemData(i) == record)
            return i;
    return -1;
}

// Returns the first match at or after start, so a caller can go on from the row behind a hit. Only
// the row's path is reduced to its last part; the name passed in must already be without a folder.
// Case is ignored: "setup.dll" matches a row holding "D:\x\Setup.DLL".
int CPrimerFilesListCtrl::FindItemByFileName(const std::string& name, int start) const {
    const std::string wanted = Latin1UpperCase(name);
    for (int i = std::max(start, 0); i < GetItemCount(); ++i)
        if (const CPrimerFile* file = PrimerOf(GetItemData(i)))
            if (Latin1UpperCase(PrimerFileName(file->SourcePath)) == wanted)
                return i;
    return -1;
}

CPrimerFilePropertiesDlg::CPrimerFilePropertiesDlg(QWidget* parent)
    : CDialog(parent), m_path(new CVRKEdit(this)), m_browse(new QPushButton(QStringLiteral("..."), this)),
      m_delete(new QCheckBox(tr("&Delete this file when the setup exits"), this)),
      m_uninstall(new QCheckBox(tr("&Used by the uninstall"), this)), m_tree(new CBuildConfigCheckTreeCtrl(this)) {
    setWindowTitle(tr("Primer File Properties"));
    setSizeGripEnabled(true);
    m_chooseFile = [this] {
        return GetOpenFileName(this, tr("Primer File"), QString(), tr("All Files (*)"));
    };
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("&File name:"), this));
    auto* row = new QHBoxLayout;
    row->addWidget(m_path, 1);
    row->addWidget(m_browse);
    layout->addLayout(row);
    layout->addWidget(m_delete);
    layout->addWidget(m_uninstall);
    layout->addWidget(new QLabel(tr("&Build configurations:"), this));
    layout->addWidget(m_tree, 1);
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    layout->addWidget(buttons);
    m_browse->setToolTip(tr("Browse for file"));
    connect(m_browse, &QPushButton::clicked, this, &CPrimerFilePropertiesDlg::OnBrowse);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] { ShowTopic("PRIMER_FILE_PROPERTIES"); });
}

bool CPrimerFilePropertiesDlg::OnInitDialog() {
    // The page fills in m_pBuildConfigs after construction, so the tree can be given it only here,
    // not in the constructor.
    m_tree->SetManager(m_pBuildConfigs);
    return CDialog::OnInitDialog();
}

void CPrimerFilePropertiesDlg::DoDataExchange(CDataExchange& dx) {
    DDX_Text(dx, m_path, m_strSourcePath);
    DDX_Check(dx, m_delete, m_nDeleteOnExit);
    DDX_Check(dx, m_uninstall, m_nNeededByUninstall);
    DDX_BuildConfigs(dx, m_tree, m_BuildConfigs);
}

void CPrimerFilePropertiesDlg::OnBrowse() {
    const std::string chosen = m_chooseFile();
    // An empty answer means that no file was chosen; the typed path then stays as it is.
    if (chosen.empty())
        return;
    // The edit must be set along with the string, because OnOK reads the edit again through
    // UpdateData and would otherwise bring back the old path.
    m_strSourcePath = chosen;
    m_path->setText(ToQt(chosen));
}

void CPrimerFilePropertiesDlg::OnOK() {
    if (!UpdateData(true))
        return;
    // Cleared so that the answer reflects this press of OK alone; null tells the page that no
    // entry is to be replaced.
    m_pReplace = nullptr;
    if (m_pPrimerFiles) {
        const std::string name = PrimerFileName(m_strSourcePath);
        for (const auto& file : *m_pPrimerFiles) {
            // The entry being edited is passed over, or saving it under its unchanged name would
            // raise the question below. "Setup.exe" and "setup.EXE" count as the same name.
            if (file.get() == m_pEditing || !AsciiEqualNoCase(PrimerFileName(file->SourcePath), name))
                continue;
            if (ShowMessage("A file with the name '" + name +
                                "' already exists in the list of primer files.\r\nWould you like "
                                "to replace the "
                                "existing file?",
                            "File Already Exists", MB_YESNO | MB_ICONQUESTION) != IDYES) {
                // Any answer but Yes keeps the dialog open with the path selected for another try.
                m_path->setFocus();
                m_path->selectAll();
                return;
            }
            // The first clash settles it, so at most one entry is replaced. Further entries of the
            // same name stay in the list and are caught by OnKillActive.
            m_pReplace = file.get();
            break;
        }
    }
    EndDialog(IDOK);
}

CPrimerFilesPage::CPrimerFilesPage(CObjectList<CPrimerFile>& files, const CBuildConfigManager* configs,
                                   QWidget* parent)
    : CResourceListPage("Primer Files", parent), m_files(files), m_configs(configs),
      m_list(new CPrimerFilesListCtrl(this)), m_add(new QPushButton(tr("&Add..."), this)),
      m_remove(new QPushButton(tr("&Remove"), this)), m_edit(new QPushButton(tr("&Edit..."), this)) {
    m_runProperties = [](CPrimerFilePropertiesDlg& dialog) { return dialog.DoModal(); };
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Files to extract to %TempLaunchFolder% when the setup starts:"), this));
    layout->addWidget(m_list, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {m_add, m_remove, m_edit})
        buttons->addWidget(button);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    m_add->setToolTip(tr("Add a primer file"));
    m_remove->setToolTip(tr("Remove selected primer file(s)"));
    m_edit->setToolTip(tr("Edit selected primer file"));

    // The handlers are matched by position, and a swapped line would still compile while tying a
    // command to the wrong action.
    AddRecordCommands(m_list, {kClipboardElement,
                               [this] { OnCut(); },
                               [this] { OnCopy(); },
                               [this] { OnPaste(); },
                               [this] { OnAdd(); },
                               [this] { OnRemove(); },
                               [this] { OnProperties(); },
                               {}});
    AddCommandButtons({{m_add, kAdd}, {m_remove, kDelete}, {m_edit, kProperties}});
    connect(m_list, &CPrimerFilesListCtrl::selectionChanged, this, &CPrimerFilesPage::UpdateButtons);
    connect(m_list, &CPrimerFilesListCtrl::rowActivated, this, [this] { Execute(kProperties); });
}

void CPrimerFilesPage::ShowHelp() {
    ShowTopic("PRIMER_FILES");
}

bool CPrimerFilesPage::OnInitDialog() {
    return OpenRecordList(m_files);
}

void CPrimerFilesPage::OnAdd() {
    CPrimerFilePropertiesDlg dialog(this);
    dialog.m_pBuildConfigs = m_configs;
    CBuildConfigManager::SetToAll(dialog.m_BuildConfigs);
    dialog.m_pPrimerFiles = &m_files;
    if (m_runProperties(dialog) != IDOK)
        return;
    CPrimerFile* file = dialog.m_pReplace;
    // A replaced entry is overwritten in place, so its existing row is looked up, with a result of
    // -1 raised to 0. Otherwise AppendRecord has to set file as well as return the row, since file
    // is null on that path and is used right after.
    const int row = file ? std::max(m_list->FindItemByFileName(PrimerFileName(file->SourcePath)), 0)
                         : AppendRecord(m_files, file);
    file->SourcePath = dialog.m_strSourcePath;
    file->DeleteOnExit = dialog.m_nDeleteOnExit;
    file->NeededByUninstall = dialog.m_nNeededByUninstall;
    file->BuildConfigs = dialog.m_BuildConfigs;
    FinishAdd(row);
}

void CPrimerFilesPage::OnProperties() {
    auto* file = dynamic_cast<CPrimerFile*>(m_list->GetSelectedObject());
    if (!file)
        return;
    // Looked up by address, so that another entry with the same file name cannot be taken for this
    // one.
    const int row = m_list->FindItemByData(file);
    CPrimerFilePropertiesDlg dialog(this);
    dialog.m_strSourcePath = file->SourcePath;
    dialog.m_nDeleteOnExit = file->DeleteOnExit;
    dialog.m_nNeededByUninstall = file->NeededByUninstall;
    dialog.m_BuildConfigs = file->BuildConfigs;
    dialog.m_pBuildConfigs = m_configs;
    dialog.m_pPrimerFiles = &m_files;
    dialog.m_pEditing = file;
    if (m_runProperties(dialog) != IDOK)
        return;
    file->SourcePath = dialog.m_strSourcePath;
    file->DeleteOnExit = dialog.m_nDeleteOnExit;
    file->NeededByUninstall = dialog.m_nNeededByUninstall;
    file->BuildConfigs = dialog.m_BuildConfigs;
    // The edited record keeps its place and already holds the new values. The other entry of that
    // name, or null if there was no clash, goes to FinishEdit together with the row.
    FinishEdit(dialog.m_pReplace, row);
}

void CPrimerFilesPage::OnRemove() {
    // With nothing deleted no undo state is saved, so Undo gains no step that changes nothing.
    if (m_list->DeleteSelected() > 0) {
        m_list->SaveUndoState();
        UpdateButtons();
    }
}

void CPrimerFilesPage::OnCopy() {
    CopySelection(kClipboardElement, [](CObject* record, CXMLOutput out) {
        const CPrimerFile* file = PrimerOf(record);
        // False covers both a record of another type and a WriteXML that fails.
        return file && file->WriteXML(out);
    });
}

void CPrimerFilesPage::OnCut() {
    // Copying has to come first, because the selected rows are gone after the removal.
    OnCopy();
    // The snapshot follows the deletion, so that Undo brings the rows back and Redo cuts again.
    OnRemove();
}

void CPrimerFilesPage::OnPaste() {
    // Pasted files go in at the list's insert index, while Add appends new ones. This method does
    // not ask about equal names; they come up when the page is left.
    PasteRecords(m_files, kClipboardElement, "PrimerFile", m_list->GetInsertIndex(), LVIS_SELECTED);
}

// Returning false keeps the page active, as usual for a property page. The old selection is
// dropped first, so that after a refusal only the clashing rows are selected.
bool CPrimerFilesPage::OnKillActive() {
    if (!UpdateData(true))
        return false;
    m_list->DeselectAll();
    for (int row = 0; row < m_list->GetItemCount(); ++row) {
        const CPrimerFile* file = PrimerOf(m_list->GetItemData(row));
        if (!file)
            continue;
        const std::string name = PrimerFileName(file->SourcePath);
        bool found = false;
        // With the same name in rows 0, 2 and 4, row 0 finds 2, then 4, then -1, and the three end
        // up selected. Starting at row + 1 is enough, since earlier rows were already compared
        // with those after them.
        for (int later = m_list->FindItemByFileName(name, row + 1); later >= 0;
             later = m_list->FindItemByFileName(name, later + 1)) {
            m_list->SetItemState(later, LVIS_SELECTED, LVIS_SELECTED);
            found = true;
        }
        if (!found)
            continue;
        m_list->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        // Only one name is reported at a time; duplicates of another name come up at the next
        // attempt to leave.
        ShowMessage("There is more than one file named '" + name + "' in this list.\r\n\r\nPlease correct the "
                    "selected items.",
                    "Duplicate Filenames Are Not Allowed", MB_OK | MB_ICONEXCLAMATION);
        m_list->setFocus();
        return false;
    }
    return CPropertyPage::OnKillActive();
}
