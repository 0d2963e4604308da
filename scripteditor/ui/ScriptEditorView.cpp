/*
 * Turns the plain code editor into the script editor's view. OnInitialUpdate loads the editor
 * window with the action catalogue and the preferences, then hangs callbacks on it for help, hints
 * and registry imports. F1 comes back through those callbacks: an action name goes straight to
 * ShowActionHelp, any other place goes through WordAtCaret first. ShowActionHelp checks the name
 * against the catalogue and has ActionHelpTopic build the page's path.
 */
#include "scripteditor/ui/ScriptEditorView.h"

#include "actions/ActionTemplate.h"
#include "codeedit/ui/CodeTemplateMenu.h"
#include "codeedit/ui/RegistryImportCommands.h"
#include "platform/Prompt.h"
#include "scripteditor/ActionCatalogue.h"
#include "scripteditor/DirectoryManager.h"
#include "scripteditor/HelpHandler.h"
#include "scripteditor/SEConfig.h"

#include <algorithm>
#include <cctype>

namespace qnse {

// Runs once the base class has made the editor window; if that fails, nothing below may touch
// Editor(). The callbacks hold bare pointers to the view and the editor, so both must be alive
// whenever the editor calls them.
bool CQNScriptEditorView::OnInitialUpdate() {
    if (!CQNCodeEditorView::OnInitialUpdate())
        return false;
    CScriptEditorWnd* editor = Editor();
    CActionTemplateManager* catalogue = CActionTemplateManager::GetInstance();
    editor->SetActionTemplates(catalogue->GetTemplates());
    // The second argument is the text shown for the constant: a constant N with the value 5 reads
    // "N = 5".
    for (const auto& [name, value] : catalogue->GetConstants())
        editor->AddConstant(name, name + " = " + value);
    for (const auto& [name, value] : catalogue->GetGlobalVariables())
        editor->AddGlobalVariable(name, value);
    // Comes after the actions, constants and global variables are handed over, since the lists are
    // built from what the editor holds.
    editor->BuildCompletionLists();
    // The names are collected anew at each call, constants first, then global variables.
    editor->SetVariableNameSource([catalogue] {
        std::vector<std::string> names;
        for (const auto& constant : catalogue->GetConstants())
            names.push_back(constant.first);
        for (const auto& global : catalogue->GetGlobalVariables())
            names.push_back(global.first);
        return names;
    });

    editor->SetPreferencesFile(GetFile(5));
    editor->RegisterLuaLanguage();
    editor->LoadPreferences();

    editor->SetHelpCallback([this](const std::string& name) { ShowActionHelp(name); });
    // F1 where no action is called: the word there has no page, which the user is told; with no
    // word at all the help opens at its first page.
    editor->SetHelpTopicFunction([this, editor](const std::string&) {
        const std::string word = WordAtCaret(*editor);
        if (word.empty())
            ShowHelpTopic(CHelpHandler::kContentsTopic);
        else
            ShowActionHelp(word);
    });
    editor->SetHelpLine([this](const std::string& text) {
        if (m_hint)
            m_hint(text);
    });
    // Every command other than SE_CMD_IMPORTREGFILE is taken as the import of registry values.
    editor->SetRegistryImportHandler([this, editor](int command) {
        if (command == SE_CMD_IMPORTREGFILE)
            RunImportREGFileCommand(*editor, this);
        else
            RunImportRegistryValuesCommand(*editor, this);
    });
    // Dropped files reach the main window, which opens each as a script.
    editor->setAcceptDrops(false);
    // The viewport is a widget of its own, lying over the editor's area, so it has to decline
    // drops as well before they can reach the main window.
    editor->viewport()->setAcceptDrops(false);
    return true;
}

// Widens from the caret to both sides while the characters belong to a word. In "x =
// Application.Exit()" with the caret at column 20, just before "(", start walks back to 4 and end
// stays at 20, giving "Application.Exit". At column 22, after ")", neither moves and the result is
// empty.
std::string CQNScriptEditorView::WordAtCaret(const CQNCodeEditorWnd& editor) {
    const CTextPosition caret = editor.GetSel(true).end;
    const std::string line = editor.GetLineText(caret.line);
    // Clamped, so that a caret column beyond the line's text cannot index past its end.
    int start = std::min(caret.column, int(line.size()));
    int end = start;
    const auto inWord = [&](int at) {
        // isalnum is undefined for negative values, which a plain char holds for bytes above 127
        // where char is signed.
        const unsigned char c = static_cast<unsigned char>(line[size_t(at)]);
        return std::isalnum(c) || c == '_' || c == '.';
    };
    while (start > 0 && inWord(start - 1))
        --start;
    while (end < int(line.size()) && inWord(end))
        ++end;
    return line.substr(size_t(start), size_t(end - start));
}

std::string CQNScriptEditorView::ActionHelpTopic(const std::string& name) {
    // The configuration is read at each call, so a changed file or path counts from the next F1.
    CQNSEConfig config(GetFile(7));
    std::string path = config.GetActionsHelpPath();
    if (path.empty())
        return "/Program_Reference/Actions/" + name + ".htm";
    // Slashes at both ends are dropped and single ones put back below, so "Ref/Actions" and
    // "/Ref/Actions/" both give "/Ref/Actions/NAME.htm".
    while (!path.empty() && path.front() == '/')
        path.erase(0, 1);
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    return "/" + path + "/" + name + ".htm";
}

void CQNScriptEditorView::ShowActionHelp(const std::string& name) {
    const CActionTemplate* action = CActionTemplateManager::GetInstance()->FindTemplate(name);
    if (!action) {
        ShowMessage("There is no help topic for \"" + name + "\": it is not an action.", "Error",
                    MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Only a built-in action goes on to a topic; for another kind the call ends without a message.
    if (action->m_nSourceKind != CActionTemplate::builtIn)
        return;
    ShowHelpTopic(ActionHelpTopic(name));
}

bool CQNScriptEditorView::InsertQuickScript(int commandId) {
    return InsertCodeTemplate(*Editor(), CActionTemplateManager::GetInstance()->GetCodeTemplates(), commandId);
}

}  // namespace qnse
