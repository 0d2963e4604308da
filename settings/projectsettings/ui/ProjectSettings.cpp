/*
 * Opens the project settings as one sheet of six pages and writes the results into the project
 * after OK. Five pages work on their own copies, so Cancel needs no work for them. The session
 * variables are edited in place and depend on a copy taken beforehand.
 */
#include "settings/projectsettings/ui/ProjectSettings.h"

#include "common/ui/QNResizePropSheet.h"
#include "model/document/DesignDoc.h"
#include "platform/Prompt.h"
#include "settings/projectsettings/ui/AppearanceBGWindowPage.h"
#include "settings/projectsettings/ui/GenDesignOptions.h"
#include "settings/projectsettings/ui/GenDesignSessionVariablesPg.h"
#include "settings/projectsettings/ui/ProjSettingsLogsPage.h"
#include "settings/projectsettings/ui/ProjectSkinsPage.h"
#include "settings/projectsettings/ui/SetupRequirementsPage.h"

int ShowProjectSettings(CDesignDoc& doc, int page, QWidget* parent) {
    CProjectData& data = doc.m_ProjectData;
    CVRKHelpTopicDisplayer* help = &doc.m_HelpTopics;
    // Must be taken before the sheet runs: the variables page gets a pointer to the live list, and
    // Restore below can only bring back what was copied here.
    CSessionVariablesCopy variablesCopy(doc.m_SessionVarMgr);

    CQNResizePropSheet sheet("Project Settings", parent, page);
    sheet.SetApplyButton(false);
    sheet.SetHelpButton(true);
    // The pages are locals declared after the sheet, so they are destroyed before it. A Qt child
    // destroyed first leaves its parent, which then does not delete it again.
    CGenDesignSessionVariablesPg variables(help);
    variables.m_pVariables = &doc.m_SessionVarMgr;
    CAppearanceBGWindowPage background(help);
    background.Fill(data.MainWindow);
    CSetupRequirementsPage requirements(help);
    requirements.Fill(data.Requirements);
    CProjSettingsLogsPage logs(help);
    logs.Fill(data);
    CGenDesignOptions advanced(help);
    advanced.Fill(data);
    CProjectSkinsPage skin(data.UseSkinFile, data.SkinFilename, data.SkinSubStyle, help);
    // The order here gives the page numbers that callers pass in: 0 is the session variables, 3
    // the logs, 5 the skin.
    for (CPropertyPage* p : std::initializer_list<CPropertyPage*>{&variables, &background, &requirements, &logs,
                                                                  &advanced, &skin})
        sheet.AddPage(p);
    if (sheet.DoModal() != IDOK) {
        variablesCopy.Restore();
        return IDCANCEL;
    }
    background.Store(data.MainWindow);
    requirements.Store(data.Requirements);
    logs.Store(data);
    advanced.Store(data);
    bool useSkin = false;
    std::string skinFile, subStyle;
    skin.GetSkinSettings(useSkin, skinFile, subStyle);
    data.SetSkin(useSkin, skinFile, subStyle);
    doc.SaveUndoState();
    doc.SetModifiedFlag();
    return IDOK;
}
