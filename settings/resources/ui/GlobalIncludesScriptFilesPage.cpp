/*
 * Edits the project's global script files: a dialog for the properties of one entry, and the page
 * that lists, adds, removes, reorders, copies and pastes entries. OnAdd and OnProperties fill the
 * dialog, run it through m_runProperties and write its values to the record only after IDOK. When
 * the name is already in the list, the dialog asks and hands the existing record back in
 * m_pReplace, and the page decides what becomes of it. OnKillActive looks for duplicates once more
 * before the page is left, which covers pasted entries that never went through the dialog.
 */
#include "settings/resources/ui/GlobalIncludesScriptFilesPage.h"

#include "builder/config/BuildConfigManager.h"
#include "builder/ui/BuildConfigCheckTreeCtrl.h"
#include "common/ClipboardText.h"
#include "common/DirectoryManager.h"
#include "common/QNXMLDocument.h"
#include "common/ui/VRKEdit.h"
#include "model/base/SessionVariableManager.h"
#include "model/document/DesignDoc.h"
#include "platform/AppProfile.h"
#include "platform/PathSeparators.h"
#include "platform/ProgramSpawn.h"
#include "platform/TextCase.h"
#include "platform/qt/QtFileDialog.h"
#include "platform/qt/QtText.h"
#include "settings/GlobalIncludeLuaFile.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kScriptEditorFile = 22;

// Null for a null record or one of another type; the callers skip such rows.
CGlobalIncludeLuaFile* IncludeOf(CObject* record) {
    return dynamic_cast<CGlobalIncludeLuaFile*>(record);
}

void ShowTopic(const char* topic) {
    // Without a current document there are no help topics to show, and the request is dropped.
    if (CDesignDoc* document = CDesignDoc::GetCurrent())
        document->m_HelpTopics.ShowTopic(topic);
}

// The script editor program of the program folder; on this system it has no ".exe".
std::string ScriptEditorProgram() {
    std::string program = GetProgramFile(kScriptEditorFile);
    const std::string exe = ".exe";
    // The last four characters are compared without regard to case, so "Editor.EXE" with its 10
    // characters is cut to the 6 of "Editor". The size test keeps the start of substr from going
    // below zero and a bare ".exe" from becoming empty.
    if (program.size() > exe.size() && AsciiEqualNoCase(program.substr(program.size() - exe.size()), exe))
        program.resize(program.size() - exe.size());
    return program;
}

} // namespace

CGlobalScriptIncludeProperties::CGlobalScriptIncludeProperties(QWidget* parent)
    : CDialog(parent), m_path(new CVRKEdit(this)), m_tree(new CBuildConfigCheckTreeCtrl(this)) {
    setWindowTitle(tr("Global Script File Properties"));
    setSizeGripEnabled(true);
    // The file question is a replaceable member, so OnBrowse can run without a real file dialog.
    m_chooseFile = [this](const std::string& folder) {
        return GetOpenFileName(this, tr("Script File"), ToQt(folder), tr("All Files (*)"));
    };
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("&File name:"), this));
    auto* row = new QHBoxLayout;
    auto* browse = new QPushButton(QStringLiteral("..."), this);
    browse->setToolTip(tr("Browse for file"));
    row->addWidget(m_path, 1);
    row->addWidget(browse);
    layout->addLayout(row);
    layout->addWidget(new QLabel(tr("&Build configurations:"), this));
    layout->addWidget(m_tree, 1);
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    layout->addWidget(buttons);
    connect(browse, &QPushButton::clicked, this, &CGlobalScriptIncludeProperties::OnBrowse);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] { ShowTopic("GLOBAL_SCRIPT_FILE_PROPERTIES"); });
}

bool CGlobalScriptIncludeProperties::OnInitDialog() {
    // The manager goes in before the base call, which by MFC convention runs DoDataExchange: the
    // tree must know the configurations before their ticks are set.
    m_tree->SetManager(m_pBuildConfigs);
    return CDialog::OnInitDialog();
}

// Serves both directions: members to controls when the dialog opens, controls to members on the
// UpdateData(true) in OnOK.
void CGlobalScriptIncludeProperties::DoDataExchange(CDataExchange& dx) {
    DDX_Text(dx, m_path, m_strPath);
    DDX_BuildConfigs(dx, m_tree, m_BuildConfigs);
}

void CGlobalScriptIncludeProperties::OnBrowse() {
    // Starts in the folder of the last chosen script, or in the program's own script folder when
    // none is remembered. Trailing separators are removed first, so "/opt/app/" gives
    // "/opt/app/Includes/Scripts" without a double slash.
    const std::string start = GetProfileString(
        "Preferences", "LastScriptFolder", WithoutTrailingSeparators(GetProgramFolder(0)) + "/Includes/Scripts");
    const std::string chosen = m_chooseFile(start);
    if (chosen.empty())
        return;
    // The member and the edit box are set together, so they agree whichever is read next.
    m_strPath = chosen;
    m_path->setText(ToQt(chosen));
    // Accepts both kinds of separator. For "/work/inc/a.lua" the last one is at 9, and the first
    // 10 characters, "/work/inc/", are remembered. A name without a separator leaves the
    // remembered folder as it was.
    const size_t slash = chosen.find_last_of("/\\");
    if (slash != std::string::npos)
        WriteProfileString("Preferences", "LastScriptFolder", chosen.substr(0, slash + 1));
}

// Checks in order: the exchange, the path, then clashes with other entries. The dialog closes only
// when all three pass. A refused path or a declined replacement leaves it open with the file name
// selected for typing over.
void CGlobalScriptIncludeProperties::OnOK() {
    if (!UpdateData(true))
        return;
    auto refuse = [this] {
        m_path->setFocus();
        m_path->selectAll();
    };
    // The path rules belong to the document, so without a current one this check is skipped. Any
    // result but 0 refuses the name, and reason holds the text to show.
    if (CDesignDoc* document = CDesignDoc::GetCurrent()) {
        std::string reason;
        if (document->ValidateFilePath(m_strPath, true, false, true, true, reason) != 0) {
            ShowMessage(reason, "Invalid Filename", MB_OK | MB_ICONEXCLAMATION);
            return refuse();
        }
    }
    // Cleared on each try: an earlier OK may have accepted one match and then been refused at the
    // next, leaving a record here that no longer applies.
    m_pReplace = nullptr;
    if (m_pIncludes)
        for (const auto& file : *m_pIncludes) {
            // The entry being edited does not clash with itself, so OK with an unchanged name asks
            // nothing. When adding, m_pEditing is not set and every entry is compared. Case is
            // ignored: "Setup.lua" and "setup.lua" count as the same file.
            if (file.get() == m_pEditing || !AsciiEqualNoCase(file->Filename, m_strPath))
                continue;
            if (ShowMessage("The file '" + m_strPath +
                                "'\r\nalready exists in the list of script files.\r\n\r\nWould you "
                                "like to replace "
                                "the existing file?",
                            "File Already Exists", MB_YESNO | MB_ICONQUESTION) != IDYES)
                return refuse();
            // Only notes the record; the list itself is changed by the page after the dialog
            // closes. The loop goes on, so each further match is asked about too and the last one
            // accepted is kept.
            m_pReplace = file.get();
        }
    EndDialog(IDOK);
}

// Works on the document's own file list by reference, so the document must outlive the page.
CGlobalIncludesScriptFilesPage::CGlobalIncludesScriptFilesPage(CDesignDoc& document, QWidget* parent)
    : CResourceListPage("Script Files", parent), m_document(document), m_files(document.m_GlobalIncludes.GetFiles()),
      m_list(new CScriptFilesListCtrl(this)), m_add(new QPushButton(tr("&Add..."), this)),
      m_remove(new QPushButton(tr("&Remove"), this)), m_edit(new QPushButton(tr("&Edit..."), this)),
      m_up(new QPushButton(QStringLiteral("\u25B2"), this)), m_down(new QPushButton(QStringLiteral("\u25BC"), this)),
      m_editScript(new QPushButton(tr("Edit &Script"), this)) {
    // Running the dialog and starting the editor both go through members, so the handlers can be
    // exercised without a window or another program.
    m_runProperties = [](CGlobalScriptIncludeProperties& dialog) { return dialog.DoModal(); };
    m_launch = [](const std::string& program, const std::vector<std::string>& arguments) {
        return StartDetachedProgram(program, arguments);
    };
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Script files to include during the build:"), this));
    layout->addWidget(m_list, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {m_add, m_remove, m_edit, m_up, m_down, m_editScript})
        buttons->addWidget(button);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    m_add->setToolTip(tr("Add a script file"));
    m_remove->setToolTip(tr("Remove selected script file(s)"));
    m_edit->setToolTip(tr("Edit selected script file"));
    m_up->setToolTip(tr("Move selected script file up"));
    m_down->setToolTip(tr("Move selected script file down"));
    m_editScript->setToolTip(tr("Edit the selected item's script"));

    // Cut copies before it removes, since the records are gone afterwards. If the user answers No
    // in OnRemove, the rows stay but the clipboard already holds them. The handlers are matched by
    // position, so their order matters.
    AddRecordCommands(m_list, {kClipboardElement, [this] { OnCopy(), OnRemove(); }, [this] { OnCopy(); },
                               [this] { OnPaste(); }, [this] { OnAdd(); }, [this] { OnRemove(); },
                               [this] { OnProperties(); }, [this](bool up) { OnMove(up); }});
    AddCommandButtons(
        {{m_add, kAdd}, {m_remove, kDelete}, {m_edit, kProperties}, {m_up, kMoveUp}, {m_down, kMoveDown}});
    // Edit Script is not one of the record commands, so it is connected directly and UpdateButtons
    // has to enable it.
    connect(m_editScript, &QPushButton::clicked, this, &CGlobalIncludesScriptFilesPage::OnEditScript);
    connect(m_list, &CScriptFilesListCtrl::selectionChanged, this, &CGlobalIncludesScriptFilesPage::UpdateButtons);
    connect(m_list, &CScriptFilesListCtrl::rowActivated, this, [this] { Execute(kProperties); });
}

// A command without a button of its own gives the Edit Script button.
QPushButton* CGlobalIncludesScriptFilesPage::Button(int command) const {
    QPushButton* button = CommandButton(command);
    return button ? button : m_editScript;
}

void CGlobalIncludesScriptFilesPage::ShowHelp() {
    ShowTopic("SCRIPT_FILES");
}

bool CGlobalIncludesScriptFilesPage::OnInitDialog() {
    return OpenRecordList(m_files);
}

void CGlobalIncludesScriptFilesPage::UpdateButtons() {
    const int selected = m_list->GetSelectedCount();
    // One or more rows will do, because OnEditScript passes all selected files to the editor
    // together.
    m_editScript->setEnabled(selected > 0);
    CResourceListPage::UpdateButtons();
}

void CGlobalIncludesScriptFilesPage::OnAdd() {
    CGlobalScriptIncludeProperties dialog(this);
    // A new entry starts with every configuration chosen; the user can narrow this in the dialog.
    CBuildConfigManager::SetToAll(dialog.m_BuildConfigs);
    dialog.m_pBuildConfigs = &m_document.m_BuildConfigMgr;
    dialog.m_pIncludes = &m_files;
    if (m_runProperties(dialog) != IDOK)
        return;
    CGlobalIncludeLuaFile* file = dialog.m_pReplace;
    // A clash the user agreed to replace reuses the existing record, which keeps its place in the
    // list. Otherwise AppendRecord makes a new one and sets file, which is null until then. A
    // negative search result becomes row 0, so the row number stays usable.
    const int row = file ? std::max(m_list->FindItemByFileName(dialog.m_strPath), 0) : AppendRecord(m_files, file);
    // An entry the user adds is not an automatic one. This also applies to a replaced record, so
    // OnRemove will no longer ask before removing it.
    file->Required = 0;
    file->Filename = dialog.m_strPath;
    file->BuildConfigs = dialog.m_BuildConfigs;
    FinishAdd(row);
}

// The dialog works on copies of the values, so Cancel leaves the record untouched. Required is not
// changed here, unlike in OnAdd.
void CGlobalIncludesScriptFilesPage::OnProperties() {
    CGlobalIncludeLuaFile* file = IncludeOf(m_list->GetSelectedObject());
    if (!file)
        return;
    const int row = m_list->GetNextSelected();
    CGlobalScriptIncludeProperties dialog(this);
    dialog.m_strPath = file->Filename;
    dialog.m_BuildConfigs = file->BuildConfigs;
    dialog.m_pBuildConfigs = &m_document.m_BuildConfigMgr;
    dialog.m_pIncludes = &m_files;
    // Tells the dialog which entry to leave out of its search for clashes.
    dialog.m_pEditing = file;
    if (m_runProperties(dialog) != IDOK)
        return;
    file->Filename = dialog.m_strPath;
    file->BuildConfigs = dialog.m_BuildConfigs;
    // The record already has its new name at this point. The first argument is the other entry the
    // user agreed to replace, or null when there was no clash.
    FinishEdit(dialog.m_pReplace, row);
}

void CGlobalIncludesScriptFilesPage::OnRemove() {
    // All questions come before anything is deleted, so a single No keeps every selected row,
    // including those already confirmed.
    for (int row = m_list->GetNextSelected(); row >= 0; row = m_list->GetNextSelected(row)) {
        const CGlobalIncludeLuaFile* file = IncludeOf(m_list->GetItemData(row));
        // Asks only about a required file whose name occurs once in the list. With two rows of
        // that name the count is 2 and the row is passed over without a question.
        if (!file || !file->Required || m_list->CountItemsByFileName(file->Filename) != 1)
            continue;
        if (ShowMessage("The file '" + file->Filename +
                            "'\r\nis an automatically included file which should usually not be "
                            "removed from your "
                            "project.\r\nRemoving this file may cause your setup to not function "
                            "properly.\r\n\r\nAre "
                            "you sure that you want to remove it from your project?",
                        "Confirm", MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
    }
    // When nothing was deleted there is no new state to undo to and the buttons need no update.
    if (m_list->DeleteSelected() > 0) {
        m_list->SaveUndoState();
        UpdateButtons();
    }
}

void CGlobalIncludesScriptFilesPage::OnMove(bool up) {
    if (up ? m_list->MoveSelectedUp() : m_list->MoveSelectedDown()) {
        m_list->SaveUndoState();
        // Returns the focus to the list after a move started from a button.
        m_list->setFocus();
    }
}

void CGlobalIncludesScriptFilesPage::OnCopy() {
    // Writes under the same element name that OnPaste reads; a record of another type makes the
    // writer return false.
    CopySelection(kClipboardElement, [](CObject* record, CXMLOutput out) {
        const CGlobalIncludeLuaFile* file = IncludeOf(record);
        return file && file->WriteXML(out);
    });
}

void CGlobalIncludesScriptFilesPage::OnPaste() {
    // The records go in before the first selected row, else where a new one would.
    const int selected = m_list->GetNextSelected();
    PasteRecords(m_files, kClipboardElement, CGlobalIncludeLuaFile::ELEMENT,
                 selected >= 0 ? selected : m_list->GetInsertIndex(), LVIS_SELECTED);
}

void CGlobalIncludesScriptFilesPage::OnEditScript() {
    std::vector<std::string> arguments;
    CSessionVariableManager constants;
    // Fills in the built-in constants, so a file name that contains them can be expanded to a real
    // path below.
    m_document.SetBuiltInConstants(nullptr, &constants);
    // Each path is an argument of its own: no text of the project can add arguments or reach
    // a shell.
    for (int row = m_list->GetNextSelected(); row >= 0; row = m_list->GetNextSelected(row))
        if (const CGlobalIncludeLuaFile* file = IncludeOf(m_list->GetItemData(row)))
            arguments.push_back(constants.ExpandSessionVariables(file->Filename));
    // The editor is started once with all the paths. With nothing selected it is not started at
    // all.
    if (!arguments.empty())
        m_launch(ScriptEditorProgram(), arguments);
}

// Refuses to leave the page while a file name appears more than once. For a.lua, b.lua, a.lua, row
// 0 searches from row 1, finds row 2 and selects it; the search from row 3 finds nothing; row 0 is
// then selected too and the message appears. The check ends with the first such name, so another
// one shows up on the next attempt.
bool CGlobalIncludesScriptFilesPage::OnKillActive() {
    if (!UpdateData(true))
        return false;
    // Starts from an empty selection, so after a refusal exactly the rows with the repeated name
    // are selected. The user's own selection is lost even when the page may be left.
    m_list->DeselectAll();
    for (int row = 0; row < m_list->GetItemCount(); ++row) {
        const CGlobalIncludeLuaFile* file = IncludeOf(m_list->GetItemData(row));
        if (!file)
            continue;
        bool found = false;
        // Looking only at later rows is enough, because earlier rows were already compared with
        // everything below them.
        for (int later = m_list->FindItemByFileName(file->Filename, row + 1); later >= 0;
             later = m_list->FindItemByFileName(file->Filename, later + 1)) {
            m_list->SetItemState(later, LVIS_SELECTED, LVIS_SELECTED);
            found = true;
        }
        if (!found)
            continue;
        m_list->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        ShowMessage("The file '" + file->Filename +
                        "'\r\nappears more than once in the list.\r\n\r\nPlease correct the "
                        "selected items.",
                    "Duplicates Are Not Allowed", MB_OK | MB_ICONEXCLAMATION);
        m_list->setFocus();
        return false;
    }
    return CPropertyPage::OnKillActive();
}
