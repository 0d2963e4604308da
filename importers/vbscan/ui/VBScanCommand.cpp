/*
 * Runs a Visual Basic project scan from its dialog to the closing message. RunScanVBProjectCommand
 * copies the dialog's answers into a CVBProjectScanner, which reaches the archive view and the
 * document through CDesignViewVBScanTarget. The target only refers to both, so they must outlive
 * it. The hooks can replace the two modal dialogs and supply the step that adds the runtime's
 * module.
 */
#include "importers/vbscan/ui/VBScanCommand.h"

#include "common/ListFunctions.h"
#include "files/AddFilesToProjectManager.h"
#include "files/ui/DesignView.h"
#include "importers/vbscan/VBProjectScanner.h"
#include "importers/vbscan/ui/MissingFilesDialog.h"
#include "importers/vbscan/ui/ScanVBProjectDlg.h"
#include "model/SetupFileData.h"
#include "model/document/DesignDoc.h"
#include "platform/FileFind.h"
#include "platform/PrivateProfile.h"
#include "platform/Prompt.h"
#include "platform/TextCase.h"

void CDesignViewVBScanTarget::RelearnFileList() { m_view.GetAddFilesMap().Initialize(&m_view.GetFileList()); }

CSetupFileData* CDesignViewVBScanTarget::AddFileToList(const std::string& path) {
    if (FileExists(path))
        return m_view.AddFileToList(path);
    // A file missing here is still listed, so that the user can locate it afterwards.
    std::string dest, rtSource;
    // An answer of 1 means no entry is made: the caller gets null and neither the list nor the
    // document changes.
    if (m_view.LookupNewFileDestination(path, dest, rtSource) == 1)
        return nullptr;
    auto* entry = new CSetupFileData;
    // Splits the path by hand: "C:\vb\Foo.OCX" gives Source "C:\vb", FileName "Foo.OCX" and Ext
    // "ocx". Without a slash the whole path is the name and Source is empty; without a dot Ext is
    // empty.
    const size_t slash = path.find_last_of("\\/");
    entry->FullName = path;
    entry->Source = slash == std::string::npos ? std::string() : path.substr(0, slash);
    entry->FileName = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = entry->FileName.rfind('.');
    entry->Ext = dot == std::string::npos ? std::string() : AsciiLowerCase(entry->FileName.substr(dot + 1));
    entry->Dest = dest;
    entry->RTSource = rtSource;
    entry->Overwrite = 1;
    // The file list and the caller share this one object, so later changes to the returned entry
    // are changes to the listed one.
    m_view.GetFileList().AddTail(entry);
    m_view.InsertFileItem(entry, false, false);
    m_doc.SetModifiedFlag();
    return entry;
}

void CDesignViewVBScanTarget::UpdateAllViews() { m_view.OnUpdate(0); }

void CDesignViewVBScanTarget::LocateMissingFiles(std::vector<CSetupFileData*>& missing) {
    CMissingFilesDialog dialog(m_parent);
    dialog.m_pDoc = &m_doc;
    // The dialog works on the caller's vector itself, so on return it holds just the entries still
    // not found.
    dialog.m_pMissing = &missing;
    dialog.m_updateViews = [this] { UpdateAllViews(); };
    if (m_runMissingFiles)
        m_runMissingFiles(dialog);
    else
        dialog.DoModal();
}

void CDesignViewVBScanTarget::RemoveFromList(CSetupFileData* entry) { RemoveObjectFromList(m_view.GetFileList(), entry); }

bool RunScanVBProjectCommand(CDesignDoc& doc, CDesignView& archiveView, QWidget* mainWindow,
                             const CVBScanCommandHooks& hooks) {
    CScanVBProjectDlg dialog(mainWindow);
    // Preselects Visual Basic 6.0.
    dialog.m_nVersion = 1;
    // Any answer but IDOK leaves before the document is touched, so no modified flag is set and no
    // undo state saved.
    if ((hooks.runScanDialog ? hooks.runScanDialog(dialog) : dialog.DoModal()) != IDOK)
        return false;
    CDesignViewVBScanTarget target(doc, archiveView, mainWindow);
    target.m_runMissingFiles = hooks.runMissingFiles;
    CVBProjectScanner scanner;
    scanner.m_nVersion = dialog.m_nVersion;
    scanner.m_strProjectPath = dialog.m_strProjectPath;
    // Only version 0 selects vb5.ini; every other value selects vb6.ini.
    scanner.m_strRuntimeListPath =
        doc.m_strProgramFolder + (dialog.m_nVersion == 0 ? "/Data/vbdata/vb5.ini" : "/Data/vbdata/vb6.ini");
    scanner.m_pTarget = &target;
    // Falls back to "NONE" when the list file has no RuntimeName, and that text is then passed on
    // as the module name.
    const std::string runtime =
        vrk::GetPrivateProfileString("VRKDATA", "RuntimeName", "NONE", ResolveCase(scanner.m_strRuntimeListPath));
    const bool ok = scanner.Scan();
    if (ok) {
        // A hook that is not set counts as a failure too. The notice does not change the outcome:
        // the success message still follows and the command returns true.
        if (!hooks.addDependencyModule || !hooks.addDependencyModule(runtime))
            ShowMessage("Failed to add VB runtime dependency module to project: " + runtime, "Notice");
        ShowMessage("Visual Basic project scan successful.", "Status");
    } else {
        ShowMessage("Failed to scan Visual Basic project.", "Status");
    }
    // Reached after a failed scan as well as a good one; only a dialog not closed with OK skips
    // it.
    doc.SetModifiedFlag();
    doc.SaveUndoState();
    return ok;
}
