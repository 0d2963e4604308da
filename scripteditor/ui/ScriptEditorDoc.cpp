/*
 * Holds a script's path, title and modified state, and takes a save from the question to the
 * written file. DoFileSave runs through DoSave, which handles the title mark, and FrameworkSave,
 * which settles the name, to OnSaveDocument, which asks before replacing a file and lets the view
 * write it. The title carries the modified state as a trailing "*". m_diskVersion records the file
 * as last noted or written, and later saves to the same path are checked against it.
 */
#include "scripteditor/ui/ScriptEditorDoc.h"

#include "common/SaveQuestion.h"
#include "platform/FileFind.h"
#include "platform/Prompt.h"
#include "platform/RecentFileList.h"
#include "scripteditor/ui/CodeEditorView.h"
#include "scripteditor/ui/SEDocManager.h"

namespace qnse {

namespace {

constexpr const char* kProgramName = "QNScriptEditor";
constexpr const char* kUntitled = "Untitled";

std::string FileNameOf(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Takes off one trailing "*" at most: "Script1*" gives "Script1", and a title without the mark
// comes back unchanged.
std::string WithoutMark(std::string title) {
    if (!title.empty() && title.back() == '*')
        title.pop_back();
    return title;
}

}  // namespace

CQNScriptEditorDoc::CQNScriptEditorDoc(CSEDocManager& manager, QObject* parent) : QObject(parent), m_manager(manager) {}

void CQNScriptEditorDoc::SetPathName(const std::string& path) {
    m_path = path;
    SetTitle(FileNameOf(path));
}

void CQNScriptEditorDoc::SetTitle(const std::string& title) {
    m_title = title;
    emit titleChanged();
}

void CQNScriptEditorDoc::SetModifiedFlag(bool modified) {
    // The state is stored before the frames hear of the new title: they update Save from it
    // at once, not later when the program is idle.
    const bool changed = modified != m_modified;
    m_modified = modified;
    if (changed)
        UpdateTitleMark(modified, true);
}

// Brings the mark in line with MODIFIED without ever doubling it: "a.lua" becomes "a.lua*", and
// "a.lua*" stays as it is. With NOTIFY false the title changes without titleChanged, so listeners
// are not told of a passing state.
void CQNScriptEditorDoc::UpdateTitleMark(bool modified, bool notify) {
    std::string title = m_title;
    if (modified && (title.empty() || title.back() != '*'))
        title += "*";
    else if (!modified)
        title = WithoutMark(title);
    if (notify)
        SetTitle(title);
    else
        m_title = title;
}

bool CQNScriptEditorDoc::SaveModified() {
    if (!m_modified)
        return true;
    // The message names the script without its mark, and an untitled one by its title.
    std::string name = m_path.empty() ? WithoutMark(m_title) : FileNameOf(m_path);
    if (name.empty())
        name = kUntitled;
    // True means the caller may go on. Yes passes on the result of the save, so a cancelled Save
    // As dialog or a failed write also gives false. No returns true and leaves the modified flag
    // set.
    switch (ShowMessage("Save changes to " + name + "?", kProgramName, MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDCANCEL: return false;
    case IDYES: return DoFileSave();
    default: return true;
    }
}

// Call this while the text and the file agree, since later saves judge outside changes against
// this record. A document without a path has no record.
void CQNScriptEditorDoc::NoteDiskVersion() {
    m_diskVersion = m_path.empty() ? std::nullopt : vrk::SavedFileAt(m_path);
}

// A copy may land on the document's own file, for instance through a link. The record is then
// renewed, so that the next save does not take the program's own write for a change made by
// others.
void CQNScriptEditorDoc::NoteCopyWritten(const std::string& path) {
    if (m_path.empty() || !m_diskVersion)
        return;
    const std::optional<vrk::CSavedFile> copy = vrk::SavedFileAt(path, false);
    const std::optional<vrk::CSavedFile> own = vrk::SavedFileAt(m_path);
    // Only the document's own file in its own folder: a copy over a file that now stands at its
    // name elsewhere is no save of the document.
    if (copy && own && copy->file && own->file && copy->file->IsSameFile(*own->file) &&
        own->folderDevice == m_diskVersion->folderDevice && own->folderInode == m_diskVersion->folderInode)
        m_diskVersion = own;
}

bool CQNScriptEditorDoc::ConfirmReplaceChangedFile(const std::string& path,
                                                   std::optional<vrk::CSavedFile>& expected) const {
    // There is no earlier state to compare with for a new name or a document without a record, so
    // no question is asked here.
    if (!m_diskVersion || path != m_path) {
        // What stands there now, which the dialog asked about, is what the save replaces.
        expected = vrk::SavedFileAt(path, false);
        return true;
    }
    const std::string since = std::string(" after ") + kProgramName + " read it";
    const CSaveQuestionWords words{path + "\r\n\r\n",
                                   "This file",
                                   since,
                                   "the text",
                                   "this text",
                                   std::string("This file's folder is another folder now: the folder ") + kProgramName +
                                       " read it from was moved or renamed, and another folder, or a link to one, "
                                       "stands at its name.",
                                   " ",
                                   kProgramName};
    // The leading :: is needed: inside the class the bare name finds this method instead of the
    // shared function.
    return ::ConfirmReplaceChangedFile(*m_diskVersion, path, words, expected);
}

bool CQNScriptEditorDoc::ConfirmReplaceReadOnlyFile(const std::string& path) {
    // Judged by the file's permission bits, not by whether this process may write it: a user
    // with the rights to write anything is still asked about a file someone made read-only.
    const uint32_t attributes = GetFileAttributes(path);
    // A path without attributes, such as a new file's, and a folder pass without a question.
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) ||
        !(attributes & FILE_ATTRIBUTE_READONLY))
        return true;
    return ShowMessage(path +
                           "\r\n\r\nThis file is read-only. Replace it with the text in this window?\r\n\r\n"
                           "Yes writes this text over it, and the file stays read-only. No keeps the file "
                           "as it is; the text stays here, not saved.",
                       kProgramName, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDYES;
}

bool CQNScriptEditorDoc::OnSaveDocument(const std::string& path, vrk::CSavedFile& written) {
    std::optional<vrk::CSavedFile> expected;
    // Both questions come before the write, and declining either ends the save without the error
    // message below.
    if (!ConfirmReplaceChangedFile(path, expected) || !ConfirmReplaceReadOnlyFile(path))
        return false;
    std::string reason;
    // The modified flag is cleared only once the view reports success. A missing view counts as a
    // failed save, reported without a reason.
    if (m_view && m_view->SaveFile(path, &reason, expected ? &*expected : nullptr, written)) {
        SetModifiedFlag(false);
        return true;
    }
    const std::string what = m_path.empty() ? WithoutMark(m_title) : m_path;
    ShowMessage("The file could not be saved.\r\n\r\n" + what +
                    (reason.empty() ? "" : "\r\n\r\n" + reason),
                "Error", MB_OK | MB_ICONQUESTION);
    return false;
}

// The mark is taken off quietly first, because FrameworkSave may build the proposed file name from
// the title. Afterwards it is set again from m_modified, which a successful save has cleared, so a
// failed or cancelled save gets its "*" back.
bool CQNScriptEditorDoc::DoSave(const std::string& path, bool replace) {
    UpdateTitleMark(false, false);
    const bool saved = FrameworkSave(path, replace);
    UpdateTitleMark(m_modified, true);
    return saved;
}

bool CQNScriptEditorDoc::FrameworkSave(const std::string& path, bool replace) {
    std::string name = path;
    if (name.empty()) {
        name = m_path;
        // An untitled script proposes its title as the file name: "Script1" gives "Script1.lua",
        // while a title that already contains a dot is kept as it is.
        if (replace && name.empty()) {
            name = m_title;
            if (name.find('.') == std::string::npos)
                name += CSEDocManager::kDefaultExtension;
        }
        if (!m_manager.DoPromptFileName(name, "Save As", false))
            return false;
    }
    vrk::CSavedFile written;
    if (!OnSaveDocument(name, written))
        return false;
    // The next save replaces the file just written, and no other.
    if (replace || name == m_path)
        m_diskVersion = written;
    // The document takes on the new name only after the write succeeded. m_title is set here
    // without a signal; the closing UpdateTitleMark in DoSave announces it.
    if (replace) {
        m_path = name;
        m_title = FileNameOf(name);
        AddToRecentFiles(name);
    }
    return true;
}

// An untitled script passes an empty path, which makes FrameworkSave ask for a name.
bool CQNScriptEditorDoc::DoFileSave() { return DoSave(m_path); }

}  // namespace qnse
