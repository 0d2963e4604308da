/*
 * Takes a foreign file through a fixed sequence: find an importer, start a new project, convert,
 * open the result.
 */
#include "importers/ui/ProjectImportCommand.h"

#include "importers/ui/GUIProjectImportHost.h"
#include "model/document/DesignDoc.h"

bool OpenWithImporter(CDesignDoc& doc, const std::string& path, QWidget* mainWindow, QWidget* outputPane,
                      CHistoryEdit* outputEdit, const CProjectImportSteps& steps) {
    if (!doc.m_Importers.HasImporterFor(path))
        return false;
    if (steps.newProject)
        steps.newProject();
    // A path here means the old project was kept. True still goes back, so the caller does not
    // open the foreign file as a project.
    if (!doc.GetPathName().empty())
        return true;
    if (steps.updateViews)
        steps.updateViews();
    CGUIProjectImportHost host(doc, mainWindow, outputPane, outputEdit);
    host.m_chooseOutput = steps.chooseOutput;
    std::string output;
    if (doc.m_Importers.ImportProject(path, output, host) && steps.openProject)
        steps.openProject(output);
    return true;
}
