/*
 * Moves the project's uninstall record into the pages of a modal property sheet and, after OK,
 * back again. The pages work on their own copies of the values, so the record stays as it was
 * until the store step; the exception is the create switch, which the pages reach through a
 * pointer into the record and which has to be put back by hand on Cancel. Filling must come before
 * the sheet is shown, and storing must come while the sheet and its pages still exist. The fill
 * and store steps mirror each other, so a new setting needs a line in both.
 */
#include "settings/projectsettings/ui/UninstallSettings.h"

#include "common/ui/QNResizePropSheet.h"
#include "model/document/DesignDoc.h"
#include "settings/projectsettings/ui/AppearanceBGWindowPage.h"
#include "settings/projectsettings/ui/UninstallPages.h"

#include <QPushButton>

#include <array>

namespace {

// The support texts of the record in the grid's order.
template <class Data>
auto SupportFields(Data& d) {
    // A const record yields pointers to const strings and a mutable one yields writable pointers,
    // so filling and storing share one order. The 13 entries must match the page's text array and
    // its captions by position: entry 0 is the publisher, entry 12 the minor version.
    return std::array{&d.CPSIPublisher,       &d.CPSIPublisherURL, &d.CPSIHelpContactName, &d.CPSIHelpURL,
                          &d.CPSIProductVer,      &d.CPSIRegOwner,     &d.CPSIRegCompany,      &d.CPSIUpdateInfoURL,
                          &d.CPSIReadmeLink,      &d.CPSIComments,     &d.CPSIInstallLocation, &d.CPSIVersionMajor,
                          &d.CPSIVersionMinor};
}

class CUninstallSettingsSheet : public CQNResizePropSheet {
public:
    // The order of the AddPage calls gives PAGE its meaning: 0 is the basic settings and 1 the
    // background window, followed by control panel 2, shortcut 3 and logs 4. Without a background
    // page the last three move down to 1, 2 and 3.
    CUninstallSettingsSheet(const CUninstallPages& pages, QWidget* parent, int page)
        : CQNResizePropSheet("Uninstall Settings", parent, page) {
        SetApplyButton(false);
        GetButton(IDHELP)->show();
        AddPage(pages.settings);
        if (pages.background)
            AddPage(pages.background);
        // The list names its element type because the three pointers have different classes, from
        // which a bare braced list could not deduce one.
        for (CUninstallPageBase* p : std::initializer_list<CUninstallPageBase*>{pages.controlPanel, pages.shortcut,
                                                                              pages.logs})
            AddPage(p);
    }
};

} // namespace

void FillUninstallPages(const CUninstallData& data, const CUninstallPages& pages) {
    if (pages.background)
        pages.background->Fill(data.MainWindow);
    CUninstallBasicSettingsPage& s = *pages.settings;
    s.m_strFilesFolder = data.UninstallFilesFolder;
    s.m_strCfgFile = data.CfgFile;
    s.m_strExeLocation = data.UninstallEXELocation;
    s.m_bOverwriteDatFile = data.OverwriteDatFile;
    s.m_bOverwriteCtrlPanel = data.OverwriteCtrlPanel;
    s.m_bOverwriteSC = data.OverwriteSC;
    s.m_bAllowSilent = data.AllowSilent;
    s.m_bStartSilent = data.StartSilent;
    // This value lives in the main window's part of the record but is edited on the basic settings
    // page.
    s.m_bAlwaysOnTop = data.MainWindow.AlwaysOnTop;

    CUninstallControlPanelPage& cp = *pages.controlPanel;
    cp.m_bCreateCPEntry = data.CreateCPEntry;
    cp.m_strDesc = data.CPDesc;
    cp.m_strRegKeyName = data.RegKeyName;
    // The flag doubles as the index of the icon radio button, 0 or 1.
    cp.m_nIconMode = data.UseCustomCPIcon;
    cp.m_strIconFile = data.CustCPIconFN;
    cp.m_nIconIndex = data.CustCPIconIndex;
    const auto support = SupportFields(data);
    for (int i = 0; i < 13; ++i)
        cp.m_strSupport[i] = *support[i];

    CUninstallShortcutPage& sc = *pages.shortcut;
    sc.m_bCreateShortcut = data.CreateAppFldSC;
    sc.m_strDesc = data.AppFldSCDesc;
    sc.m_strComment = data.SCComment;
    sc.m_nIconMode = data.UseCustomAppFldSCIcon;
    sc.m_strIconFile = data.AppFldCustomIconFN;
    sc.m_nIconIndex = data.AppFolderSCIconIndex;

    CUninstallLogsPage& log = *pages.logs;
    log.m_bCreateLog = data.LFCreate;
    log.m_strFileName = data.LFFilename;
    log.m_nWriteMode = data.LFWriteMode;
    log.m_nDetailLevel = data.LFActionDetailLevel;
}

void StoreUninstallPages(CUninstallData& data, const CUninstallPages& pages) {
    // Comes before AlwaysOnTop is written below, so the basic settings page has the last word on
    // that field whatever the background page puts into MainWindow.
    if (pages.background)
        pages.background->Store(data.MainWindow);
    const CUninstallBasicSettingsPage& s = *pages.settings;
    data.UninstallFilesFolder = s.m_strFilesFolder;
    data.CfgFile = s.m_strCfgFile;
    data.UninstallEXELocation = s.m_strExeLocation;
    data.OverwriteDatFile = s.m_bOverwriteDatFile;
    data.OverwriteCtrlPanel = s.m_bOverwriteCtrlPanel;
    data.OverwriteSC = s.m_bOverwriteSC;
    data.AllowSilent = s.m_bAllowSilent;
    data.StartSilent = s.m_bStartSilent;
    data.MainWindow.AlwaysOnTop = uint8_t(s.m_bAlwaysOnTop);

    const CUninstallControlPanelPage& cp = *pages.controlPanel;
    data.CreateCPEntry = cp.m_bCreateCPEntry;
    data.CPDesc = cp.m_strDesc;
    data.RegKeyName = cp.m_strRegKeyName;
    data.UseCustomCPIcon = cp.m_nIconMode;
    data.CustCPIconFN = cp.m_strIconFile;
    data.CustCPIconIndex = cp.m_nIconIndex;
    const auto support = SupportFields(data);
    for (int i = 0; i < 13; ++i)
        *support[i] = cp.m_strSupport[i];

    const CUninstallShortcutPage& sc = *pages.shortcut;
    data.CreateAppFldSC = sc.m_bCreateShortcut;
    data.AppFldSCDesc = sc.m_strDesc;
    data.SCComment = sc.m_strComment;
    data.UseCustomAppFldSCIcon = sc.m_nIconMode;
    data.AppFldCustomIconFN = sc.m_strIconFile;
    data.AppFolderSCIconIndex = sc.m_nIconIndex;

    const CUninstallLogsPage& log = *pages.logs;
    data.LFCreate = uint8_t(log.m_bCreateLog);
    data.LFFilename = log.m_strFileName;
    // Expects pages that were filled first: an untouched mode of -1 would be narrowed to 255.
    data.LFWriteMode = uint8_t(log.m_nWriteMode);
    data.LFActionDetailLevel = uint8_t(log.m_nDetailLevel);
}

int ShowUninstallSettings(CDesignDoc& doc, int page, QWidget* parent) {
    CUninstallData& data = doc.m_UninstallData;
    // Taken before the pages exist, since they can change the switch in the record while the sheet
    // is open.
    const int32_t createBefore = data.CreateUninstall;
    CUninstallPages pages{new CUninstallBasicSettingsPage(&data.CreateUninstall, &doc.m_HelpTopics),
                          new CUninstallControlPanelPage(&data.CreateUninstall, &doc.m_HelpTopics),
                          new CUninstallShortcutPage(&data.CreateUninstall, &doc.m_HelpTopics),
                          new CUninstallLogsPage(&data.CreateUninstall, &doc.m_HelpTopics),
                          new CAppearanceBGWindowPage(&doc.m_HelpTopics)};
    pages.background->m_bUninstallMode = true;
    pages.background->m_pCreateUninstall = &data.CreateUninstall;
    FillUninstallPages(data, pages);
    CUninstallSettingsSheet sheet(pages, parent, page);
    if (sheet.DoModal() != IDOK) {
        // The values copied by the store step have not reached the record yet, so the switch is
        // put back on its own.
        data.CreateUninstall = createBefore;
        return IDCANCEL;
    }
    StoreUninstallPages(data, pages);
    // Follows the store, so the undo state is taken with the new values in place. It runs on every
    // OK, even when nothing was changed.
    doc.SaveUndoState();
    doc.SetModifiedFlag(true);
    return IDOK;
}
