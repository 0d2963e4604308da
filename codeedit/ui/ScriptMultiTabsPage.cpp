/*
 * Builds a tab with a script editor for the events of the owner's list and writes the edited state
 * back into the same records. The owner sets the public fields before the dialog is initialised,
 * when BuildTabs reads them. One index, m_nShowTab, serves both the tab widget and m_Editors, so
 * the two must stay in step. Leaving a tab or the page first asks whether the shown script may be
 * left, and SaveScripts runs on OK, on Cancel and on destruction.
 */
#include "codeedit/ui/ScriptMultiTabsPage.h"

#include "codeedit/ui/QNCodeEditorWnd.h"
#include "codeedit/ui/ScriptPage.h"
#include "common/QNEvent.h"
#include "model/document/DesignDoc.h"
#include "platform/ObjectList.h"
#include "platform/qt/QtText.h"

#include <QShortcut>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

CScriptMultiTabsPage::CScriptMultiTabsPage(const std::string& title)
    : CPropertyPage(title), m_TabCtrl(new QTabWidget(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_TabCtrl);
    connect(m_TabCtrl, &QTabWidget::currentChanged, this, &CScriptMultiTabsPage::OnTabChanged);
    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this, &CScriptMultiTabsPage::ShowHelp);
}

// The editors are child widgets and still exist here. The event records must outlive the page,
// since this writes into them once more.
CScriptMultiTabsPage::~CScriptMultiTabsPage() { SaveScripts(); }

// The range check lets callers pass m_nShowTab even when it is -1 for no tabs.
CScriptEditorEmbedded* CScriptMultiTabsPage::Editor(int tab) const {
    return tab >= 0 && tab < kMaxTabs ? m_Editors[size_t(tab)] : nullptr;
}

bool CScriptMultiTabsPage::OnInitDialog() {
    BuildTabs();
    return CPropertyPage::OnInitDialog();
}

void CScriptMultiTabsPage::BuildTabs() {
    // Clearing and inserting tabs moves the current index, which would otherwise call OnTabChanged
    // while the editors are half built.
    const QSignalBlocker blocker(m_TabCtrl);
    m_TabCtrl->clear();
    for (CScriptEditorEmbedded*& editor : m_Editors) {
        // QTabWidget::clear only takes the pages out without deleting them, so the editors are
        // deleted here.
        delete editor;
        editor = nullptr;
    }
    m_ChangeDetector.RemoveAll();
    if (!m_pEvents)
        return;
    int tab = 0;
    for (const auto& event : *m_pEvents) {
        if (tab == kMaxTabs)
            break;
        CScriptEditorEmbedded* editor = MakeEditor();
        editor->m_pEvent = event.get();
        editor->m_strScriptText = event->m_strScript;
        editor->m_pCtrlConstants = m_pCtrlConstants;
        // A failed editor does not use up an index: if the second of three events fails, the third
        // gets tab 1 in both the tab widget and m_Editors.
        if (!editor->Create(this)) {
            delete editor;
            continue;
        }
        CQNCodeEditorWnd* code = editor->GetCodeEditor();
        m_ChangeDetector.AddScript(event->m_strScript, code);
        code->SetSel({{event->m_nCaretLine, event->m_nCaretColumn}, {event->m_nCaretLine, event->m_nCaretColumn}});
        m_Editors[size_t(tab)] = editor;
        m_TabCtrl->insertTab(tab, editor, ToQt(event->m_strName));
        ++tab;
    }
    ShowSelectedTab();
}

void CScriptMultiTabsPage::ShowSelectedTab() {
    // A remembered tab that no longer exists falls back to the first: 4 with three tabs becomes 0,
    // and without tabs it becomes -1.
    if (m_nShowTab < 0 || m_nShowTab >= m_TabCtrl->count())
        m_nShowTab = m_TabCtrl->count() > 0 ? 0 : -1;
    if (m_nShowTab < 0)
        return;
    {
        const QSignalBlocker blocker(m_TabCtrl);
        m_TabCtrl->setCurrentIndex(m_nShowTab);
    }
    CScriptEditorEmbedded* editor = Editor(m_nShowTab);
    if (!editor)
        return;
    editor->raise();
    CQNCodeEditorWnd* code = editor->GetCodeEditor();
    code->setFocus();
    // Until the editor has painted once, the stored caret is set again; afterwards the user's own
    // position is left alone when the tab comes back.
    if (!editor->HasPainted() && editor->m_pEvent) {
        const CQNEvent& event = *editor->m_pEvent;
        code->SetSel({{event.m_nCaretLine, event.m_nCaretColumn}, {event.m_nCaretLine, event.m_nCaretColumn}});
    }
}

void CScriptMultiTabsPage::OnTabChanged(int index) {
    if (index == m_nShowTab)
        return;
    // The tab widget has already switched when this is called, while m_nShowTab still names the
    // tab being left. A refusal therefore switches back, with signals blocked so that it does not
    // call this method again.
    if (CScriptEditorEmbedded* current = Editor(m_nShowTab);
        current && !ScriptCanLeavePage(*current)) {
        const QSignalBlocker blocker(m_TabCtrl);
        m_TabCtrl->setCurrentIndex(m_nShowTab);
        current->GetCodeEditor()->setFocus();
        return;
    }
    m_nShowTab = index;
    ShowSelectedTab();
}

void CScriptMultiTabsPage::FocusCurrentEditor() {
    if (CScriptEditorEmbedded* editor = Editor(m_nShowTab); editor && editor->IsCreated())
        editor->GetCodeEditor()->setFocus();
}

bool CScriptMultiTabsPage::OnSetActive() {
    // The zero timer sets the focus once control is back in the event loop, after the page switch.
    // With this page as context, the call is dropped if the page is destroyed first.
    QTimer::singleShot(0, this, &CScriptMultiTabsPage::FocusCurrentEditor);
    return CPropertyPage::OnSetActive();
}

bool CScriptMultiTabsPage::OnKillActive() {
    // Only the shown tab needs asking, because OnTabChanged asks about a tab when the user leaves
    // it.
    if (CScriptEditorEmbedded* current = Editor(m_nShowTab);
        current && !ScriptCanLeavePage(*current))
        return false;
    return CPropertyPage::OnKillActive();
}

// ConfirmCancel is true when the cancel is refused, hence the negation.
bool CScriptMultiTabsPage::CanCancel() { return !m_ChangeDetector.ConfirmCancel(this); }

void CScriptMultiTabsPage::ShowHelp() {
    if (m_strHelpTopic.empty())
        return;
    if (CDesignDoc* doc = CDesignDoc::GetCurrent())
        doc->m_HelpTopics.ShowTopic(m_strHelpTopic);
}

void CScriptMultiTabsPage::SaveScripts() {
    for (CScriptEditorEmbedded* editor : m_Editors) {
        if (!editor || !editor->IsCreated() || !editor->m_pEvent)
            continue;
        CQNEvent& event = *editor->m_pEvent;
        CQNCodeEditorWnd* code = editor->GetCodeEditor();
        event.m_strScript = editor->GetScriptText();
        // Only the start of a selection is kept, so a selected range comes back as a plain caret.
        const CCodeRange selection = code->GetSel(true);
        event.m_nCaretLine = selection.start.line;
        event.m_nCaretColumn = selection.start.column;
        // Emptied first because this can run more than once for a sheet, and the bookmarks would
        // otherwise be added twice.
        event.m_bookmarks.clear();
        for (const int line : code->GetBookmarks())
            event.m_bookmarks.push_back(uint32_t(line));
    }
}

// Its meta-object goes into this object file rather than the library's shared moc file, so that
// the script editor takes in only the parts of the library it uses.
#include "moc_ScriptMultiTabsPage.cpp"
