/*
 * Connects the editor widget with its document. Edits raise editor signals that end in
 * SetModifiedFlag, while OnInitialUpdate reads the file named by the document, so the path has to
 * be set before it is called. The flag m_loading keeps the signals of a load from counting as
 * edits.
 */
#include "scripteditor/ui/CodeEditorView.h"

#include "scripteditor/ui/ScriptEditorDoc.h"

#include <QVBoxLayout>

namespace qnse {

CScriptEditorWnd::CScriptEditorWnd(QWidget* parent) : CQNCodeEditorWnd(parent, CodeEditorHost::ScriptEditor) {}

bool CScriptEditorWnd::ShowPropertiesDialog() {
    const bool changed = CQNCodeEditorWnd::ShowPropertiesDialog();
    // Called whether or not the settings changed, once the base dialog has returned; an empty
    // callback is skipped.
    if (m_settingsDone)
        m_settingsDone();
    return changed;
}

CQNCodeEditorView::CQNCodeEditorView(CQNScriptEditorDoc& doc, QWidget* parent)
    : QWidget(parent), m_doc(doc), m_editor(new CScriptEditorWnd(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_editor);
    m_editor->setObjectName(QString::number(kEditorId));
    setFocusProxy(m_editor);
    doc.SetView(this);
    const auto changed = [this] {
        // OpenFile replaces the text and so raises textChanged; without this test a script would
        // be marked while still loading.
        if (!m_loading)
            OnEditorChanged();
    };
    connect(m_editor, &QsciScintilla::textChanged, this, changed);
    // Undo back to the saved text reaches the save point, and the mark goes with it.
    connect(m_editor, &QsciScintilla::modificationChanged, this, changed);
    m_editor->SetCopyWrittenHandler([this](const std::string& path) { m_doc.NoteCopyWritten(path); });
}

bool CQNCodeEditorView::SaveFile(const std::string& path, std::string* reason, const vrk::CSavedFile* expected,
                                 vrk::CSavedFile& written) {
    return m_editor->SaveFile(path, reason, expected, &written);
}

void CQNCodeEditorView::OnEditorChanged() {
    m_doc.SetModifiedFlag(m_editor->IsModified());
}

bool CQNCodeEditorView::OnInitialUpdate() {
    m_loadFailure.clear();
    if (m_doc.GetPathName().empty())
        return true;
    m_loading = true;
    // Noted before the bytes are read: a change made while they are read is then seen.
    m_doc.NoteDiskVersion();
    const bool opened = m_editor->OpenFile(m_doc.GetPathName(), &m_loadFailure);
    m_loading = false;
    return opened;
}

void CQNCodeEditorView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // With the editor's menu open the focus stays here, so the menu is not disturbed.
    if (!m_editor->IsMenuOpen())
        m_editor->setFocus();
}

}  // namespace qnse
