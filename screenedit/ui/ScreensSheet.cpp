/*
 * Runs the sheet over references to the document's own screen collections, so the pages edit the
 * live data rather than copies. Before the sheet opens the three collections are serialized into a
 * byte snapshot; on Cancel they are emptied and read back from it. Values the pages hold
 * themselves, the show-progress flag and the last selected rows, go in before the sheet runs and
 * are written to the document after OK. A factory registered beforehand can supply a theme page,
 * placed first in the install sheet.
 */
#include "screenedit/ui/ScreensSheet.h"

#include "platform/ServiceSlot.h"
#include "model/document/DesignDoc.h"
#include "platform/Archive.h"
#include "common/ui/QNResizePropSheet.h"
#include "screenedit/ScreenGallery.h"
#include "screenedit/ui/ScreensManagerPage.h"
#include "screenedit/ui/ScreensWhileInstallingPage.h"

#include <vector>

namespace {

constexpr int kFirstWidth = 820, kFirstHeight = 560;

// The function-local static is built at first use, so a factory can be registered during the
// static initialization of another source file, whatever the order.
CServiceSlot<ScreensThemePageFactory>& ThemePage() {
    static CServiceSlot<ScreensThemePageFactory> factory{"screens sheet theme page"};
    return factory;
}
VRK_LIST_SERVICE_SLOT(ThemePage);

// The screen collections of one sheet and where the document keeps their last rows.
struct SScreenStages {
    CObjectList<CVRKScreenBase>& before;
    CDuringInstallingScreenData& during;
    CObjectList<CVRKScreenBase>& after;
    // A reference, so the assignment after OK writes straight into the document's
    // m_ScreensDlgState.
    int& lastBefore;
    int& lastAfter;
};

// Restore reads the collections back in this same order; a change to one function needs the same
// change in the other.
void Store(SScreenStages& stages, std::vector<uint8_t>& snapshot) {
    CArchive ar(snapshot, CArchive::store);
    stages.before.Serialize(ar);
    stages.during.Serialize(ar);
    stages.after.Serialize(ar);
}

// Empties the collections before loading, so screens added while the sheet was open do not stay
// beside the restored ones.
void Restore(SScreenStages& stages, std::vector<uint8_t>& snapshot) {
    stages.before.RemoveAll();
    stages.during.Reset();
    stages.after.RemoveAll();
    CArchive ar(snapshot, CArchive::load);
    stages.before.Serialize(ar);
    stages.during.Serialize(ar);
    stages.after.Serialize(ar);
}

} // namespace

ScreensThemePageFactory RegisterScreensThemePage(ScreensThemePageFactory factory) { return ThemePage().Install(std::move(factory)); }

bool ShowScreensSheet(CDesignDoc& document, bool uninstall, int& page, QWidget* parent) {
    // The document keeps the last rows of before and after installing, then of before and
    // after uninstalling.
    SScreenStages stages = uninstall
                               ? SScreenStages{document.m_UninstallData.BeforeScreens,
                                               document.m_UninstallData.DuringScreens,
                                               document.m_UninstallData.AfterScreens, document.m_ScreensDlgState[2],
                                               document.m_ScreensDlgState[3]}
                               : SScreenStages{document.m_BeforeInstallingScreens, document.m_DuringInstallingScreens,
                                               document.m_AfterInstallingScreens, document.m_ScreensDlgState[0],
                                               document.m_ScreensDlgState[1]};
    // The theme is applied before the snapshot is taken, so Cancel returns to the screens with the
    // theme applied.
    if (!uninstall)
        document.m_Themes.UpdateScreenThemes(false, std::string());
    std::vector<uint8_t> snapshot;
    Store(stages, snapshot);
    // The pages mark the project at each move or removal; Cancel takes the mark back with them.
    const bool wasModified = document.IsModified();

    // First opened large enough to show the selected screen's preview whole beside the list.
    CQNResizePropSheet sheet(uninstall ? "Uninstall Screens" : "Screens", parent, page, 0, kFirstWidth, kFirstHeight);
    sheet.m_strPlacementName = uninstall ? "UninstallScreenManager" : "ScreenManager";
    sheet.setObjectName(QString::fromStdString(sheet.m_strPlacementName));
    // Cancel puts back the screens as they were when the sheet opened: an Apply button would
    // promise a commit that Cancel then takes away.
    sheet.SetApplyButton(false);
    sheet.SetHelpButton(true);
    // The theme page moves the others along by one: with it page 0 is the theme and page 1 the
    // before list, without it page 0 is the before list. A factory may also return null to add no
    // page.
    if (!uninstall && ThemePage().Get())
        if (CPropertyPage* theme = ThemePage().Get()(document))
            sheet.AddPage(theme);
    const char* stage = uninstall ? "Uninstalling" : "Installing";
    auto* before = new CScreensManagerPage(document, stages.before, std::string("Before ") + stage,
                                           uninstall ? kGalleryBeforeUninstalling : kGalleryBeforeInstalling);
    before->m_strHelpTopic = uninstall ? "BEFORE_UNINSTALLING" : "BEFORE_INSTALLING";
    before->m_nLastSelected = stages.lastBefore;
    auto* during = new CScreensWhileInstallingPage(document, stages.during, uninstall, std::string("While ") + stage);
    // Narrows the filter set by the page's constructor, which combines install and uninstall, to
    // the stage of this sheet.
    during->m_nGalleryFilter = uninstall ? kGalleryWhileUninstalling : kGalleryWhileInstalling;
    during->m_strHelpTopic = uninstall ? "WHILE_UNINSTALLING" : "WHILE_INSTALLING";
    // The page works on its own copy of the flag, which reaches the document at OK alone.
    during->m_bShowProgress = stages.during.m_nShowProgress;
    auto* after = new CScreensManagerPage(document, stages.after, std::string("After ") + stage,
                                          uninstall ? kGalleryAfterUninstalling : kGalleryAfterInstalling);
    after->m_strHelpTopic = uninstall ? "AFTER_UNINSTALLING" : "AFTER_INSTALLING";
    after->m_nLastSelected = stages.lastAfter;
    for (CPropertyPage* each : std::initializer_list<CPropertyPage*>{before, during, after})
        sheet.AddPage(each);

    // Any result but OK counts as Cancel. PAGE and the last rows keep their old values then, since
    // they are written further down.
    if (sheet.DoModal() != IDOK) {
        Restore(stages, snapshot);
        // The flag returns to its value at opening, so a project modified earlier stays modified.
        document.SetModifiedFlag(wasModified);
        return false;
    }
    page = sheet.GetActiveIndex();
    stages.during.m_nShowProgress = during->m_bShowProgress;
    stages.lastBefore = before->m_nLastSelected;
    stages.lastAfter = after->m_nLastSelected;
    if (!uninstall)
        document.m_Themes.UpdateScreenThemes(false, std::string());
    // The undo state is taken after the flag, the last rows and the themes are stored, so that it
    // comes after the sheet's last change to them.
    document.SaveUndoState();
    document.SetModifiedFlag(true);
    return true;
}
