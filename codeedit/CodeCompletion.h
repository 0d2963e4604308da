// What the code editor knows for completion: copies of the action definitions, the constants
// and the global variables the host gave it, and the word lists built from them. The text
// scans that decide what to offer work on line texts (columns count from 0), so they run
// without a window.
#pragma once

#include "codeedit/ActionCallLine.h"

#include <memory>
#include <string>
#include <vector>

class CActionTemplate;

// A constant or global variable: its name, and its text (name, "=" and value or hint; the
// name alone without one).
struct CQNCodeEditOb {
    std::string m_strName;
    std::string m_strText;
};

class CCodeCompletion {
public:
    CCodeCompletion();
    CCodeCompletion(CCodeCompletion&&) noexcept;
    CCodeCompletion& operator=(CCodeCompletion&&) noexcept;
    ~CCodeCompletion();

    // Appends copies of the definitions, each enabled.
    void SetActionTemplates(const std::vector<std::unique_ptr<CActionTemplate>>& templates);
    void SetActionEnabled(size_t index, bool enabled) { m_enabled.at(index) = enabled; }
    const std::vector<std::unique_ptr<CActionTemplate>>& GetActionTemplates() const { return m_templates; }
    void AddConstant(const std::string& name, const std::string& text) { m_constants.push_back({name, text}); }
    void AddGlobalVariable(const std::string& name, const std::string& text) { m_globals.push_back({name, text}); }
    const std::vector<CQNCodeEditOb>& GetConstants() const { return m_constants; }
    const std::vector<CQNCodeEditOb>& GetGlobalVariables() const { return m_globals; }

    // The completion words (global variables, constants, enabled actions) and the object
    // names (the text before the first "." of enabled actions, each once).
    void BuildCompletionLists();
    const std::vector<std::string>& GetCompletionWords() const { return m_words; }
    const std::vector<std::string>& GetObjectNames() const { return m_objects; }
    // The actions as call recognition sees them.
    std::vector<CEditorActionName> GetActionNames() const;

    // The first definition of exactly that name, enabled or not; null when none.
    const CActionTemplate* FindActionTemplate(const std::string& name) const;
    // The name of the first enabled definition of that name, else empty.
    std::string FindEnabledAction(const std::string& name) const;
    // The members of an object ("Dialog" or "Dialog."): the rest of every action name after
    // the object and its ".", each put right after the first greater name of the list or at
    // its front.
    std::vector<std::string> BuildMemberList(std::string prefix) const;
    // The one completion word, or else the one object name, that begins with the word in any
    // letter case; false when there is none or more than one.
    bool FindSuggestion(const std::string& word, std::string& suggestion) const;
    // The hint of the first global variable whose text begins with the name; the name itself
    // when none does.
    std::string GetVariableHint(const std::string& name) const;
    // The whole text of the first constant whose text begins with the name; the name itself
    // when none does.
    std::string GetConstantHint(const std::string& name) const;

private:
    std::vector<std::unique_ptr<CActionTemplate>> m_templates;
    std::vector<bool> m_enabled;
    std::vector<CQNCodeEditOb> m_constants;
    std::vector<CQNCodeEditOb> m_globals;
    std::vector<std::string> m_words;
    std::vector<std::string> m_objects;
};

// Tips longer than 128 characters end after 125 with "...".
std::string TruncateTipText(const std::string& text);

// The word before a "(" typed at the caret (or before the caret), spaces skipped: empty when
// there is none. The tip starts at the caret column.
std::string WordBeforeParen(const std::string& line, int caretColumn);

// Which argument of the call the caret is in: lines holds the lines from the one where the tip
// started to the caret line. Commas inside strings, comments and nested calls do not count;
// -1 when the call's ")" has been passed; inside a nested call, the commas in it.
int GetCurrentArgumentIndex(const std::vector<std::string>& lines, int caretColumn);

// Where argument index stands in the definition's prototype: its start and length in bytes;
// length 0 when the definition has no such argument.
void ArgumentSpanOfPrototype(const CActionTemplate& definition, int index, int& start, int& length);
