// The script view: the code editor given the action catalogue (actions, constants, global
// variables), the code preferences, the action help of F1, the status-bar hints, the registry
// imports and the quick scripts.
#pragma once

#include "scripteditor/ui/CodeEditorView.h"

#include <functional>
#include <string>

namespace qnse {

class CQNScriptEditorView : public CQNCodeEditorView {
    Q_OBJECT
public:
    using CQNCodeEditorView::CQNCodeEditorView;

    // The hint line of the status bar.
    void SetStatusHint(std::function<void(const std::string&)> hint) { m_hint = std::move(hint); }

    bool OnInitialUpdate() override;
    // F1 on an action: its topic of the help; a warning for a word that is no action.
    void ShowActionHelp(const std::string& name);
    // The topic of an action in the help, by the configured "ActionsPath".
    static std::string ActionHelpTopic(const std::string& name);
    // The word (letters, digits, "_" and ".") the caret stands in or right after; "" for none.
    static std::string WordAtCaret(const CQNCodeEditorWnd& editor);
    // Inserts the quick script of a command id (20000 and up); false when none has it.
    bool InsertQuickScript(int commandId);

private:
    std::function<void(const std::string&)> m_hint;
};

}  // namespace qnse
