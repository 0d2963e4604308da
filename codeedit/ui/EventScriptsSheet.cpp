/*
 * Runs modal sheets of script pages over the events of a project. Each page works on its own copy
 * of an event's script and caret, and the copy goes back into the event when the sheet closes with
 * OK. The event sheets do that copying themselves after the modal loop, while the global functions
 * page does it in its own OnOK. In both cases Commit comes last, when the new text is already in
 * the document.
 */
#include "codeedit/ui/EventScriptsSheet.h"

#include "codeedit/ui/ScriptChangeDetector.h"
#include "common/ui/QNResizePropSheet.h"
#include "model/document/DesignDoc.h"
#include "platform/ObjectList.h"

#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr const char* kGlobalFunctionsLabel = "Global functions:";
// The size an event-script sheet first opens at (the work area permitting).
constexpr int kFirstWidth = 820;
constexpr int kFirstHeight = 600;

// Adds the event at the front of the list when the project has none, so callers always get one
// that belongs to the document.
CQNEvent& GlobalFunctionsEvent(CDesignDoc& document) {
    CProjectData& data = document.m_ProjectData;
    if (CQNEvent* event = data.FindEvent(kEventGlobalFunctions))
        return *event;
    return *data.Events.InsertAt(0, new CQNEvent(kEventGlobalFunctions, "", ""));
}

void Commit(CDesignDoc& document) {
    document.SaveUndoState();
    document.SetModifiedFlag();
}

} // namespace

bool ShowEventScriptsSheet(CDesignDoc& document, EventScriptsSheet which, int& page, QWidget* parent) {
    const bool uninstall = which == EventScriptsSheet::uninstallActions;
    CObjectList<CQNEvent>& events = uninstall ? document.m_UninstallData.Events : document.m_ProjectData.Events;
    CQNResizePropSheet sheet(uninstall ? "Uninstall Actions" : "Actions", parent, page);
    sheet.m_strPlacementName = uninstall ? "UninstallActionsDialog" : "ActionsDialog";
    sheet.SetApplyButton(false);
    sheet.SetHelpButton(true);
    CScriptChangeDetector detector;
    // Declared after the sheet and the detector, so the pages are destroyed first, while the
    // detector they point to still exists. The event pointers are used again after DoModal, so the
    // events must stay in the list while the sheet runs.
    std::vector<std::pair<CQNEvent*, std::unique_ptr<CScriptPage>>> pages;
    for (const auto& event : events) {
        // These have an editor of their own and get no tab here.
        if (event->m_strName == kEventGlobalFunctions)
            continue;
        auto scriptPage =
            std::make_unique<CScriptPage>(event->m_strName, event->m_nCaretLine, event->m_nCaretColumn);
        scriptPage->m_strScript = event->m_strScript;
        scriptPage->m_strHelpTopic = uninstall ? "UNINSTALL_ACTIONS" : "PROJECT_ACTIONS";
        scriptPage->m_pChangeDetector = &detector;
        scriptPage->m_pEvent = event.get();
        sheet.AddPage(scriptPage.get());
        pages.emplace_back(event.get(), std::move(scriptPage));
    }
    // The whole names of the events on their tabs, and room for the script and the prototypes
    // of the quick-help line below it.
    QTabBar* tabs = sheet.GetTabControl()->tabBar();
    tabs->setMinimumWidth(tabs->sizeHint().width());
    // Measured after the pages are added, since the tabs decide the width: a tab bar of 900 opens
    // the sheet at 900, one of 500 at 820.
    sheet.m_nFirstWidth = std::max(kFirstWidth, tabs->sizeHint().width());
    sheet.m_nFirstHeight = kFirstHeight;
    const bool ok = sheet.DoModal() == IDOK;
    // The caret is kept even after Cancel, so the next opening starts where the user left off; the
    // script is taken only after OK.
    for (auto& [event, scriptPage] : pages) {
        event->m_nCaretLine = scriptPage->m_nCaretLine;
        event->m_nCaretColumn = scriptPage->m_nCaretColumn;
        if (ok)
            event->m_strScript = scriptPage->m_strScript;
    }
    if (!ok)
        return false;
    page = sheet.m_nLastActivePage;
    Commit(document);
    return true;
}

// The base class needs the caret before the body runs, hence the lookups in the initializer list;
// if the event is missing, the first lookup creates it.
CGlobalFunctionsPage::CGlobalFunctionsPage(CDesignDoc& document)
    : CScriptPage("Global Functions", GlobalFunctionsEvent(document).m_nCaretLine,
                  GlobalFunctionsEvent(document).m_nCaretColumn),
      m_document(document) {
    CQNEvent& event = GlobalFunctionsEvent(document);
    m_strScript = event.m_strScript;
    m_strHelpTopic = "GLOBAL_FUNCTIONS";
    m_strLabelText = kGlobalFunctionsLabel;
    m_pEvent = &event;
}

void CGlobalFunctionsPage::OnOK() {
    // Must run before the copying, so that whatever the base stores in the page's members reaches
    // the event. The undo state and modified flag are left to the sheet's owner.
    CScriptPage::OnOK();
    m_pEvent->m_strScript = m_strScript;
    m_pEvent->m_nCaretLine = m_nCaretLine;
    m_pEvent->m_nCaretColumn = m_nCaretColumn;
}

bool ShowGlobalFunctionsEditor(CDesignDoc& document, QWidget* parent) {
    CQNResizePropSheet sheet("Global Functions", parent);
    sheet.m_strPlacementName = "GlobalFunctionsDialog";
    sheet.SetApplyButton(false);
    sheet.SetHelpButton(true);
    CScriptChangeDetector detector;
    CGlobalFunctionsPage page(document);
    page.m_pChangeDetector = &detector;
    sheet.AddPage(&page);
    // After OK the page has already written its script and caret to the event, so only Commit
    // remains; after Cancel neither is written.
    if (sheet.DoModal() != IDOK)
        return false;
    Commit(document);
    return true;
}

// Its meta-object goes into this object file rather than the library's shared moc file, so that
// the script editor takes in only the parts of the library it uses.
#include "moc_EventScriptsSheet.cpp"
