/*
 * Runs the properties sheet for the open project file. The texts come from the project data and
 * the file facts from the disk; both are copied into the page members before the sheet opens, and
 * only the general page's texts are copied back after OK. Cancel returns before anything is
 * written, so the project, the undo states and the remembered preferences stay as they were.
 */
#include "settings/projectsettings/ui/ProjectFileProperties.h"

#include "common/FileInfo.h"
#include "common/ui/QNResizePropSheet.h"
#include "model/document/DesignDoc.h"
#include "platform/AppProfile.h"
#include "settings/projectsettings/ui/ProjFilePropsPages.h"

#include <QPushButton>

#include <ctime>

namespace {

constexpr const char* kUnsaved = "Unsaved Document";

// Turns seconds since 1970 into local time text; 0 in a UTC zone gives "Thursday, January 01, 1970
// - 00:00:00". A time that localtime_r cannot convert, or a text that does not fit the buffer
// (strftime then returns 0), gives "Unknown".
std::string LocalTimeText(int64_t seconds) {
    const std::time_t t = std::time_t(seconds);
    std::tm local{};
    if (!localtime_r(&t, &local))
        return "Unknown";
    char text[128];
    // strftime's names are the "C" locale's, whatever the user's locale.
    return std::strftime(text, sizeof text, "%A, %B %d, %Y - %H:%M:%S", &local) ? text : "Unknown";
}

class CProjFilePropsSheet : public CQNResizePropSheet {
public:
    CProjFilePropsSheet(CProjFilePropsGeneral& general, CProjFilePropsStats& stats, QWidget* parent)
        : CQNResizePropSheet("Project File Properties", parent) {
        m_strPlacementName = "ProjFileProps";
        SetApplyButton(false);
        GetButton(IDHELP)->show();
        AddPage(&general);
        AddPage(&stats);
    }
};

} // namespace

void FillProjectFileProperties(const CDesignDoc& doc, CProjFilePropsGeneral& general, CProjFilePropsStats& stats) {
    const std::string& path = doc.GetPathName();
    if (path.empty()) {
        general.m_strFileName = kUnsaved;
        stats.m_strSize = stats.m_strCreated = stats.m_strModified = stats.m_strAccessed = kUnsaved;
    } else {
        general.m_strFileName = path;
        CFileStatus status;
        // A project can have a path whose file has since been moved or deleted. The sheet still
        // opens then, with placeholder facts, because the descriptive texts below come from memory
        // and not from the file.
        if (GetFileStatus(path, status)) {
            stats.m_strSize = std::to_string(status.m_size);
            stats.m_strCreated = LocalTimeText(status.m_ctime);
            stats.m_strModified = LocalTimeText(status.m_mtime);
            stats.m_strAccessed = LocalTimeText(status.m_atime);
        } else {
            stats.m_strSize = "0";
            stats.m_strCreated = stats.m_strModified = stats.m_strAccessed = "Unknown";
        }
    }
    const CProjectData& data = doc.m_ProjectData;
    general.m_strTitle = data.ProjFileDesc;
    general.m_strAuthor = data.ProjFileAuthor;
    general.m_strCompany = data.ProjFileCompany;
    general.m_strCopyright = data.ProjFileCopyright;
    general.m_strURL = data.ProjFileURL;
    general.m_strEmail = data.ProjFileEmail;
    general.m_strComments = data.ProjFileNotes;
    // The two version texts are for display only: StoreProjectFileProperties does not take the
    // statistics page, so they cannot be changed from here.
    stats.m_strCreatedVersion = data.ProjFileCreatedVer;
    stats.m_strSavedVersion = data.ProjFileSavedVer;
}

void StoreProjectFileProperties(CDesignDoc& doc, const CProjFilePropsGeneral& general) {
    CProjectData& data = doc.m_ProjectData;
    data.ProjFileDesc = general.m_strTitle;
    data.ProjFileAuthor = general.m_strAuthor;
    data.ProjFileCompany = general.m_strCompany;
    data.ProjFileCopyright = general.m_strCopyright;
    data.ProjFileURL = general.m_strURL;
    data.ProjFileEmail = general.m_strEmail;
    data.ProjFileNotes = general.m_strComments;
    WriteProfileString("Preferences", "LastAuthor", general.m_strAuthor);
    WriteProfileString("Preferences", "LastCompany", general.m_strCompany);
    WriteProfileString("Preferences", "LastURL", general.m_strURL);
    WriteProfileString("Preferences", "LastEmail", general.m_strEmail);
    // The undo state is recorded after all seven texts are in the project data; keep new
    // assignments above this call.
    doc.SaveUndoState();
    doc.SetModifiedFlag(true);
}

int ShowProjectFileProperties(CDesignDoc& doc, QWidget* parent) {
    // The sheet owns its pages.
    auto* general = new CProjFilePropsGeneral(&doc.m_HelpTopics);
    auto* stats = new CProjFilePropsStats(&doc.m_HelpTopics);
    FillProjectFileProperties(doc, *general, *stats);
    CProjFilePropsSheet sheet(*general, *stats, parent);
    if (sheet.DoModal() != IDOK)
        return IDCANCEL;
    // The general page is still alive here, since the sheet that owns it is destroyed only when
    // this function returns.
    StoreProjectFileProperties(doc, *general);
    return IDOK;
}
