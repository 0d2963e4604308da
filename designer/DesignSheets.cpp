#include "designer/DesignSheets.h"

#include "builder/ui/BuildSettingsPropertySheet.h"
#include "designer/PackagesSheet.h"
#include "designer/PreferencesSheet.h"
#include "importers/report/ui/ProjectReportCommand.h"
#include "model/document/DesignDoc.h"
#include "model/document/ui/LanguageManager.h"
#include "platform/Prompt.h"
#include "settings/projectsettings/ui/ProjectFileProperties.h"
#include "settings/projectsettings/ui/UninstallSettings.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/MainTabbedView.h"

CDesignSheets::CDesignSheets(CMainFrame& frame) : m_frame(frame) {
    m_runners[uninstallSettings] = [](int& page, CDesignDoc& doc, QWidget* parent) {
        return ShowUninstallSettings(doc, page, parent) == IDOK;
    };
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
    m_runners[projectReport] = [this](int&, CDesignDoc& doc, QWidget*) {
        return RunProjectReportCommand(doc, &m_frame, m_frame.OutputEdit()) != -1;
    };
}

bool CDesignSheets::Provides(Sheet sheet) const { return m_runners.count(sheet) != 0; }

bool CDesignSheets::Show(Sheet sheet, int& page, CDesignDoc& document, QWidget* parent) {
    auto it = m_runners.find(sheet);
    return it != m_runners.end() && it->second(page, document, parent);
}

void CDesignSheets::SetAutoSaveTimer(int minutes) { m_frame.SetAutoSaveTimer(minutes); }

void CDesignSheets::SetUndoLevels(int levels) {
    if (CDesignDoc* doc = CDesignDoc::GetCurrent())
        doc->SetLevels(levels);
}

void CDesignSheets::ApplyGuiThemes() { m_frame.ApplyGuiThemes(); }

void CDesignSheets::RedrawFileViews() { m_frame.OnViewRefresh(); }
