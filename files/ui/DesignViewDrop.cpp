// Files and folders dropped on a file view from the desktop's file manager.
#include "files/ui/DesignView.h"

#include "common/ui/QNConfirmQuestionDlg3But.h"
#include "files/AddFilesToProjectManager.h"
#include "model/SetupFileData.h"
#include "model/document/DesignDoc.h"
#include "platform/FileFind.h"
#include "platform/PathSeparators.h"
#include "platform/Prompt.h"
#include "platform/TextCase.h"
#include "platform/qt/QtText.h"
#include "platform/qt/RefusedNames.h"

#include <QApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTableView>
#include <QUrl>

#include <algorithm>

namespace {

// Judges by the name alone and ignores case, so "Demo.VRK" counts; whether the path is really a
// folder is for the caller to check.
bool IsProjectFile(const std::string& path) {
    const size_t dot = path.rfind('.');
    const size_t separator = path.find_last_of("\\/");
    return dot != std::string::npos && (separator == std::string::npos || dot > separator) &&
           AsciiLowerCase(path.substr(dot + 1)) == "vrk";
}

} // namespace

// Drops on a table reach its viewport, not the table widget itself, so only the viewport's events
// are handled and the rest go to the base class.
bool CDesignView::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_table->viewport())
        return CFileListView::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so the one cast serves both events.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        const QList<QUrl> urls = drag->mimeData()->urls();
        // One local file among the dragged items is enough to accept the drag; the names are
        // sorted out at the drop.
        const bool local = std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
        if (m_doc.m_nBuildRunning || !local)
            return CFileListView::eventFilter(watched, event);
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        std::vector<std::string> refused;
        const std::vector<std::string> paths = DroppedFileNames(*drop->mimeData(), refused);
        // The build is checked again because it may have started since the drag was accepted. A
        // drop with only refused names is still taken, so that the user is told about them.
        if (m_doc.m_nBuildRunning || (paths.empty() && refused.empty()))
            return CFileListView::eventFilter(watched, event);
        drop->acceptProposedAction();
        ShowRefusedNames(refused, "Files not added");
        if (!paths.empty())
            OnDropFiles(paths);
        return true;
    }
    default:
        return CFileListView::eventFilter(watched, event);
    }
}

int CDesignView::AskDropFolderMode(const std::string& folder) {
    const int mode = m_doc.m_Preferences.DropFolderMode;
    // A stored 0 or 1 answers without a question; with other values the user is asked for each
    // dropped folder.
    if (mode == 0 || mode == 1)
        return mode;
    CQNConfirmQuestionDlg3But question(window());
    question.m_strMessage = "Would you like to add this folder as a folder reference?\r\n\r\n" + folder;
    question.DoModal();
    // Cancel returns before the preference is touched, even if "don't ask again" was ticked.
    if (question.m_nAnswer == IDCANCEL)
        return -1;
    const int chosen = question.m_nAnswer == IDYES ? 0 : 1;
    if (question.m_bDontAskAgain) {
        ShowMessage("You can always change this option at any time from Preferences (Edit > Preferences)", "Notice",
                    MB_OK | MB_ICONINFORMATION);
        // Takes effect at once: further folders of the same drop follow this answer without a
        // question.
        m_doc.m_Preferences.DropFolderMode = chosen;
    }
    return chosen;
}

// The map learns the list once, each path is then added as a file, a folder reference or a
// folder's files, and one ListChanged at the end makes the whole drop a single undo step.
void CDesignView::OnDropFiles(const std::vector<std::string>& paths) {
    // One project file is opened, not added; the main window opens it once the drop is over.
    if (paths.size() == 1 && !FolderExists(paths.front()) && IsProjectFile(paths.front())) {
        emit projectDropped(ToQt(paths.front()));
        return;
    }
    CEditScope edit(*this);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_AddFiles->Initialize(&GetFileList());
    ShowWorkingDialog(true);
    m_table->clearSelection();
    for (const std::string& dropped : paths) {
        if (StopRequested())
            break;
        // Dropping "/p/img/" gives the path "/p/img" and the parent "/p"; without the trimming the
        // parent would come out as the folder itself.
        const std::string path = WithoutTrailingSeparators(dropped);
        const std::string parent = WithoutTrailingSeparators(path.substr(0, path.find_last_of("\\/") + 1));
        // An empty base folder is set from the first item handled; later items find it set.
        if (GetListBaseFolder().empty())
            SetListBaseFolder(parent);
        if (!FolderExists(path)) {
            AddFileToList(path);
            continue;
        }
        const int mode = AskDropFolderMode(path + "/");
        // Cancel ends the drop; what was added so far is recorded as at the normal end, so
        // that undo and redo keep it.
        if (mode < 0)
            break;
        if (mode == 0) {
            std::unique_ptr<CSetupFileData> entry = NewFolderReference();
            // The folders are worked out before the entry is handed over, since
            // AddFolderReferenceToList reads Source to build the full name.
            SetReferenceFolders(*entry, path);
            AddFolderReferenceToList(entry.release());
            continue;
        }
        // The dropped folder's own name is part of its files' destinations.
        const std::string base = GetListBaseFolder();
        // The base becomes the parent, not the dropped folder: for "/q/img" with base "/p" it is
        // "/q" while the files are added, which keeps "img" in their destinations. Afterwards "/p"
        // is put back for the next item.
        const bool replaced = !IsPathUnderFolder(parent, base);
        if (replaced)
            SetListBaseFolder(parent);
        // Both calls are needed, the first for the folder's own files and the second for those of
        // its subfolders.
        AddFolderFiles(path, false);
        AddFolderTree(path, false);
        if (replaced)
            SetListBaseFolder(base);
    }
    ShowWorkingDialog(false);
    QApplication::restoreOverrideCursor();
    ListChanged();
}
