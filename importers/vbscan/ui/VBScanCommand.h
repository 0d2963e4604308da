// The main window's Scan Visual Basic Project command: the scan dialog, the scan into the
// archive view (files missing on disk are still listed, so that the user can locate them), the
// runtime's dependency module and the closing messages.
#pragma once

#include "importers/vbscan/VBScanTarget.h"

#include <functional>
#include <string>

class CDesignDoc;
class CDesignView;
class QWidget;

// The archive view as the scan's file list.
class CDesignViewVBScanTarget : public CVBScanTarget {
public:
    CDesignViewVBScanTarget(CDesignDoc& doc, CDesignView& view, QWidget* parent) : m_doc(doc), m_view(view), m_parent(parent) {}

    void RelearnFileList() override;
    CSetupFileData* AddFileToList(const std::string& path) override;
    void UpdateAllViews() override;
    void LocateMissingFiles(std::vector<CSetupFileData*>& missing) override;
    void RemoveFromList(CSetupFileData* entry) override;

    // Runs the missing-files dialog; tests replace it.
    std::function<void(class CMissingFilesDialog&)> m_runMissingFiles;

private:
    CDesignDoc& m_doc;
    CDesignView& m_view;
    QWidget* m_parent;
};

// What the command asks of the program: the dependency module of the runtime added to the
// project by name (false when it cannot be); the scan dialog run (tests answer it).
struct CVBScanCommandHooks {
    std::function<bool(const std::string& moduleName)> addDependencyModule;
    std::function<int(class CScanVBProjectDlg&)> runScanDialog;
    std::function<void(class CMissingFilesDialog&)> runMissingFiles;
};

// Runs the command; true when the scan succeeded.
bool RunScanVBProjectCommand(CDesignDoc& doc, CDesignView& archiveView, QWidget* mainWindow,
                             const CVBScanCommandHooks& hooks);
