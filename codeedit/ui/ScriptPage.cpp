/*
 * Runs one script page of a property sheet: OnInitDialog passes the public fields to a new
 * embedded editor, and SaveScript copies the text and caret back into the same fields. SaveScript
 * runs on OK, on Cancel and in the destructor, so the owner reads the fields and not the editor.
 * Leaving the page goes through ScriptCanLeavePage, and Cancel through the change detector when
 * one is set. Until OnInitDialog has succeeded m_Editor is null, which OnKillActive, eventFilter
 * and SaveScript test for.
 */
#include "codeedit/ui/ScriptPage.h"

#include "codeedit/ui/QNCodeEditorWnd.h"
#include "codeedit/ui/ScriptChangeDetector.h"
#include "model/document/DesignDoc.h"
#include "platform/Prompt.h"

#include <QKeyEvent>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

bool ScriptCanLeavePage(CScriptEditorEmbedded& editor) {
    // Comes before the preference test, so text the project cannot hold keeps the page even with
    // the syntax check off.
    if (!editor.ProjectCanHoldText())
        return false;
    const CDesignDoc* doc = CDesignDoc::GetCurrent();
    CQNCodeEditorWnd* code = editor.GetCodeEditor();
    if (!doc || doc->m_Preferences.AutoSyntaxCheck == 0 || !code)
        return true;
    // False drops just the success message; an error is still reported.
    if (code->CheckSyntax(false))
        return true;
    code->setFocus();
    return false;
}

CScriptPage::CScriptPage(const std::string& title, int caretLine, int caretColumn)
    : CPropertyPage(title), m_nCaretLine(caretLine), m_nCaretColumn(caretColumn) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this, &CScriptPage::ShowHelp);
}

// The child editor still exists in this body, since QWidget deletes its children later, in its own
// destructor.
CScriptPage::~CScriptPage() { SaveScript(); }

bool CScriptPage::OnInitDialog() {
    m_Editor = MakeEditor();
    m_Editor->m_strScriptText = m_strScript;
    m_Editor->m_pEvent = m_pEvent;
    m_strStartScript = m_strScript;
    if (!m_strLabelText.empty()) {
        m_Editor->m_bShowEventVars = false;
        m_Editor->m_strLabelText = m_strLabelText;
    }
    if (!m_Editor->Create(this)) {
        // The null pointer makes OnKillActive and SaveScript pass over the failed editor, so
        // m_strScript keeps the owner's text.
        delete m_Editor;
        m_Editor = nullptr;
        ShowMessage("Failed to create embedded dialog", "", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    layout()->addWidget(m_Editor);
    CQNCodeEditorWnd* code = m_Editor->GetCodeEditor();
    if (m_pChangeDetector)
        m_pChangeDetector->AddScript(m_strScript, code);
    code->SetSel({{m_nCaretLine, m_nCaretColumn}, {m_nCaretLine, m_nCaretColumn}});
    code->installEventFilter(this);
    // The editor takes the focus once the sheet is up.
    QTimer::singleShot(0, code, [code] { code->setFocus(); });
    return CPropertyPage::OnInitDialog();
}

bool CScriptPage::OnKillActive() {
    if (m_Editor && !ScriptCanLeavePage(*m_Editor))
        return false;
    return CPropertyPage::OnKillActive();
}

bool CScriptPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier && m_Editor &&
        watched == m_Editor->GetCodeEditor()) {
        CQNCodeEditorWnd* code = m_Editor->GetCodeEditor();
        const bool tipShown = code->SendScintilla(QsciScintillaBase::SCI_CALLTIPACTIVE) != 0;
        // With a list or tip open the key goes on to the editor, which closes it; a second Escape
        // then cancels the sheet.
        if (!code->isListActive() && !tipShown && GetSheet()) {
            GetSheet()->PressButton(IDCANCEL);
            return true;
        }
    }
    return CPropertyPage::eventFilter(watched, event);
}

// A true ConfirmCancel blocks the Cancel; without a detector it goes through.
bool CScriptPage::CanCancel() { return !(m_pChangeDetector && m_pChangeDetector->ConfirmCancel(this)); }

void CScriptPage::ShowHelp() {
    if (CDesignDoc* doc = CDesignDoc::GetCurrent())
        doc->m_HelpTopics.ShowTopic(m_strHelpTopic);
}

void CScriptPage::SaveScript() {
    if (!m_Editor || !m_Editor->IsCreated())
        return;
    m_strScript = m_Editor->GetScriptText();
    const CCodeRange selection = m_Editor->GetCodeEditor()->GetSel(true);
    // Just the start of a selection is kept, so a reopened page has a bare caret there.
    m_nCaretLine = selection.start.line;
    m_nCaretColumn = selection.start.column;
}

// Its meta-object goes into this object file rather than the library's shared moc file, so that
// the script editor takes in only the parts of the library it uses.
#include "moc_ScriptPage.cpp"
