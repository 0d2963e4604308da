// The Add Code menu of an event-script editor: one item per code template, and the insertion
// of the chosen template around the editor's selection.
#pragma once

#include <memory>

class CCodeSenseCtrl;
class CCodeTemplate;
class CCodeTemplateManager;
class QMenu;

// The first item's command id; item i has kFirstCodeTemplateItem + i, which also becomes its
// template's command id.
inline constexpr int kFirstCodeTemplateItem = 666;

// One item per template in list order, each with its Name as text and its command id as data;
// an empty menu without templates.
std::unique_ptr<QMenu> BuildCodeTemplateMenu(const CCodeTemplateManager& templates);
// Puts the template in: a plain one above the selection's first line, a wrapping one around
// the selected lines; the caret goes to column 0 of the first inserted line.
void InsertCodeTemplate(CCodeSenseCtrl& editor, const CCodeTemplate& code);
// Inserts the first template with that command id; false when none has it.
bool InsertCodeTemplate(CCodeSenseCtrl& editor, const CCodeTemplateManager& templates, int commandId);
