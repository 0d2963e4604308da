// The code editor's actions at the caret: finding the call on the caret's line, Edit Action,
// Add Action and the help line.
#include "actions/ActionTemplate.h"
#include "actions/VRKAction.h"
#include "actions/ui/ActionWizard.h"
#include "actions/ui/VRKActionSettingsPage.h"
#include "codeedit/ActionCallLine.h"
#include "codeedit/ui/QNCodeEditorWnd.h"

namespace {

CVRKAction::ReturnStyle StyleOf(CodeEditorHost host) {
    return host == CodeEditorHost::ScriptEditor ? CVRKAction::ReturnStyle::scriptEditor
                                                : CVRKAction::ReturnStyle::designer;
}

} // namespace

void CQNCodeEditorWnd::SetActionTemplates(const std::vector<std::unique_ptr<CActionTemplate>>& templates) {
    m_completion.SetActionTemplates(templates);
}

// The end of the selection stands for the caret. The columns given back in start and end are both
// inclusive, which is why callers add one to end; an empty name means the line has no call there.
std::string CQNCodeEditorWnd::FindActionCallAtCaret(int& start, int& end) {
    const CCodeRange sel = GetSel(true);
    return FindActionCallInLine(GetLineText(sel.end.line), sel.end.column, m_completion.GetActionNames(), start, end);
}

std::string CQNCodeEditorWnd::GetActionNameAtCaret() {
    int start = 0, end = 0;
    return FindActionCallAtCaret(start, end);
}

// Widens the found call to the left so that a return variable belongs to it, then splits its
// arguments into call. Without a call object it stops after the lookup, leaving callText alone and
// start at the call itself.
std::string CQNCodeEditorWnd::ParseActionCallAtCaret(CVRKAction* call, std::string& callText, int& start,
                                                     int& endPlusOne) {
    int end = 0;
    const std::string name = FindActionCallAtCaret(start, end);
    endPlusOne = end + 1;
    if (name.empty() || !call)
        return name;
    const std::string line = GetLineText(GetSel(true).end.line);
    std::string variable;
    start = FindReturnVariableStart(start, line, variable);
    if (!variable.empty())
        call->m_ReturnVariables.push_back(variable);
    // With start 4 and end 9 this takes 6 characters. The start is capped at the line's length
    // because substr throws beyond it, and a negative length would turn into a huge size_t.
    callText = line.substr(size_t(std::min<int>(start, int(line.size()))), size_t(std::max(end - start + 1, 0)));
    call->m_strName = name;
    SplitCallArguments(*call, callText);
    return name;
}

bool CQNCodeEditorWnd::RunActionEditorSheet(CVRKAction& call, const CActionTemplate& definition) {
    return RunActionEditor(call, definition, nullptr, m_helpCallback, this);
}

bool CQNCodeEditorWnd::RunActionWizardSheet(CVRKAction& call) {
    CActionWizardInputs inputs;
    inputs.templates = &m_completion.GetActionTemplates();
    inputs.imagePath = m_wizardImage;
    inputs.linkHandler = m_helpCallback;
    inputs.actionHelp = m_helpCallback;
    inputs.lastCategory = &m_lastWizardCategory;
    if (m_host == CodeEditorHost::ScriptEditor && !m_allowScreenControlActions)
        inputs.excludedCategories = kScriptEditorExcludedCategories;
    return RunActionWizard(call, inputs, this);
}

void CQNCodeEditorWnd::EditAction() {
    CVRKAction call;
    std::string callText;
    int start = 0, endPlusOne = 0;
    const std::string name = ParseActionCallAtCaret(&call, callText, start, endPlusOne);
    const CActionTemplate* definition = name.empty() ? nullptr : FindActionTemplate(name);
    if (!definition)
        return;
    const CTextPosition back = GetSel(true).end;
    // The whole call is selected before the sheet opens, so ReplaceSel swaps exactly that text;
    // when the sheet is cancelled nothing is replaced and the caret only goes back to where it
    // was.
    SetSel({{back.line, start}, {back.line, std::min(endPlusOne, GetLineLength(back.line))}});
    if (RunActionEditorSheet(call, *definition))
        ReplaceSel(call.GetScriptText(definition, StyleOf(m_host)));
    SetSel({back, back});
    if (m_host == CodeEditorHost::ScriptEditor)
        setFocus();
    viewport()->update();
}

void CQNCodeEditorWnd::AddAction() {
    setFocus();
    CVRKAction call;
    const CCodeRange sel = GetSel(true);
    if (!RunActionWizardSheet(call))
        return;
    const std::string text = call.GetRawScriptText(StyleOf(m_host)) + ";";
    ReplaceSel(text);
    CTextPosition caret{sel.start.line, sel.start.column + int(text.size())};
    // Text of 12 characters put in at column 4 with nothing behind it leaves the caret at column
    // 16, the line's end, so a new line is started; with code behind it the caret stays after the
    // semicolon.
    if (caret.column >= GetLineLength(caret.line)) {
        InsertText(caret, "\r\n");
        caret = {caret.line + 1, 0};
    }
    SetSel({caret, caret});
    viewport()->update();
}

void CQNCodeEditorWnd::SetHelpLine(std::function<void(const std::string&)> show) {
    m_helpLine = std::move(show);
    UpdateHelpLine();
}

// Shows a fixed tip when no call is at the caret, the prototype when the name has a template, and
// an empty line when it has none.
void CQNCodeEditorWnd::UpdateHelpLine() {
    if (!m_helpLine)
        return;
    const std::string name = GetActionNameAtCaret();
    if (name.empty()) {
        m_helpLine(kHelpLineTip);
        return;
    }
    const CActionTemplate* definition = FindActionTemplate(name);
    m_helpLine(definition ? definition->GetPrototype() : std::string());
}
