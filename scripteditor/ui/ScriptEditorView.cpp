#include "scripteditor/ui/ScriptEditorView.h"

#include "actions/ActionTemplate.h"
#include "codeedit/ui/CodeTemplateMenu.h"
#include "codeedit/ui/RegistryImportCommands.h"
#include "platform/Prompt.h"
#include "scripteditor/ActionCatalogue.h"
#include "scripteditor/DirectoryManager.h"
#include "scripteditor/HelpHandler.h"
#include "scripteditor/SEConfig.h"

namespace qnse {

bool CQNScriptEditorView::OnInitialUpdate() {
    if (!CQNCodeEditorView::OnInitialUpdate())
        return false;
    CScriptEditorWnd* editor = Editor();
    CActionTemplateManager* catalogue = CActionTemplateManager::GetInstance();
    editor->SetActionTemplates(catalogue->GetTemplates());
    for (const auto& [name, value] : catalogue->GetConstants())
        editor->AddConstant(name, name + " = " + value);
    for (const auto& [name, value] : catalogue->GetGlobalVariables())
        editor->AddGlobalVariable(name, value);
    editor->BuildCompletionLists();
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
    editor->SetHelpLine([this](const std::string& text) {
        if (m_hint)
            m_hint(text);
    });
    editor->SetRegistryImportHandler([this, editor](int command) {
        if (command == SE_CMD_IMPORTREGFILE)
            RunImportREGFileCommand(*editor, this);
        else
            RunImportRegistryValuesCommand(*editor, this);
    });
    // Dropped files reach the main window, which opens each as a script.
    editor->setAcceptDrops(false);
    editor->viewport()->setAcceptDrops(false);
    return true;
}

std::string CQNScriptEditorView::ActionHelpTopic(const std::string& name) {
    CQNSEConfig config(GetFile(7));
    std::string path = config.GetActionsHelpPath();
    if (path.empty())
        return "/Program_Reference/Actions/" + name + ".htm";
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
    if (action->m_nSourceKind != CActionTemplate::builtIn)
        return;
    ShowHelpTopic(ActionHelpTopic(name));
}

bool CQNScriptEditorView::InsertQuickScript(int commandId) {
    return InsertCodeTemplate(*Editor(), CActionTemplateManager::GetInstance()->GetCodeTemplates(), commandId);
}

}  // namespace qnse
