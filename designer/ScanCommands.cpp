/*
 * Runs two scans for the archive file list, both starting from the view that shows it in the main
 * window. The Visual Basic scan leaves the adding to its command and supplies a hook for
 * dependency modules; the dependency scan collects paths in its dialog and adds them to the view
 * itself. Both refresh the views once the files are in.
 */
#include "designer/ScanCommands.h"

#include "common/DirectoryManager.h"
#include "files/AddFilesToProjectManager.h"
#include "files/ui/DesignView.h"
#include "importers/vbscan/ui/DependencyScannerDlg.h"
#include "importers/vbscan/ui/VBScanCommand.h"
#include "model/document/DesignDoc.h"
#include "platform/Prompt.h"
#include "settings/resources/DependencyModuleTemplateManager.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/MainTabbedView.h"

#include <string>
#include <vector>

namespace {

CDesignView* ArchiveView(CMainFrame& frame) {
    // Null when the page at that position is no CDesignView; both scans then stop before any
    // dialog.
    return dynamic_cast<CDesignView*>(frame.TabbedView()->View(CMainTabbedView::archiveFiles));
}

} // namespace

bool ScanVBProject(CDesignDoc& document, CMainFrame& frame, QWidget* parent) {
    CDesignView* view = ArchiveView(frame);
    if (!view)
        return false;
    CVBScanCommandHooks hooks;
    // The hook refers to document, and loads the templates anew for each name it is given.
    hooks.addDependencyModule = [&document](const std::string& name) {
        CDependencyModuleTemplateManager templates;
        templates.LoadTemplates();
        return templates.AddToProject(name, document.m_ProjectData.DependencyModules);
    };
    RunScanVBProjectCommand(document, *view, parent, hooks);
    frame.TabbedView()->UpdateAllViews(0);
    return true;
}

bool ScanFileDependencies(CDesignDoc& document, CMainFrame& frame, QWidget* parent) {
    CDesignView* view = ArchiveView(frame);
    if (!view)
        return false;
    std::vector<std::string> found;
    CDependencyScannerDlg dialog(parent);
    dialog.m_pResultList = &found;
    dialog.m_bExclude = true;
    dialog.m_strNegativeListPath = GetProgramFolder(12) + "/negativelist.ini";
    if (dialog.DoModal() != IDOK)
        return false;
    view->ShowWorkingDialog(true);
    view->GetAddFilesMap().Initialize(&document.m_ArchiveFiles);
    std::string& baseFolder = document.m_ProjectData.BaseFolderArchive;
    for (const std::string& path : found) {
        // Either separator counts. With no base folder set, /opt/app/a.so makes it /opt/app, and
        // later paths leave it alone.
        const size_t cut = path.find_last_of("\\/");
        if (baseFolder.empty() && cut != std::string::npos)
            baseFolder = path.substr(0, cut);
        view->AddFileToList(path);
    }
    view->ShowWorkingDialog(false);
    frame.TabbedView()->UpdateAllViews(0);
    document.SetModifiedFlag();
    document.SaveUndoState();
    return true;
}
