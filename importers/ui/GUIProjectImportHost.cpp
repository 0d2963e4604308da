/*
 * Ties an import to the design window: the file question goes to a save dialog, the log to the
 * Output pane and cancelling to the working dialog. SetImporting brackets the run, as m_pWork is
 * set only between its two calls.
 */
#include "importers/ui/GUIProjectImportHost.h"

#include "common/ui/HistoryEdit.h"
#include "model/document/DesignDoc.h"
#include "platform/qt/QtFileDialog.h"
#include "platform/qt/QtText.h"

#include <QFileDialog>

CGUIProjectImportHost::CGUIProjectImportHost(CDesignDoc& doc, QWidget* mainWindow, QWidget* outputPane,
                                             CHistoryEdit* outputEdit)
    : m_doc(doc), m_mainWindow(mainWindow), m_pane(outputPane), m_edit(outputEdit), m_output(outputEdit) {
    // Set even without an edit, since the output then drops its lines.
    m_pOutput = &m_output;
    m_strProgramFolder = doc.m_strProgramFolder;
}

// Takes down the flag and the dialog even when an import ended without doing so.
CGUIProjectImportHost::~CGUIProjectImportHost() { SetImporting(false); }

std::string CGUIProjectImportHost::ChooseOutputFile(const std::string& proposedName) {
    if (m_chooseOutput)
        return m_chooseOutput(proposedName);
    QFileDialog dialog(m_mainWindow, QObject::tr("Save As Varkona 9 Project File"), ToQt(proposedName),
                       QObject::tr("Project Files (*.vrk);;All files (*)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Added when the typed name has no extension.
    dialog.setDefaultSuffix("vrk");
    PrepareFileDialog(dialog);
    return ChosenFileName(dialog);
}

bool CGUIProjectImportHost::SaveEmptyProject(const std::string& path) { return m_doc.WriteProjectFileCopy(path); }

void CGUIProjectImportHost::ClearOutput() {
    if (m_pane)
        m_pane->show();
    if (m_edit) {
        m_edit->show();
        m_edit->clear();
    }
}

void CGUIProjectImportHost::SetImporting(bool importing) {
    m_doc.m_nImporting = importing ? 1 : 0;
    if (importing) {
        m_working = std::make_unique<CWorkingDialogCancel>(m_mainWindow);
        m_pWork = m_working.get();
    } else {
        // Cleared first, so m_pWork does not point to a destroyed dialog.
        m_pWork = nullptr;
        m_working.reset();
    }
}
