/*
 * Edits the project's packages in place under a modal sheet, with a serialized copy taken first as
 * the way back. Cancel reads that copy in again; OK writes the page's file map to the files.
 */
#include "designer/PackagesSheet.h"

#include "common/ui/QNResizePropSheet.h"
#include "model/FilePackageMap.h"
#include "model/document/DesignDoc.h"
#include "platform/Archive.h"
#include "platform/Prompt.h"
#include "settings/resources/ui/PackagesPage.h"

#include <vector>

bool ShowPackages(CDesignDoc& document, QWidget* parent) {
    std::vector<uint8_t> saved;
    saved.reserve(0x8000);
    {
        CArchive store(saved, CArchive::store);
        document.m_Packages.Serialize(store);
    }
    CQNResizePropSheet sheet("Packages", parent);
    sheet.SetApplyButton(false);
    sheet.SetHelpButton(true);
    CPackagesPage page(&document);
    page.GetFileMap().BuildFromFiles(document.m_ArchiveFiles, document.m_ExternalFiles);
    sheet.AddPage(&page);
    if (sheet.DoModal() != IDOK) {
        // Emptied first, so that no package added in the sheet outlives the restore.
        document.m_Packages.RemoveAll();
        CArchive load(saved, CArchive::load);
        document.m_Packages.Serialize(load);
        return false;
    }
    page.GetFileMap().ApplyToFiles();
    document.SaveUndoState();
    document.SetModifiedFlag();
    return true;
}
