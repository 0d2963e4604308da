// The file view's adding commands: Add Files (selected files, a folder, a folder tree), Add
// Folder Reference, and the single-file add that other windows use.
#include "files/ui/DesignView.h"

#include "common/DirectoryManager.h"
#include "common/PathFunctions.h"
#include "common/QNTextFile.h"
#include "files/AddFilesToProjectManager.h"
#include "files/FileEntryText.h"
#include "files/ui/AddTreeFileDialog.h"
#include "files/ui/WorkingProgress.h"
#include "model/SetupFileData.h"
#include "model/document/DesignDoc.h"
#include "model/document/DesignTimePath.h"
#include "platform/AppProfile.h"
#include "platform/FileFind.h"
#include "platform/HostPath.h"
#include "platform/PathSeparators.h"
#include "platform/Prompt.h"
#include "platform/TextCase.h"
#include "platform/qt/QtText.h"
#include "platform/qt/RefusedNames.h"
#include "shell/ui/ShellFolderDialog.h"

#include <QApplication>
#include <QTableView>

#include <algorithm>

namespace {

const char* const kNotEntered = "Could not set cur dir";
const char* const kNotAdded = "Files not added";

// Trailing separators of the folder are dropped first, so "/data" and "/data/" both give
// "/data/x.txt" for the name "x.txt".
std::string InFolder(const std::string& folder, const std::string& name) {
    return WithoutTrailingSeparators(folder) + "/" + name;
}

// "Description (*.a;*.b)" with pattern "*.a;*.b" in Qt's form: "Description (*.a *.b)".
QString QtFilter(const std::string& description, std::string pattern) {
    std::replace(pattern.begin(), pattern.end(), ';', ' ');
    // As a wildcard "*.*" asks for a dot in the name and would pass over a file called "Makefile";
    // "*" shows every file. Only a pattern that is exactly "*.*" is changed.
    if (pattern == "*.*")
        pattern = "*";
    return ToQt(description + " (" + pattern + ")");
}

} // namespace

// Answers from what the map learnt, so a batch calls Initialize once before its first lookup
// rather than once for each file.
int CDesignView::LookupNewFileDestination(const std::string& path, std::string& dest, std::string& rtSource) {
    return m_AddFiles->GetDestinationForSource(path, dest, rtSource);
}

// The progress object is set from outside through SetWorkingProgress and may be null; adding then
// runs without a dialog.
void CDesignView::ShowWorkingDialog(bool show) {
    if (m_progress)
        m_progress->Show(show);
}

// The adding loops call this before each item. It is both the place where waiting rows appear and
// the place where a Cancel is noticed, so a long loop without it would neither show its rows nor
// stop.
bool CDesignView::StopRequested() {
    // The rows added so far are shown some thirty times a second, not once a file.
    constexpr auto kShowRowsInterval = std::chrono::milliseconds(33);
    if (!m_pendingRows.empty() && std::chrono::steady_clock::now() - m_lastRowsShown >= kShowRowsInterval)
        FlushPendingRows();
    // Without a progress object there is nothing to cancel with, and the add runs to its end.
    return m_progress && m_progress->PumpAndCheckCancel();
}

// Adds the entry and its row, but leaves the statistics and the undo state to the caller, which
// closes a whole batch with one ListChanged. A null result doesn't tell a file already listed from
// one that could not be read.
CSetupFileData* CDesignView::AddFileToList(const std::string& path) {
    std::string dest, rtSource;
    if (LookupNewFileDestination(path, dest, rtSource) == 1)
        return nullptr;
    if (m_progress)
        m_progress->SetStatus("Adding file to project...\n" + ShortenPath(path, 50));
    std::unique_ptr<CSetupFileData> entry = MakeNewFileEntry(*m_addProject, path, dest, rtSource, m_nListKind);
    if (!entry)
        return nullptr;
    // The list takes over the entry here; the view goes on with a plain pointer to it.
    CSetupFileData* added = GetFileList().AddTail(entry.release());
    // The new row is asked to be selected but not updated at once. Commands that want only the new
    // rows selected at the end clear the selection before they add.
    InsertFileItem(added, false, true);
    m_doc.SetModifiedFlag();
    return added;
}

CSetupFileData* CDesignView::AddOneFile(const std::string& path) {
    m_AddFiles->Initialize(&GetFileList());
    const std::string base = GetListBaseFolder();
    // An empty base folder becomes the file's own folder before the file is added: "/a/b.txt"
    // gives "/a". For a path without a separator npos + 1 wraps to 0, and the folder is empty.
    if (base.empty())
        SetListBaseFolder(WithoutTrailingSeparators(path.substr(0, path.find_last_of("\\/") + 1)));
    CSetupFileData* entry = AddFileToList(path);
    if (!entry) {
        // Nothing was added, so a base folder set just above must not stay behind; a base that was
        // there already is simply set again.
        SetListBaseFolder(base);
        return nullptr;
    }
    ListChanged();
    return entry;
}

// Takes only the files directly in the folder; WalkTree calls it for each subfolder. Callers
// finish with ListChanged themselves.
void CDesignView::AddFolderFiles(const std::string& folder, bool rebuild) {
    CEditScope edit(*this);
    if (rebuild)
        m_AddFiles->Initialize(&GetFileList());
    // A folder that cannot be listed is reported by name instead of passing for an empty one.
    if (!CanListFolder(folder)) {
        ShowMessage(folder, kNotEntered, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    std::vector<std::string> refused;
    for (const CFindData& found : FindFiles(InFolder(folder, "*.*"))) {
        if (found.attributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        if (StopRequested())
            break;
        // Names with a character that cannot be held are gathered and shown together after the
        // loop, also after a Cancel, so that they don't interrupt the adding one by one.
        if (found.unheldCharacter != 0)
            refused.push_back(UnheldNameMessage(InFolder(folder, found.name), found.unheldCharacter));
        else
            AddFileToList(InFolder(folder, found.name));
    }
    ShowRefusedNames(refused, kNotAdded);
}

// The files directly in the folder are not added here; a caller that wants them runs
// AddFolderFiles on the same folder first.
void CDesignView::AddFolderTree(const std::string& folder, bool rebuild) {
    CEditScope edit(*this);
    if (rebuild)
        m_AddFiles->Initialize(&GetFileList());
    std::vector<std::pair<uint64_t, uint64_t>> seen;
    CFindData self;
    // The starting folder counts as seen from the outset, so a link below that leads back to it is
    // not followed.
    if (GetFindData(folder, self))
        seen.emplace_back(self.volume, self.fileIndex);
    WalkTree(folder, seen);
}

// Recurses with one shared list of seen folders, identified by volume and file index rather than
// by path, so a folder reached by two paths is also walked once. With subfolders A and B, and x
// inside A, the files come in the order A, A/x, B.
void CDesignView::WalkTree(const std::string& folder, std::vector<std::pair<uint64_t, uint64_t>>& seen) {
    std::vector<std::string> refused;
    for (const CFindData& found : FindFiles(InFolder(folder, "*.*"))) {
        if (!(found.attributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        if (StopRequested())
            break;
        if (found.unheldCharacter != 0) {
            refused.push_back(UnheldNameMessage(InFolder(folder, found.name), found.unheldCharacter));
            // Everything below a refused folder is left out with it.
            continue;
        }
        // A link back to a folder already walked would make the walk endless.
        const std::pair<uint64_t, uint64_t> id(found.volume, found.fileIndex);
        if (std::find(seen.begin(), seen.end(), id) != seen.end())
            continue;
        // Recorded before the folder is tried, so one that cannot be listed is reported once even
        // when several links lead to it.
        seen.push_back(id);
        const std::string sub = InFolder(folder, found.name);
        if (!CanListFolder(sub)) {
            ShowMessage(sub, kNotEntered, MB_OK | MB_ICONEXCLAMATION);
            continue;
        }
        // The map has learnt the list before the walk started, hence no rebuild for each
        // subfolder.
        AddFolderFiles(sub, false);
        WalkTree(sub, seen);
    }
    ShowRefusedNames(refused, kNotAdded);
}

QStringList CDesignView::AddFilesFilters() {
    QStringList filters;
    CQNTextFile text;
    // Load gives 0 on success. A missing file is no error; the built-in filters below are used
    // then.
    if (text.Load(GetProgramFolder(12) + "/_add_files_filters.txt") == 0)
        for (int i = 0; i < text.GetLineCount(); ++i) {
            std::string line = text.GetLine(i);
            while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
                line.pop_back();
            // A line reads "description|pattern", and what follows a second bar is cut off:
            // "Text|*.txt;*.log|" becomes "Text (*.txt *.log)". Lines without a bar are skipped.
            const size_t bar = line.find('|');
            if (line.empty() || bar == std::string::npos)
                continue;
            std::string pattern = line.substr(bar + 1);
            pattern.erase(std::find(pattern.begin(), pattern.end(), '|'), pattern.end());
            filters.append(QtFilter(line.substr(0, bar), pattern));
        }
    // A file that was read but held no usable line also ends with the built-in filters.
    if (!filters.isEmpty())
        return filters;
    return {QtFilter("All Files", "*.*"), QtFilter("Executable Files", "*.exe;*.dll;*.ocx"),
            QtFilter("Document Files", "*.doc;*.txt;*.wri;*.xls;*.pdf"),
            QtFilter("Graphic Files", "*.bmp;*.gif;*.jpg;*.pcx;*.tga;*.tif"),
            QtFilter("Web Files", "*.htm;*.html;*.htx;*.asp;*.alx;*.stm;*.shtml")};
}

void CDesignView::OnProjectAddFiles() {
    m_doc.SetBuiltInConstants();
    // The folder last added from, else the project's own folder, else the user's documents.
    const std::string& project = m_doc.GetPathName();
    const size_t cut = project.find_last_of("\\/");
    const std::string projectFolder = cut == std::string::npos ? GetPersonalFolder() : project.substr(0, cut);
    const std::string start = GetProfileString("Preferences", "LastFileAddDir", projectFolder);
    CAddTreeFileDialog dialog(this, tr("Add Files to Project"), ToQt(start), AddFilesFilters());
    const bool chosen = m_runAddFilesDialog ? m_runAddFilesDialog(dialog) : dialog.exec() == QDialog::Accepted;
    std::vector<std::string> refused;
    const std::vector<std::string> paths = dialog.GetPaths(refused);
    // Refused names are shown even when no usable path remains, but not after Cancel.
    if (chosen)
        ShowRefusedNames(refused, kNotAdded);
    if (!chosen || paths.empty())
        return;
    // Opened only after the dialog has closed, and kept through the final ListChanged, so the
    // window hears of the whole add once.
    CEditScope edit(*this);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ShowWorkingDialog(true);
    // The folder of the last path stands for the chosen folder. In the two folder modes the
    // selected paths serve only to name it; the files come from listing the folder.
    const std::string& last = paths.back();
    const std::string folder = WithoutTrailingSeparators(last.substr(0, last.find_last_of("\\/") + 1));
    WriteProfileString("Preferences", "LastFileAddDir", folder);
    if (GetListBaseFolder().empty())
        SetListBaseFolder(folder);
    m_table->clearSelection();
    m_AddFiles->Initialize(&GetFileList());
    switch (dialog.m_nAddMode) {
    case CAddTreeFileDialog::onlySelectedFiles:
        for (const std::string& path : paths)
            if (!StopRequested())
                AddFileToList(path);
        break;
    case CAddTreeFileDialog::folderFiles: AddFolderFiles(folder, false); break;
    default: {
        AddFolderFiles(folder, false);
        // The tree's files go below the chosen folder, whatever the list's base folder is.
        const std::string base = GetListBaseFolder();
        // With base "/p" and folder "/p/img" the base stays; with folder "/q/img" it is replaced
        // for the length of the walk and then put back, so that later adds still use the user's
        // base.
        const bool replaced = !IsPathUnderFolder(folder, base);
        if (replaced)
            SetListBaseFolder(folder);
        AddFolderTree(folder, false);
        if (replaced)
            SetListBaseFolder(base);
    }
    }
    ShowWorkingDialog(false);
    QApplication::restoreOverrideCursor();
    ListChanged();
}

// Both ways of asking give an empty string for Cancel, and the entry is then left as it was.
bool CDesignView::ChooseFolderForReference(CSetupFileData& entry) {
    std::string chosen;
    if (m_chooseFolder) {
        chosen = m_chooseFolder(entry.Source);
    } else {
        CShellFolderDialog dialog("Select Folder", entry.Source.c_str(), this);
        if (dialog.DoModal() == IDOK)
            chosen = dialog.GetFolderPath();
    }
    if (chosen.empty())
        return false;
    SetReferenceFolders(entry, chosen);
    return true;
}

std::unique_ptr<CSetupFileData> CDesignView::NewFolderReference() {
    return std::unique_ptr<CSetupFileData>(CSetupFileData::NewFolderReference());
}

// The order matters: the run-time folder and the destination are worked out from the full path, so
// Source holds that path until the last step shortens it.
void CDesignView::SetReferenceFolders(CSetupFileData& entry, const std::string& folder) {
    entry.Source = folder;
    entry.RTSource = kArchiveMarker;
    // Only the external list needs a run-time folder of its own; entries of the archive list keep
    // the marker.
    if (m_nListKind == 1)
        entry.RTSource =
            CDesignDoc::GetDefaultDestination(entry.Source, m_doc.m_ProjectData.BaseFolderExternal, "%SourceDrive%");
    // A folder inside the Windows or system folder is mapped to that folder's constant instead of
    // being placed below the application folder.
    if (IsInWindowsOrSystemFolder(entry.Source, m_doc.m_strWindowsFolder, m_doc.m_strSystemFolder))
        entry.Dest = MapToFolderConstant(entry.Source, m_doc.m_strWindowsFolder, m_doc.m_strSystemFolder);
    else
        entry.Dest = CDesignDoc::GetDefaultDestination(entry.Source, GetListBaseFolder(), "%AppFolder%");
    // A folder of the project's or the program's folder is kept through that folder's constant.
    entry.Source = ContractDesignTimePath(m_doc, folder);
}

void CDesignView::OnEditAddFolderReference() {
    std::unique_ptr<CSetupFileData> entry = NewFolderReference();
    if (!ChooseFolderForReference(*entry))
        return;
    m_table->clearSelection();
    AddFolderReferenceToList(entry.release());
    // AddFolderReferenceToList doesn't record an undo state, because a drop may add several
    // references and records them as one step.
    m_doc.SaveUndoState();
}

// Takes ownership of the entry and passes it to the list. Source and FileName must be filled in
// already; the extension, full name and missing flag are derived here.
void CDesignView::AddFolderReferenceToList(CSetupFileData* entry) {
    if (!entry) {
        ShowMessage("Error accessing item data.", "AddFolderReferenceToList", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (m_progress)
        m_progress->SetStatus("Adding file to project...\n" + ShortenPath(entry->FullName, 50));
    const size_t dot = entry->FileName.rfind('.');
    // The extension is kept in lower case and without its dot: "TXT" after the last dot gives
    // "txt", and a name without a dot gives an empty one.
    entry->Ext = dot == std::string::npos ? std::string() : AsciiLowerCase(entry->FileName.substr(dot + 1));
    entry->Source = WithoutTrailingSeparators(entry->Source);
    // Built after the trailing separators are gone from Source, and before the file's state is
    // read from the entry.
    entry->FullName = JoinFolderAndName(entry->Source, entry->FileName);
    entry->Missing = m_doc.UpdateFileVitals(*entry) ? 0 : 1;
    // Source may begin with a folder constant, while the base folder is kept as a real path, so it
    // is expanded first.
    if (GetListBaseFolder().empty())
        SetListBaseFolder(m_doc.ExpandDesignTimePath(entry->Source));
    GetFileList().AddTail(entry);
    InsertFileItem(entry, true, true);
    m_doc.SetModifiedFlag();
    UpdateStatistics();
}
