/*
 * Asks for the path of a script to open or save and hands it back through the caller's string.
 * DoPromptFileName gathers title, start folder and proposed name into one request and gives it to
 * the chooser if one is set, otherwise to RunFileDialog; an absent or empty answer counts as
 * cancelled.
 */
#include "scripteditor/ui/SEDocManager.h"

#include "common/DirectoryManager.h"
#include "common/PathFunctions.h"
#include "platform/AppProfile.h"
#include "platform/FileFind.h"
#include "platform/qt/QtFileDialog.h"
#include "platform/qt/QtText.h"
#include "scripteditor/DirectoryManager.h"

#include <QApplication>
#include <QFileDialog>

namespace qnse {

namespace {

constexpr const char* kSection = "Directories";

std::optional<std::string> RunFileDialog(const CFileDialogRequest& request) {
    QFileDialog dialog(QApplication::activeWindow(), ToQt(request.title), ToQt(request.folder));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(request.open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilters({CSEDocManager::kFilter, QObject::tr("All Files (*)")});
    // mid(1) drops the leading dot: ".lua" becomes "lua".
    dialog.setDefaultSuffix(ToQt(request.defaultExtension).mid(1));
    if (!request.fileName.empty())
        dialog.selectFile(ToQt(request.fileName));
    PrepareFileDialog(dialog);
    std::string chosen = ChosenFileName(dialog);
    if (chosen.empty())
        return std::nullopt;
    return chosen;
}

}  // namespace

bool CSEDocManager::DoPromptFileName(std::string& fileName, const std::string& title, bool open) {
    const char* value = open ? "LastFileOpenDir" : "LastFileSaveAsDir";
    CFileDialogRequest request;
    request.open = open;
    request.title = title;
    request.folder = GetProfileString(kSection, value, GetFolder(3));
    if (!FolderExists(request.folder))
        ::CreateFolderPath(request.folder);
    // Both separators count: "C:\work/a.lua" proposes "a.lua", and a name without a folder is used
    // whole.
    const size_t slash = fileName.find_last_of("/\\");
    request.fileName = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    request.defaultExtension = kDefaultExtension;
    const std::optional<std::string> chosen = m_chooser ? m_chooser(request) : RunFileDialog(request);
    if (!chosen || chosen->empty())
        return false;
    // Reached only with a chosen path: after a cancel, the caller's string and the remembered
    // folder value stay as they were.
    fileName = *chosen;
    WriteProfileString(kSection, value, GetPathFolder(fileName));
    return true;
}

}  // namespace qnse
