/*
 * Takes one file from choice to result: the importer's lines collect in a buffer, and a single
 * flush hands them to the caller's sink.
 */
#include "importers/registry/ui/ImportRegFileCommand.h"

#include "common/ui/WorkingWithCancelDlg.h"
#include "importers/registry/ImportREGFile.h"
#include "importers/ui/WorkProgressWindows.h"
#include "platform/Prompt.h"
#include "platform/qt/QtText.h"

#include <QFileDialog>

bool RunImportRegFileCommand(QWidget* parent, CScriptTextSink& sink, std::string path) {
    if (path.empty())
        path = FromQt(QFileDialog::getOpenFileName(parent, QObject::tr("Import REG File"), QString(),
                                                   QObject::tr("Registration Entries (*.reg);;All files (*)")));
    if (path.empty())
        return false;
    bool ok;
    std::string error;
    {
        // This scope ends the working dialog before a failure message opens.
        CWorkingDialogCancel working(parent, 500, 150);
        working.SetStatusText("Importing REG values...");
        CBufferedScriptTextSink buffered(sink);
        CImportREGFile importer(buffered, &working);
        ok = importer.Import(path);
        error = importer.GetErrorText();
        // Flushed after a failed import too, so the lines written before the error still reach the
        // sink.
        buffered.Flush();
    }
    if (!ok)
        ShowMessage("Failed to import REG file:\r\n" + error, "Error", MB_OK | MB_ICONEXCLAMATION);
    return ok;
}
