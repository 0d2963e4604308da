/*
 * Opens the project's sheets and tool dialogs through one table that maps a sheet identifier to a
 * function. The constructor fills the table, Provides asks it whether a sheet can be opened, and
 * Show finds the entry and runs it on the given document. The remaining methods are callbacks for
 * the Preferences dialog and pass its changes on to the main window or the current document.
 */
#include "designer/DesignSheets.h"

#include "builder/ui/BuildSettingsPropertySheet.h"
#include "codeedit/ui/EventScriptsSheet.h"
#include "designer/PackagesSheet.h"
#include "designer/PreferencesSheet.h"
#include "designer/ResourcesSheet.h"
#include "designer/ScanCommands.h"
#include "importers/report/ui/ProjectReportCommand.h"
#include "model/document/DesignDoc.h"
#include "model/document/ui/LanguageManager.h"
#include "platform/Prompt.h"
#include "screenedit/ui/ScreensSheet.h"
#include "settings/projectsettings/ui/ProjectFileProperties.h"
#include "settings/projectsettings/ui/ProjectSettings.h"
#include "settings/projectsettings/ui/UninstallSettings.h"
#include "settings/ui/CustomizeThemePage.h"
#include "shell/ui/CustomizeDialog.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/MainTabbedView.h"

#include <QTabWidget>

CDesignSheets::CDesignSheets(CMainFrame& frame) : m_frame(frame) {
    // Runners share one signature, so the dialogs' differing results become a bool here. Those
    // that capture this hold the object's address: a copy of the object would still run them on
    // the first one.
    m_runners[projectSettings] = [](int& page, CDesignDoc& doc, QWidget* parent) {
        return ShowProjectSettings(doc, page, parent) == IDOK;
    };
    m_runners[screens] = [](int& page, CDesignDoc& doc, QWidget* parent) {
        return ShowScreensSheet(doc, false, page, parent);
    };
    m_runners[uninstallScreens] = [](int& page, CDesignDoc& doc, QWidget* parent) {
        return ShowScreensSheet(doc, true, page, parent);
    };
    m_runners[resources] = [](int& page, CDesignDoc& doc, QWidget* parent) { return ShowResources(doc, page, parent); };
    m_runners[scanVBProject] = [this](int&, CDesignDoc& doc, QWidget* parent) {
        return ScanVBProject(doc, m_frame, parent);
    };
    m_runners[scanFileDependencies] = [this](int&, CDesignDoc& doc, QWidget* parent) {
        return ScanFileDependencies(doc, m_frame, parent);
    };
    m_runners[uninstallSettings] = [](int& page, CDesignDoc& doc, QWidget* parent) {
        return ShowUninstallSettings(doc, page, parent) == IDOK;
    };
    // The views are refreshed from inside the dialog call, whenever ShowBuildSettings runs the
    // callback, not after the test for IDOK.
    m_runners[buildSettings] = [this](int&, CDesignDoc& doc, QWidget* parent) {
        return ShowBuildSettings(doc, parent, [this] { m_frame.TabbedView()->UpdateAllViews(1); }) == IDOK;
    };
    m_runners[fileProperties] = [](int&, CDesignDoc& doc, QWidget* parent) {
        return ShowProjectFileProperties(doc, parent) == IDOK;
    };
    m_runners[languages] = [](int&, CDesignDoc& doc, QWidget* parent) { return RunLanguagesSheet(doc, parent); };
    m_runners[packages] = [](int&, CDesignDoc& doc, QWidget* parent) { return ShowPackages(doc, parent); };
    m_runners[preferences] = [this](int& page, CDesignDoc& doc, QWidget* parent) {
        return ShowPreferences(doc, page, *this, parent);
    };
    m_runners[actions] = [](int& page, CDesignDoc& doc, QWidget* parent) {
        return ShowEventScriptsSheet(doc, EventScriptsSheet::actions, page, parent);
    };
    m_runners[uninstallActions] = [](int& page, CDesignDoc& doc, QWidget* parent) {
        return ShowEventScriptsSheet(doc, EventScriptsSheet::uninstallActions, page, parent);
    };
    m_runners[customize] = [this](int& page, CDesignDoc& doc, QWidget* parent) {
        CCustomizeDialog dialog(m_frame, parent);
        dialog.AddPage(new CCustomizeThemePage(doc.m_Preferences, [this] { m_frame.ApplyGuiThemes(); }), "Theme");
        // The Theme page has to be added before this, or its index could not be selected.
        dialog.Pages()->setCurrentIndex(page);
        dialog.exec();
        // Read while the dialog still exists, and stored however it was closed, since the result
        // of exec is not used.
        page = dialog.Pages()->currentIndex();
        return true;
    };
    m_runners[projectReport] = [this](int&, CDesignDoc& doc, QWidget*) {
        return RunProjectReportCommand(doc, &m_frame, m_frame.OutputEdit()) != -1;
    };
}

bool CDesignSheets::Provides(Sheet sheet, int page) const {
    // Only resources has its page checked: page 5 is refused there, while another sheet with a
    // runner accepts it.
    return m_runners.count(sheet) != 0 && (sheet != resources || (page >= 0 && page <= 4));
}

bool CDesignSheets::Show(Sheet sheet, int& page, CDesignDoc& document, QWidget* parent) {
    // find adds no entry, where operator[] would insert an empty runner that throws when called
    // and makes Provides answer true.
    auto it = m_runners.find(sheet);
    return it != m_runners.end() && it->second(page, document, parent);
}

void CDesignSheets::SetAutoSaveTimer(int minutes) { m_frame.SetAutoSaveTimer(minutes); }

void CDesignSheets::SetUndoLevels(int levels) {
    // Without a current document the new level count is dropped here.
    if (CDesignDoc* doc = CDesignDoc::GetCurrent())
        doc->SetLevels(levels);
}

void CDesignSheets::ApplyGuiThemes() { m_frame.ApplyGuiThemes(); }

void CDesignSheets::RedrawFileViews() { m_frame.OnViewRefresh(); }
