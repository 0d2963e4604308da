/*
 * Ties menu items to code templates by a command id: building the menu writes the ids into the
 * templates themselves, and a chosen item's id is looked up there, so the menu has to be built
 * first.
 */
#include "codeedit/ui/CodeTemplateMenu.h"

#include "codeedit/CodeTemplate.h"
#include "codeedit/ui/CodeSenseCtrl.h"
#include "platform/qt/MenuText.h"
#include "platform/qt/QtText.h"

#include <QMenu>

std::unique_ptr<QMenu> BuildCodeTemplateMenu(const CCodeTemplateManager& templates) {
    auto menu = std::make_unique<QMenu>();
    int id = kFirstCodeTemplateItem;
    for (const auto& code : templates.GetTemplates()) {
        // Three templates get 666, 667 and 668; a later build numbers them afresh.
        code->m_nCommandId = id;
        menu->addAction(ToQtMenuText(code->m_strName))->setData(id);
        ++id;
    }
    return menu;
}

void InsertCodeTemplate(CCodeSenseCtrl& editor, const CCodeTemplate& code) {
    const CCodeRange sel = editor.GetSel(true);
    // The line's length is asked for at each insertion, so it counts text that earlier ones put on
    // that line.
    for (const CTemplateInsertion& insertion :
         TemplateInsertions(code, sel.start.line, sel.start.column, sel.end.line, sel.end.column))
        editor.InsertText({insertion.m_nLine, insertion.m_bAtLineEnd ? editor.GetLineLength(insertion.m_nLine) : 0},
                          insertion.m_strText);
    const CTextPosition caret{sel.start.line, 0};
    editor.SetSel({caret, caret});
}

bool InsertCodeTemplate(CCodeSenseCtrl& editor, const CCodeTemplateManager& templates, int commandId) {
    for (const auto& code : templates.GetTemplates()) {
        if (code->m_nCommandId == commandId) {
            InsertCodeTemplate(editor, *code);
            return true;
        }
    }
    return false;
}
