/*
 * Opens one property sheet for several selected entries and writes the result back to them.
 * EditSelection chooses between the file sheet and the folder reference sheet. Both work in three
 * steps: collect the entries' values into holders, run the sheet, and on OK apply the holders to
 * the same entries. The holders are read after the sheet closes, so the pages must still exist
 * then. For files, the apply step also tests COM registration and fonts, and the names that fail
 * go into two lists shown at the end.
 */
#include "files/ui/MultiPropManager.h"

#include "common/RegistryDiskFunctions.h"
#include "files/AddFilesToProjectManager.h"
#include "files/MultiPropPackages.h"
#include "files/ui/DesignView.h"
#include "files/ui/FileListDlg.h"
#include "files/ui/FileOrFolderPropsDlg.h"
#include "files/ui/FilePropPackages.h"
#include "files/ui/FilePropSheet.h"
#include "files/ui/MultiFilePropShortcuts.h"
#include "files/ui/MultiPropAdvanced.h"
#include "files/ui/MultiPropConditions.h"
#include "files/ui/MultiPropInfo.h"
#include "model/SetupFileData.h"
#include "model/document/DesignDoc.h"
#include "platform/FileFind.h"
#include "platform/PathSeparators.h"
#include "platform/Prompt.h"

#include <QApplication>

#include <algorithm>

namespace {

// Qt keeps override cursors on a stack, so one set needs exactly one restore; the destructor gives
// it on any way out. The users below open an inner block for it, so that the normal cursor is back
// before a modal dialog appears.
struct CWaitCursor {
    CWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CWaitCursor() { QApplication::restoreOverrideCursor(); }
};

// The rows of the entries a sheet edited, to read their files again once all are edited.
std::vector<int> RowsOf(const std::vector<std::pair<int, CSetupFileData*>>& entries) {
    std::vector<int> rows;
    rows.reserve(entries.size());
    for (const auto& [row, entry] : entries)
        rows.push_back(row);
    return rows;
}

// The holders every sheet has besides its General page.
struct CommonHolders {
    CMultiPropAdvanced* advanced;
    CMultiPropConditions* conditions;
    // Held by value, unlike the two pages: the packages page gets a pointer to it in
    // AddCommonPages, so this struct must stay in place while the sheet runs.
    CMultiPropPackages packages;
};

void CollectCommon(CommonHolders& holders, const CSetupFileData& entry) {
    CMultiPropAdvanced& a = *holders.advanced;
    // The values must stand in Flag order, because the loop below adds flags[i] to m_Flags[i]. The
    // four attributes are single bits of Attr: 0x21 gives read-only 1, archive 1, hidden 0 and
    // system 0. The casts are needed since a braced list does not allow an int to be narrowed to
    // uint8_t.
    const uint8_t flags[CMultiPropAdvanced::flagCount] = {
        entry.Compress,           entry.SupInUse,           entry.Protect,           entry.Backup,
        entry.NoCRC,              entry.UseOrigAttr,        uint8_t(entry.Attr & 0x01 ? 1 : 0),
        uint8_t(entry.Attr & 0x20 ? 1 : 0), uint8_t(entry.Attr & 0x02 ? 1 : 0), uint8_t(entry.Attr & 0x04 ? 1 : 0),
        entry.NoRemove,           entry.Shared,             entry.RegOCX,            entry.RegTLB,
        entry.RegTTF};
    // Any nonzero flag becomes 1, so entries that store different nonzero values do not look
    // mixed.
    for (int i = 0; i < CMultiPropAdvanced::flagCount; ++i)
        a.m_Flags[i].AddValue(flags[i] ? 1 : 0);
    a.m_InstallOrder.AddValue(entry.InstallOrder);
    holders.conditions->m_OSCond.AddValue(entry.OSCond);
    holders.conditions->m_BuildConfigs.AddValue(entry.BuildConfigs);
    holders.conditions->m_RTCond.AddValue(entry.RTCond);
    holders.packages.AddValue(entry.Packages);
}

} // namespace

bool CMultiPropManager::EditSelection() {
    return EditSelection(m_pView, m_nViewKind);
}

// The result tells whether the selection was handled, not whether anything changed: it is true
// even when the user cancels the question or the sheet. It is false without a view.
bool CMultiPropManager::EditSelection(CDesignView* view, int viewKind) {
    if (!view)
        return false;
    // Kept for Expanded and for the overload without arguments, which repeats the edit with the
    // last view and kind.
    m_pView = view;
    m_nViewKind = viewKind;
    switch (GetSelectionKind(*view)) {
    case filesOnly: EditMultipleFiles(*view, viewKind); return true;
    case folderReferencesOnly: EditMultipleFolderReferences(*view, viewKind); return true;
    case both: {
        // One sheet edits one kind of entry, so a mixed selection needs a choice. The entries of
        // the other kind stay as they are, because SelectedEntries filters them out.
        CFileOrFolderPropsDlg question(view);
        if (question.DoModal() != IDOK)
            return true;
        if (question.m_nChoice == 1)
            EditMultipleFolderReferences(*view, viewKind);
        else
            EditMultipleFiles(*view, viewKind);
        return true;
    }
    default: return false;
    }
}

// Rows without an entry are skipped, and the search ends once both kinds have been seen. With no
// entries at all the result is filesOnly.
int CMultiPropManager::GetSelectionKind(const CDesignView& view) {
    int files = 0, folders = 0;
    for (int row : view.GetSelectedRows())
        if (const CSetupFileData* entry = view.GetModel()->EntryAt(row)) {
            (entry->FldRef ? folders : files)++;
            if (files && folders)
                return both;
        }
    return folders ? folderReferencesOnly : filesOnly;
}

// The pairs point at the model's own entries, not at copies. The edit methods keep them while the
// sheet is open, so the entries must not be removed or moved in that time.
std::vector<std::pair<int, CSetupFileData*>> CMultiPropManager::SelectedEntries(const CDesignView& view,
                                                                                bool folders) {
    std::vector<int> rows = view.GetSelectedRows();
    // Sorting makes the entries run in list order, whatever order the rows were selected in.
    std::sort(rows.begin(), rows.end());
    std::vector<std::pair<int, CSetupFileData*>> entries;
    for (int row : rows)
        if (CSetupFileData* entry = view.GetModel()->EntryAt(row); entry && bool(entry->FldRef) == folders)
            entries.emplace_back(row, entry);
    return entries;
}

// Without a view there is no document to expand the path with, so it goes to ResolveCase as it
// stands.
std::string CMultiPropManager::Expanded(const std::string& path) const {
    return ResolveCase(m_pView ? m_pView->GetDocument().ExpandDesignTimePath(path) : path);
}

void CMultiPropManager::ApplyAttributes(CSetupFileData& entry, const CMultiPropCheckbox* const attributes[4]) {
    // The entry's own flag is tested, so it must have been applied before. An entry that uses its
    // original attributes loses all stored bits, not just the four below.
    if (entry.UseOrigAttr == 1) {
        entry.Attr = 0;
        return;
    }
    // Same order as the attributes argument: read-only, archive, hidden, system.
    static constexpr uint32_t bits[4] = {0x01, 0x20, 0x02, 0x04};
    // An indeterminate box matches neither branch, so its bit stays. With Attr 0x21, read-only
    // unchecked, hidden checked and the other two indeterminate, the value goes to 0x20 and then
    // to 0x22.
    for (int i = 0; i < 4; ++i) {
        if (attributes[i]->m_nState == CMultiPropCheckbox::checked)
            entry.Attr |= bits[i];
        else if (attributes[i]->m_nState == CMultiPropCheckbox::unchecked)
            entry.Attr &= ~bits[i];
    }
}

// Replaces RegOCX by what the file itself supports and notes the file's name if that is nothing.
// It opens FullName, so the new folder and name must already be applied.
bool CMultiPropManager::CheckSelfRegistration(CSetupFileData& entry) {
    uint32_t error = 0;
    entry.RegOCX = IsSelfRegisteringFile(Expanded(entry.FullName), error, {}) ? 1 : 0;
    if (!entry.RegOCX)
        m_SelfRegisterReport.push_back(entry.FullName);
    return entry.RegOCX;
}

// The name lookup answers "Unknown" for a file it cannot read as a TrueType font; then the flag is
// cleared and the file noted. On success RegTTF is left untouched.
bool CMultiPropManager::CheckTrueTypeFont(CSetupFileData& entry) {
    if (GetTrueTypeFontName(Expanded(entry.FullName)) != "Unknown")
        return true;
    entry.RegTTF = 0;
    m_FontReport.push_back(entry.FullName);
    return false;
}

namespace {

// The General page's values of one selected entry, the same for files and folder references.
void CollectGeneralValues(CMultiPropInfo& info, const CSetupFileData& entry) {
    info.m_FileName.AddValue(entry.FileName);
    info.m_Source.AddValue(entry.Source);
    info.m_Desc.AddValue(entry.Desc);
    info.m_RTSource.AddValue(entry.RTSource);
    info.m_Dest.AddValue(entry.Dest);
    info.m_Overwrite.AddValue(entry.Overwrite);
}

// The General page's values given to one selected entry; its full name follows its folder and name.
void ApplyGeneralValues(const CMultiPropInfo& info, CSetupFileData& entry) {
    info.m_FileName.Apply(entry.FileName);
    info.m_Source.Apply(entry.Source);
    // Both parts must have their new values first. The registration, font and version lookups
    // later use FullName, so a stale path would make them read the old file.
    entry.FullName = JoinFolderAndName(entry.Source, entry.FileName);
    info.m_Desc.Apply(entry.Desc);
    info.m_RTSource.Apply(entry.RTSource);
    info.m_Dest.Apply(entry.Dest);
    info.m_Overwrite.Apply(entry.Overwrite);
}

// The sheet's pages and their holders, then the apply steps both sheets share.
void ApplyFlagsOrderAndConditions(CommonHolders& holders, CSetupFileData& entry, CMultiPropManager& manager,
                                  bool checkFiles) {
    CMultiPropAdvanced& a = *holders.advanced;
    using A = CMultiPropAdvanced;
    a.m_Flags[A::compress].Apply(entry.Compress);
    a.m_Flags[A::supInUse].Apply(entry.SupInUse);
    a.m_Flags[A::protect].Apply(entry.Protect);
    a.m_Flags[A::backup].Apply(entry.Backup);
    a.m_Flags[A::noCRC].Apply(entry.NoCRC);
    a.m_Flags[A::useOrigAttr].Apply(entry.UseOrigAttr);
    const CMultiPropCheckbox* const attributes[4] = {&a.m_Flags[A::readOnly], &a.m_Flags[A::archive],
                                                     &a.m_Flags[A::hidden], &a.m_Flags[A::system]};
    // This has to follow the line that applies UseOrigAttr. In a mixed selection the outcome then
    // differs by entry: those with the flag at 1 get Attr 0, the others take the boxes' states.
    CMultiPropManager::ApplyAttributes(entry, attributes);
    a.m_Flags[A::noRemove].Apply(entry.NoRemove);
    a.m_Flags[A::shared].Apply(entry.Shared);
    a.m_Flags[A::regOCX].Apply(entry.RegOCX);
    // The test looks at the entry after Apply, so a flag that was set earlier and left unchanged
    // is checked again too, not just one newly ticked.
    if (checkFiles && entry.RegOCX)
        manager.CheckSelfRegistration(entry);
    a.m_Flags[A::regTLB].Apply(entry.RegTLB);
    a.m_Flags[A::regTTF].Apply(entry.RegTTF);
    // Like the COM check, this may clear the flag that was just applied, so it must come after it.
    if (checkFiles && entry.RegTTF)
        manager.CheckTrueTypeFont(entry);
    a.m_InstallOrder.Apply(entry.InstallOrder);
    holders.conditions->m_OSCond.Apply(entry.OSCond);
    holders.conditions->m_BuildConfigs.Apply(entry.BuildConfigs);
    holders.conditions->m_RTCond.Apply(entry.RTCond);
    holders.packages.Apply(entry.Packages);
}

// The pages every sheet ends with, given their parameters.
void AddCommonPages(CFilePropSheet& sheet, CommonHolders& holders, CDesignDoc& doc, int viewKind, bool folder) {
    // OnInitDialog of the page reads the view kind to disable the compress box, so it is set
    // before the sheet runs.
    holders.advanced->m_nViewKind = viewKind;
    auto* packages = new CFilePropPackages;
    packages->m_bMultiSelect = true;
    packages->m_bFolderRef = folder;
    // The page works directly on the caller's holder, which is how its result reaches the apply
    // step.
    packages->m_pMultiProp = &holders.packages;
    packages->m_pProjectPackages = &doc.m_Packages;
    sheet.AddPage(holders.advanced);
    sheet.AddPage(holders.conditions);
    sheet.AddPage(packages);
}

} // namespace

int CMultiPropManager::EditMultipleFiles(CDesignView& view, int viewKind) {
    // Expanded needs the view, and this method can be called without going through EditSelection.
    m_pView = &view;
    CDesignDoc& doc = view.GetDocument();
    CVRKHelpTopicDisplayer* help = &doc.m_HelpTopics;
    CFilePropSheet sheet("Multiple File Properties", help, &view);
    auto* info = new CMultiFilePropInfo(doc, &view);
    info->m_nViewKind = viewKind;
    info->m_chooseFolder = view.m_chooseFolder;
    auto* shortcuts = new CMultiFilePropShortcuts(help);
    CommonHolders holders{new CMultiFilePropAdvanced(help), new CMultiPropConditions(false, help), {}};
    // Without the project's configurations the holder would collect nothing.
    holders.conditions->m_BuildConfigs.m_pManager = &doc.m_BuildConfigMgr;
    // Browse looks up the destination of a sample file through the view, so the map must know the
    // current list before the sheet opens.
    view.GetAddFilesMap().Initialize(&view.GetFileList());
    const auto entries = SelectedEntries(view, false);
    {
        CWaitCursor wait;
        for (const auto& [row, entry] : entries) {
            CollectGeneralValues(*info, *entry);
            // The order must match the indices of m_Locations and the pointer array in the apply
            // loop below; otherwise a box would show one location and change another.
            const uint8_t locations[] = {entry->SCDesk,        entry->SCStartup, entry->SCQLaunch, entry->SCStartRoot,
                                         entry->SCStartProgs, entry->SCAppFld,  entry->SCCust};
            for (int i = 0; i < CMultiFilePropShortcuts::locationCount; ++i)
                shortcuts->m_Locations[i].AddValue(locations[i] ? 1 : 0);
            shortcuts->m_CustSCPath.AddValue(entry->CustSCPath);
            shortcuts->m_SCWork.AddValue(entry->SCWork);
            shortcuts->m_SCArgs.AddValue(entry->SCArgs);
            shortcuts->m_IcoShowMd.AddValue(entry->IcoShowMd);
            shortcuts->m_SCStartPinOption.AddValue(entry->SCStartPinOption);
            CollectCommon(holders, *entry);
        }
        sheet.AddPage(info);
        sheet.AddPage(shortcuts);
        AddCommonPages(sheet, holders, doc, viewKind, false);
    }
    const int result = sheet.DoModal();
    // A Browse asked the add-files map about the new folder; it learns the list again.
    view.GetAddFilesMap().Initialize(&view.GetFileList());
    if (result != IDOK)
        return result;

    // The lists are members and still hold the names from an earlier edit, which must not turn up
    // in this one's reports.
    m_SelfRegisterReport.clear();
    m_FontReport.clear();
    {
        CWaitCursor wait;
        doc.SetBuiltInConstants();
        for (const auto& [row, entry] : entries) {
            ApplyGeneralValues(*info, *entry);
            // Pointers this time, so that Apply writes into the entry itself.
            uint8_t* locations[] = {&entry->SCDesk,        &entry->SCStartup, &entry->SCQLaunch, &entry->SCStartRoot,
                                    &entry->SCStartProgs, &entry->SCAppFld,  &entry->SCCust};
            bool anyLocation = false;
            for (int i = 0; i < CMultiFilePropShortcuts::locationCount; ++i) {
                shortcuts->m_Locations[i].Apply(*locations[i]);
                // Uses the value after Apply, so a location that the entry already had and that
                // was left mixed counts as well.
                anyLocation = anyLocation || *locations[i];
            }
            shortcuts->m_CustSCPath.Apply(entry->CustSCPath);
            // An entry that ends up with a shortcut but no description gets one from its file; an
            // existing description is kept. The general values are applied by now, so the file is
            // looked up in its new folder.
            if (anyLocation && entry->SCDesc.empty())
                entry->SCDesc = GetFileVersionStrings(Expanded(entry->FullName));
            shortcuts->m_SCWork.Apply(entry->SCWork);
            shortcuts->m_SCArgs.Apply(entry->SCArgs);
            shortcuts->m_IcoShowMd.Apply(entry->IcoShowMd);
            shortcuts->m_SCStartPinOption.Apply(entry->SCStartPinOption);
            ApplyFlagsOrderAndConditions(holders, *entry, *this, true);
        }
        view.UpdateFileItems(RowsOf(entries));
    }
    // The rows refer to the member lists rather than copying them. A report is shown just when its
    // list has names, fonts first, and after the wait cursor is gone.
    const struct {
        const std::vector<std::string>& files;
        const char* caption;
        const char* message;
    } reports[] = {{m_FontReport, "Invalid Font Files",
                    "The Register as TrueType Font setting has been disabled for the following files, which are not "
                    "valid TrueType font files:"},
                   {m_SelfRegisterReport, "DLL Self Register",
                    "The Register COM Interfaces setting has been disabled for the following files, which do not "
                    "support DLLRegisterServer:"}};
    for (const auto& r : reports)
        if (!r.files.empty()) {
            CFileListDlg report(&view);
            report.m_strCaption = r.caption;
            report.m_strMessage = r.message;
            report.m_Files = r.files;
            report.DoModal();
        }
    // Reached after OK alone. The undo state is saved once, when all entries are changed, so it
    // takes in the whole edit.
    doc.SetModifiedFlag();
    doc.SaveUndoState();
    view.UpdateStatistics();
    return result;
}

// Follows the same steps as the file version, without the shortcuts page, the file checks and
// their reports. The add-files map is not prepared, because Browse asks it about files but not
// about folder references.
int CMultiPropManager::EditMultipleFolderReferences(CDesignView& view, int viewKind) {
    m_pView = &view;
    CDesignDoc& doc = view.GetDocument();
    CVRKHelpTopicDisplayer* help = &doc.m_HelpTopics;
    CFilePropSheet sheet("Multiple Folder Reference Properties", help, &view);
    auto* info = new CMultiFolderPropInfo(doc, &view);
    info->m_nViewKind = viewKind;
    info->m_chooseFolder = view.m_chooseFolder;
    CommonHolders holders{new CMultiFolderPropAdvanced(help), new CMultiPropConditions(true, help), {}};
    holders.conditions->m_BuildConfigs.m_pManager = &doc.m_BuildConfigMgr;
    const auto entries = SelectedEntries(view, true);
    {
        CWaitCursor wait;
        // The match mode starts at -1 and is merged along the way: modes 0 and 0 give 0, while 0
        // and 1 give 2. It then stays 2, since a later 0 or 1 differs from it again.
        for (const auto& [row, entry] : entries) {
            CollectGeneralValues(*info, *entry);
            info->m_Recurse.AddValue(entry->Recurse ? 1 : 0);
            // The first entry's match mode stands; a different one means each keeps its own.
            if (info->m_nMatchMode < 0)
                info->m_nMatchMode = entry->MatchMode;
            else if (info->m_nMatchMode != entry->MatchMode)
                info->m_nMatchMode = 2;
            CollectCommon(holders, *entry);
        }
        sheet.AddPage(info);
        AddCommonPages(sheet, holders, doc, viewKind, true);
    }
    const int result = sheet.DoModal();
    if (result != IDOK)
        return result;
    {
        CWaitCursor wait;
        for (const auto& [row, entry] : entries) {
            ApplyGeneralValues(*info, *entry);
            info->m_Recurse.Apply(entry->Recurse);
            // Mode 2 (leave unchanged) and -1 are not written, so the entries keep their own
            // modes.
            if (info->m_nMatchMode == 0 || info->m_nMatchMode == 1)
                entry->MatchMode = uint8_t(info->m_nMatchMode);
            // The file checks are off because a folder reference's full name ends in a mask, which
            // names no single file to open.
            ApplyFlagsOrderAndConditions(holders, *entry, *this, false);
        }
        view.UpdateFileItems(RowsOf(entries));
    }
    doc.SetModifiedFlag();
    doc.SaveUndoState();
    view.UpdateStatistics();
    return result;
}
