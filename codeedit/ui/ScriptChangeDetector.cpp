/*
 * Keeps each editor's starting text and compares it with the current one when a sheet is
 * cancelled, asking the user only if the preference is on and some text differs.
 */
#include "codeedit/ui/ScriptChangeDetector.h"

#include "codeedit/ui/QNCodeEditorWnd.h"
#include "model/document/DesignDoc.h"
#include "platform/Prompt.h"

void CScriptChangeDetector::AddScript(const std::string& text, CQNCodeEditorWnd* editor) {
    m_scripts.push_back({text, editor});
}

bool CScriptChangeDetector::HasChanges() const {
    for (const CScriptChangeData& script : m_scripts) {
        // The QPointer becomes null when its editor is destroyed, so such a script counts as
        // unchanged.
        if (!script.m_pEditor)
            continue;
        // A character the project cannot hold is a change too.
        std::string text;
        if (!script.m_pEditor->GetExactText(text) || text != script.m_strStartText)
            return true;
    }
    return false;
}

bool CScriptChangeDetector::ConfirmCancel(QWidget*) const {
    const CDesignDoc* doc = CDesignDoc::GetCurrent();
    // HasChanges stands last because it reads the editors' texts.
    if (!doc || doc->m_Preferences.ConfirmScriptCancel == 0 || !HasChanges())
        return false;
    return ShowMessage(kConfirmText, "Confirm", MB_YESNO | MB_ICONEXCLAMATION) != IDYES;
}
