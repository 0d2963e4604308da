// One open Lua script. The text lives in the editor window of the document's view; the
// document carries the path, the title and the modified state, and has the view write the file.
// While the script is modified its title ends with "*".
#pragma once

#include "platform/SaveTarget.h"

#include <QObject>
#include <optional>
#include <string>

namespace qnse {

class CQNCodeEditorView;
class CSEDocManager;

class CQNScriptEditorDoc : public QObject {
    Q_OBJECT
public:
    explicit CQNScriptEditorDoc(CSEDocManager& manager, QObject* parent = nullptr);

    void SetView(CQNCodeEditorView* view) { m_view = view; }
    CQNCodeEditorView* GetFirstView() const { return m_view; }

    const std::string& GetPathName() const { return m_path; }
    // Also names the document after the file.
    void SetPathName(const std::string& path);
    const std::string& GetTitle() const { return m_title; }
    // Stores the title and tells the frames.
    void SetTitle(const std::string& title);

    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true);
    // Adds "*" to the title when modified, takes a final "*" away when not; with NOTIFY the
    // frames are told.
    void UpdateTitleMark(bool modified, bool notify);

    // Remembers the version of the document's file on disk that its text is read from (the
    // file's identity and times, and its folder's), so that a save over a version the editor
    // never saw asks first.
    void NoteDiskVersion();
    // A copy of the text was written to PATH (Export); when that is the document's own file,
    // under whatever name, the disk now holds this editor's text and the next save does not ask.
    void NoteCopyWritten(const std::string& path);

    // Asks Yes, No or Cancel about a modified script; false for Cancel or a failed save.
    bool SaveModified();
    // Has the view write the text; a failure is shown and false returned. Before it writes over
    // the document's own file changed on disk since it was read or saved here, replaced by
    // another or gone, or in a folder that is another one now (moved, a link put at its name),
    // or over a file without write permission for its owner, it asks; No keeps the disk's
    // version and the text stays modified in the window (false). Yes keeps the file read-only.
    // Once saved, WRITTEN describes the file written.
    bool OnSaveDocument(const std::string& path, vrk::CSavedFile& written);
    // Saves to PATH, or asks for a path when it is empty; REPLACE makes the new path the
    // document's own. The dialog proposes the title without its "*".
    bool DoSave(const std::string& path, bool replace = true);
    // File > Save: to the document's path, or through Save As when it has none.
    bool DoFileSave();

signals:
    void titleChanged();

private:
    bool FrameworkSave(const std::string& path, bool replace);
    // Whether the save to PATH may go ahead, and what it may replace there (EXPECTED): the
    // document's own file as it was read or last saved, or after the user's Yes to the question
    // about its change, what stands there now; another path is a Save As, whose dialog asked
    // about a file there.
    bool ConfirmReplaceChangedFile(const std::string& path, std::optional<vrk::CSavedFile>& expected) const;
    // A file made read-only is replaced only when the user says so; No is the default.
    static bool ConfirmReplaceReadOnlyFile(const std::string& path);

    CSEDocManager& m_manager;
    CQNCodeEditorView* m_view = nullptr;
    std::string m_path;
    std::string m_title;
    bool m_modified = false;
    std::optional<vrk::CSavedFile> m_diskVersion;
};

}  // namespace qnse
