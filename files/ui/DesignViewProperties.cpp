// The properties of the selection: the sheet of one file or folder reference, filled from the
// entry and written back only on OK, or the sheet of several entries at once.
#include "files/ui/DesignView.h"

#include "files/AddFilesToProjectManager.h"
#include "files/FilePropChecks.h"
#include "files/ui/FilePropAdvanced.h"
#include "files/ui/FilePropConditions.h"
#include "files/ui/FilePropInfo.h"
#include "files/ui/FilePropNotes.h"
#include "files/ui/FilePropPackages.h"
#include "files/ui/FilePropSheet.h"
#include "files/ui/FilePropShortcut.h"
#include "files/ui/FolderPropInfo.h"
#include "files/ui/MultiPropManager.h"
#include "model/SetupFileData.h"
#include "model/document/DesignDoc.h"
#include "platform/PathSeparators.h"
#include "platform/Prompt.h"
#include "platform/TextCase.h"

namespace {

// The pages every sheet ends with.
struct CommonPages {
    CFilePropConditions* conditions;
    CFilePropPackages* packages;
    CFilePropNotes* notes;
};

// Creates the three pages, loads them and adds them to the sheet; a caller adds its own pages
// first to have them come before these. Values are copied from the entry, so Cancel needs no
// undoing of them. The build configurations, tree states and project packages are pointers into
// the document, which the pages reach directly.
CommonPages AddCommonPages(CFilePropSheet& sheet, CDesignDoc& doc, const CSetupFileData& entry, bool folder) {
    CommonPages pages{new CFilePropConditions, new CFilePropPackages, new CFilePropNotes};
    pages.conditions->m_bFolderRef = folder;
    pages.conditions->m_BuildConfigs = entry.BuildConfigs;
    pages.conditions->m_OSCond = entry.OSCond;
    pages.conditions->m_strRTCond = entry.RTCond;
    pages.conditions->m_pBuildConfigs = &doc.m_BuildConfigMgr;
    pages.conditions->m_pOSTreeStates = &doc.m_OSTreeExpandedStates;
    pages.packages->m_bFolderRef = folder;
    pages.packages->m_pProjectPackages = &doc.m_Packages;
    pages.packages->m_Packages = entry.Packages;
    pages.notes->m_bFolderRef = folder;
    pages.notes->m_strNotes = entry.Notes;
    for (CPropertyPage* page : std::initializer_list<CPropertyPage*>{pages.conditions, pages.packages, pages.notes})
        sheet.AddPage(page);
    return pages;
}

// Mirrors AddCommonPages for the values that belong to the entry, and is called only after OK. A
// value added to one of the pair has to be added to the other, or an edit is dropped.
void StoreCommonPages(const CommonPages& pages, CSetupFileData& entry) {
    entry.BuildConfigs = pages.conditions->m_BuildConfigs;
    entry.OSCond = pages.conditions->m_OSCond;
    entry.RTCond = pages.conditions->m_strRTCond;
    entry.Packages = pages.packages->m_Packages;
    entry.Notes = pages.notes->m_strNotes;
}

// Serves the file page and the folder reference page through their shared base. The name is left
// to the caller, which keeps it in the page's own field: m_strFileName for a file, m_strMask for a
// folder reference.
void FillGeneral(CEntryGeneralPage& page, const CSetupFileData& entry, bool external,
                 const std::function<std::string(const std::string&)>& chooseFolder) {
    page.m_strSource = entry.Source;
    page.m_strDesc = entry.Desc;
    page.m_strRTSource = entry.RTSource;
    page.m_strDest = entry.Dest;
    page.m_nOverwrite = entry.Overwrite;
    page.m_bExternal = external;
    page.m_chooseFolder = chooseFolder;
}

// The entry's full name is its local folder and the page's NAME (a file's name, a folder
// reference's mask).
void StoreGeneral(const CEntryGeneralPage& page, const std::string& name, CSetupFileData& entry) {
    entry.FileName = name;
    entry.Source = page.m_strSource;
    entry.Desc = page.m_strDesc;
    // An archive entry's run-time folder is the archive marker whatever the page shows.
    if (page.m_bExternal)
        entry.RTSource = page.m_strRTSource;
    entry.Dest = page.m_strDest;
    entry.Overwrite = uint8_t(page.m_nOverwrite);
    // Built last from the Source and FileName just stored; done earlier it would join the old
    // folder or name.
    entry.FullName = JoinFolderAndName(entry.Source, entry.FileName);
}

// Also loads the folder reference's page, through the same base type. The full name is passed as
// it stood when the sheet opened.
void FillAdvanced(CFilePropAdvanced& page, const CSetupFileData& entry, bool external) {
    page.m_bCompress = entry.Compress;
    page.m_bSupInUse = entry.SupInUse;
    page.m_bProtect = entry.Protect;
    page.m_bBackup = entry.Backup;
    page.m_bNoCRC = entry.NoCRC;
    page.m_bUseOrigAttr = entry.UseOrigAttr;
    page.SetAttributes(entry.Attr);
    page.m_bNoRemove = entry.NoRemove;
    page.m_bShared = entry.Shared;
    page.m_bRegOCX = entry.RegOCX;
    page.m_bRegTLB = entry.RegTLB;
    page.m_bRegTTF = entry.RegTTF;
    page.m_strTTFName = entry.TTFName;
    page.m_nInstallOrder = entry.InstallOrder;
    page.m_bExternal = external;
    page.m_strFullName = entry.FullName;
}

// The counterpart of FillAdvanced. The entry keeps its switches as bytes, hence the casts;
// m_bExternal and m_strFullName only inform the page and are not stored.
void StoreAdvanced(const CFilePropAdvanced& page, CSetupFileData& entry) {
    entry.Compress = uint8_t(page.m_bCompress);
    entry.SupInUse = uint8_t(page.m_bSupInUse);
    entry.Protect = uint8_t(page.m_bProtect);
    entry.Backup = uint8_t(page.m_bBackup);
    entry.NoCRC = uint8_t(page.m_bNoCRC);
    entry.UseOrigAttr = uint8_t(page.m_bUseOrigAttr);
    entry.Attr = page.GetAttributes();
    entry.NoRemove = uint8_t(page.m_bNoRemove);
    entry.Shared = uint8_t(page.m_bShared);
    entry.RegOCX = uint8_t(page.m_bRegOCX);
    entry.RegTLB = uint8_t(page.m_bRegTLB);
    entry.RegTTF = uint8_t(page.m_bRegTTF);
    entry.TTFName = page.m_strTTFName;
    entry.InstallOrder = page.m_nInstallOrder;
}

// Gives the part after the last dot in lower case, without the dot: "Setup.EXE" gives "exe",
// "a.tar.gz" gives "gz", and a name with no dot or a closing dot gives an empty string.
std::string ExtensionOf(const std::string& name) {
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : AsciiLowerCase(name.substr(dot + 1));
}

} // namespace

// Sends several selected rows to the multi-entry manager and opens a sheet itself for a single
// one. The steps after the edit run here only for the single entry, and only when its sheet was
// accepted.
void CDesignView::OnEditProperties() {
    const std::vector<int> rows = GetSelectedRows();
    if (rows.size() > 1) {
        CMultiPropManager(this, m_nListKind).EditSelection();
        return;
    }
    if (rows.empty())
        return;
    CSetupFileData* entry = m_model->EntryAt(rows[0]);
    if (!entry) {
        ShowMessage("Error accessing item data.", "OnEditProperties", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const bool changed = entry->FldRef ? EditFolderReferenceProperties(entry) : EditFileProperties(entry);
    if (!changed)
        return;
    // The entry already holds its new values when these steps run. The row number dates from
    // before the sheet was opened, so the rows must not have moved since.
    UpdateStatistics();
    m_doc.SaveUndoState();
    m_doc.SetModifiedFlag();
    UpdateFileItem(rows[0], true, true);
}

// Copies the entry into the pages, runs the sheet and copies the pages back only on OK. False
// therefore means that the entry's fields were not written here, and true tells OnEditProperties
// to record the change.
bool CDesignView::EditFileProperties(CSetupFileData* entry) {
    if (!entry) {
        ShowMessage("Error accessing file properties.", "EditFileProperties", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    const bool external = m_nListKind == 1;
    // The General page asks the map where files of a folder go and whether a path is listed.
    m_AddFiles->Initialize(&GetFileList());
    CFilePropSheet sheet(entry->FileName + " Properties", &m_doc.m_HelpTopics, this);

    auto* info = new CFilePropInfo(m_doc, this);
    FillGeneral(*info, *entry, external, m_chooseFolder);
    info->m_strFileName = entry->FileName;

    auto* shortcut = new CFilePropShortcut(m_doc);
    shortcut->m_bDesktop = entry->SCDesk;
    shortcut->m_bStartup = entry->SCStartup;
    shortcut->m_bQuickLaunch = entry->SCQLaunch;
    shortcut->m_bStartRoot = entry->SCStartRoot;
    shortcut->m_bStartProgs = entry->SCStartProgs;
    shortcut->m_bAppFolder = entry->SCAppFld;
    shortcut->m_bCustom = entry->SCCust;
    shortcut->m_strCustomPath = entry->CustSCPath;
    shortcut->m_nPinOption = entry->SCStartPinOption;
    shortcut->m_strDesc = entry->SCDesc;
    // An empty shortcut description is prefilled from the file's version strings, and OK stores it
    // like typed text. The built-in constants are set before the path that may contain them is
    // expanded.
    if (shortcut->m_strDesc.empty()) {
        m_doc.SetBuiltInConstants();
        shortcut->m_strDesc = GetFileVersionStrings(m_doc.ExpandDesignTimePath(entry->FullName));
    }
    shortcut->m_strComment = entry->SCComment;
    shortcut->m_strWorkFolder = entry->SCWork;
    shortcut->m_nRunMode = entry->IcoShowMd;
    shortcut->m_strArgs = entry->SCArgs;
    shortcut->m_wHotKey = entry->IcoHK;
    shortcut->m_nIconMode = entry->UseExtIco ? 1 : 0;
    shortcut->m_strIconPath = entry->IcoFN;
    // Unsigned in the entry, signed on the page. The cast back on OK restores the same number:
    // 4294967295 is -1 on the page and comes back unchanged.
    shortcut->m_nIconIndex = int(entry->IcoIdx);

    // Takes the General page as well, so info has to be created first.
    auto* advanced = new CFilePropAdvanced(m_doc, info);
    FillAdvanced(*advanced, *entry, external);

    sheet.AddPage(info);
    sheet.AddPage(shortcut);
    sheet.AddPage(advanced);
    const CommonPages common = AddCommonPages(sheet, m_doc, *entry, false);
    if (sheet.DoModal() != IDOK) {
        // The page flags when it has changed the add-files map; Cancel then sets the map up again
        // from the file list, since the entry stays as it was.
        if (info->m_bMapChanged)
            m_AddFiles->Initialize(&GetFileList());
        return false;
    }

    // Has to come before the next step, because the extension is taken from the FileName stored
    // here.
    StoreGeneral(*info, info->m_strFileName, *entry);
    entry->Ext = ExtensionOf(entry->FileName);

    entry->SCDesk = uint8_t(shortcut->m_bDesktop);
    entry->SCStartup = uint8_t(shortcut->m_bStartup);
    entry->SCQLaunch = uint8_t(shortcut->m_bQuickLaunch);
    entry->SCStartRoot = uint8_t(shortcut->m_bStartRoot);
    entry->SCStartProgs = uint8_t(shortcut->m_bStartProgs);
    entry->SCAppFld = uint8_t(shortcut->m_bAppFolder);
    entry->SCCust = uint8_t(shortcut->m_bCustom);
    entry->CustSCPath = shortcut->m_strCustomPath;
    entry->SCStartPinOption = uint8_t(shortcut->m_nPinOption);
    entry->SCDesc = shortcut->m_strDesc;
    entry->SCComment = shortcut->m_strComment;
    entry->SCWork = shortcut->m_strWorkFolder;
    entry->IcoShowMd = uint8_t(shortcut->m_nRunMode);
    entry->SCArgs = shortcut->m_strArgs;
    entry->IcoHK = shortcut->m_wHotKey;
    entry->UseExtIco = uint8_t(shortcut->m_nIconMode == 1);
    entry->IcoFN = shortcut->m_strIconPath;
    entry->IcoIdx = uint32_t(shortcut->m_nIconIndex);

    StoreAdvanced(*advanced, *entry);
    StoreCommonPages(common, *entry);
    return true;
}

// Follows the same fill, run and store path as EditFileProperties, but with no shortcut page, no
// add-files map and no change to Ext.
bool CDesignView::EditFolderReferenceProperties(CSetupFileData* entry) {
    if (!entry)
        return false;
    const bool external = m_nListKind == 1;
    CFilePropSheet sheet("Folder Reference Properties", &m_doc.m_HelpTopics, this);
    auto* info = new CFolderPropInfo(m_doc);
    FillGeneral(*info, *entry, external, m_chooseFolder);
    info->m_bRecurse = entry->Recurse;
    info->m_nMatchMode = entry->MatchMode;
    // A folder reference keeps its mask, such as "*.dll", in FileName; StoreGeneral puts it back
    // there and joins it to the folder.
    info->m_strMask = entry->FileName;
    auto* advanced = new CFolderPropAdvanced(m_doc);
    FillAdvanced(*advanced, *entry, external);
    sheet.AddPage(info);
    sheet.AddPage(advanced);
    const CommonPages common = AddCommonPages(sheet, m_doc, *entry, true);
    if (sheet.DoModal() != IDOK)
        return false;

    StoreGeneral(*info, info->m_strMask, *entry);
    entry->Recurse = uint8_t(info->m_bRecurse);
    entry->MatchMode = uint8_t(info->m_nMatchMode);
    StoreAdvanced(*advanced, *entry);
    StoreCommonPages(common, *entry);
    return true;
}
