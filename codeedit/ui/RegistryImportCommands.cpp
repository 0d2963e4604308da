#include "codeedit/ui/RegistryImportCommands.h"

#include "codeedit/RegistryValuesImport.h"
#include "codeedit/ui/LeftOutListDlg.h"
#include "codeedit/ui/CodeSenseCtrl.h"
#include "common/ui/FileDialogFilter.h"
#include "importers/registry/ui/ImportRegistryValuesDlg.h"
#include "importers/ui/WorkProgressWindows.h"
#include "platform/Prompt.h"
#include "platform/RegistryStore.h"
#include "platform/qt/QtFileDialog.h"
#include "platform/qt/QtText.h"

#include <QApplication>
#include <QFileDialog>

#include <vector>

namespace {

constexpr int kWorkingWidth = 500;
constexpr int kWorkingHeight = 150;
// Entries a message box names; a longer list goes into a list that scrolls.
constexpr size_t kLeftOutInMessage = 5;

// Names what the import left out of the script, so that no key or value of the file goes
// missing unseen: a few in a message, more in a scrolling list that fits the screen and can be
// copied (a program's registry file may leave out thousands).
void ShowLeftOut(const std::vector<std::string>& leftOut, QWidget* parent) {
    if (leftOut.empty())
        return;
    if (leftOut.size() > kLeftOutInMessage) {
        CLeftOutListDlg dialog(kRegImportLeftOut, leftOut, parent);
        dialog.DoModal();
        return;
    }
    std::string text = kRegImportLeftOut;
    for (const std::string& entry : leftOut)
        text += "\r\n" + entry;
    ShowMessage(text, "Notice", MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

void CCodeEditorTextSink::InsertTextAtCaret(const std::string& text) { m_editor.InsertTextAtCaret(text); }

bool ImportREGFileIntoEditor(CCodeSenseCtrl& editor, const std::string& path, CWorkCancel* work) {
    CCodeEditorTextSink sink(editor);
    bool imported;
    std::string error;
    std::vector<std::string> leftOut;
    {
        // One insert for the whole import: the editor cannot take a large file's lines one
        // insert at a time in reasonable time.
        CBufferedScriptTextSink buffered(sink);
        CImportREGFile importer(buffered, work);
        imported = importer.Import(path);
        error = importer.GetErrorText();
        leftOut = importer.GetLeftOut();
    }
    // The working window goes before the result is told, or it would stand over the message.
    if (work)
        work->Finish();
    if (!imported)
        ShowMessage(kRegImportFailed + error, "Error", MB_OK | MB_ICONEXCLAMATION);
    ShowLeftOut(leftOut, &editor);
    return imported;
}

std::optional<std::string> ChooseREGFilePath(QWidget* parent) {
    QFileDialog dialog(parent, QObject::tr("Open"), QString(),
                       NameFiltersFromFilter("Registration Entries (*.reg)|*.reg|All files (*.*)|*.*||").join(";;"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix("reg");
    PrepareFileDialog(dialog);
    std::string chosen = ChosenFileName(dialog);
    if (chosen.empty())
        return std::nullopt;
    return chosen;
}

bool ImportREGFileWithProgress(CCodeSenseCtrl& editor, const std::string& path, QWidget* parent) {
    CWorkingDialogCancel working(parent, kWorkingWidth, kWorkingHeight);
    working.SetStatusText("Importing REG values...");
    return ImportREGFileIntoEditor(editor, path, &working);
}

void RunImportREGFileCommand(CCodeSenseCtrl& editor, QWidget* parent) {
    if (const auto path = ChooseREGFilePath(parent))
        ImportREGFileWithProgress(editor, *path, parent);
}

void RunImportRegistryValuesCommand(CCodeSenseCtrl& editor, QWidget* parent) {
    CImportRegistryValuesDlg dialog(parent);
    dialog.m_nWhatToImport = CImportRegistryValuesDlg::kSubkeysAndValues;
    if (dialog.DoModal() != IDOK)
        return;
    CWorkingDialogCancel working(parent, kWorkingWidth, kWorkingHeight);
    working.SetStatusText(kRegistryImportStatus);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ImportRegistryValues(vrk::CRegistryStore::Instance(), dialog.m_nRootIndex, dialog.m_strKeyPath,
                         dialog.m_nWhatToImport, dialog.m_bRecurse != 0,
                         [&](const std::string& text) { editor.AppendText(text); },
                         [&](const std::string& status) {
                             working.SetStatusText(status);
                             return !working.PumpAndTestCancel();
                         });
    QApplication::restoreOverrideCursor();
}
