/*
 * Helps a page pick a text or HTML file and read it in. ExpandedFolderOf turns a typed path into a
 * start folder, ChooseScrollTextFile opens a dialog there and returns the pick, and
 * ImportScrollTextFile loads and converts the file. The functions hand plain strings to one
 * another and keep no state between calls.
 */
#include "screenedit/ui/ScrollTextFileDialog.h"

#include "common/QNTextFile.h"
#include "common/UserTextFile.h"
#include "common/ui/FileDialogFilter.h"
#include "model/base/SessionVariableManager.h"
#include "model/document/DesignDoc.h"
#include "platform/PathSeparators.h"
#include "platform/Prompt.h"
#include "platform/qt/QtFileDialog.h"
#include "platform/qt/QtText.h"

#include <QFileDialog>

namespace {

constexpr const char* kHtmlEntry = "HTML Files (*.htm;*.html)|*.htm;*.html|";
constexpr const char* kTextEntry = "Text Files (*.txt;*.text)|*.txt;*.text|";

} // namespace

std::string ScrollTextFileFilter(bool htmlFirst) {
    // The closing double bar comes with the last entry, so the other two can swap places freely.
    return std::string(htmlFirst ? kHtmlEntry : kTextEntry) + (htmlFirst ? kTextEntry : kHtmlEntry) +
           "All Files (*.*)|*.*||";
}

std::string ExpandedFolderOf(const std::string& path) {
    std::string expanded = path;
    if (CDesignDoc* document = CDesignDoc::GetCurrent()) {
        // The built-in constants are set before the expansion, which may need them. Without a
        // current project the path is used as typed.
        document->SetBuiltInConstants();
        expanded = document->m_SessionVarMgr.ExpandSessionVariables(path);
    }
    // C:\docs\readme.txt gives C:/docs, and a bare readme.txt gives an empty folder.
    const size_t slash = expanded.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : WithForwardSlashes(expanded.substr(0, slash));
}

std::string ChooseScrollTextFile(QWidget* parent, bool htmlFirst, const std::string& folder) {
    QFileDialog dialog(parent, QStringLiteral("Open"), ToQt(folder));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(NameFiltersFromFilter(ScrollTextFileFilter(htmlFirst)));
    PrepareFileDialog(dialog);
    return ChosenFileName(dialog);
}

bool ImportScrollTextFile(const std::string& path, std::string& text) {
    CQNTextFile file;
    const int result = file.Load(path);
    std::string imported;
    CTextFileFault fault;
    if (result == 0 && UserTextToProgramText(file.GetText(), imported, &fault)) {
        text = std::move(imported);
        return true;
    }
    // Reached with result 0 as well: the file was loaded but its conversion failed, and FAULT then
    // describes the character.
    const std::string why = result == 0 ? "could not be read: it holds " + TextFileFaultText(fault) +
                                               ", which the setup's text (code page 1252) cannot hold."
                            : result == 1 ? "could not be found."
                            : result == 2 ? "could not be opened."
                            : result == 3 ? "is to large to read."
                                          : "could not be read.";
    ShowMessage("Error: The specified file: '" + path + "' " + why, "Error", MB_OK | MB_ICONERROR);
    return false;
}
