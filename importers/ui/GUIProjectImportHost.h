// What an import of a foreign project needs of the design window: the save-file question for
// the converted project, the Output pane (shown and emptied first), the working dialog with its
// Cancel, and the document's importing flag while the import runs.
#pragma once

#include "importers/ProjectImportManager.h"
#include "importers/ui/WorkProgressWindows.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <string>

class CDesignDoc;
class CHistoryEdit;
class QWidget;

class CGUIProjectImportHost : public CProjectImportHost {
public:
    // OUTPUT_PANE is the window that holds OUTPUT_EDIT (a dock); either may be null.
    CGUIProjectImportHost(CDesignDoc& doc, QWidget* mainWindow, QWidget* outputPane, CHistoryEdit* outputEdit);
    ~CGUIProjectImportHost() override;

    std::string ChooseOutputFile(const std::string& proposedName) override;
    // The open (new, empty) project written to the path, nothing of the document changed.
    bool SaveEmptyProject(const std::string& path) override;
    void ClearOutput() override;
    // Sets or clears the document's importing flag and shows or closes the working dialog.
    void SetImporting(bool importing) override;

    // Answers the file question in place of the save dialog (tests); gets the proposed name.
    std::function<std::string(const std::string&)> m_chooseOutput;

private:
    CDesignDoc& m_doc;
    QWidget* m_mainWindow;
    QPointer<QWidget> m_pane;
    QPointer<CHistoryEdit> m_edit;
    CHistoryEditOutput m_output;
    std::unique_ptr<CWorkingDialogCancel> m_working;
};
