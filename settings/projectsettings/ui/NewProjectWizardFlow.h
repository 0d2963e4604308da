// A new project shaped by the new-project wizard. The wizard starts with the answers of its last
// finished run, kept in the profile (section "Preferences", keys "LastProjWiz_..."); after
// Finish the answers are kept again (the source folder only when it exists) and the emptied
// project takes them: session variables, platform, background window, theme, languages,
// dependency modules, a Visual Basic scan, uninstall, log and administrator options, supported
// systems and the files of the source folder. Cancel changes neither profile nor project.
#pragma once

#include <functional>

class CDesignDoc;
class CDesignView;
class CMainFrame;
class CMissingFilesDialog;
class CProjectWizard;
class QWidget;

// What tests answer in place of the user.
struct CNewProjectWizardHooks {
    // Runs the wizard; CProjectWizard::kFinished for Finish.
    std::function<int(CProjectWizard&)> runWizard;
    // The Visual Basic scan's dialog for files it cannot find.
    std::function<void(CMissingFilesDialog&)> runMissingFiles;
};

// The answers of the last finished run (or their defaults) and the project's languages and
// supported systems, into the pages.
void SeedProjectWizard(CProjectWizard& wizard, CDesignDoc& document);
// Keeps the answers in the profile and shapes the project from them. ARCHIVEVIEW lists the
// source folder's files and the scan's (none: no files are added and no scan runs).
void ApplyProjectWizard(const CProjectWizard& wizard, CDesignDoc& document, CDesignView* archiveView, QWidget* parent,
                        const CNewProjectWizardHooks& hooks = {});
// File > New with the wizard: nothing while the preference ShowProjWizard is off; else the
// seeded wizard runs over the main window and, after Finish, shapes the project, marks it
// modified and refreshes the file views.
void RunProjectWizard(CDesignDoc& document, CMainFrame& frame, const CNewProjectWizardHooks& hooks = {});
