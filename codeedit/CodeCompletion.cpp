/*
 * Keeps the editor's completion data and answers what to offer for the text around the caret. The
 * setters fill the stores of definitions, enabled flags, constants and globals, and
 * BuildCompletionLists turns them into the word and object lists that FindSuggestion searches.
 * Those lists are snapshots, so rebuild them after adding names or switching an action; the
 * member, hint and name lookups read the stores directly. The free functions at the end scan plain
 * line texts to find a call's name and the caret's argument, and locate that argument in the
 * prototype.
 */
#include "codeedit/CodeCompletion.h"

#include "actions/ActionTemplate.h"
#include "common/StringOrdering.h"
#include "common/TextFormatting.h"
#include "platform/TextCase.h"

#include <algorithm>
#include <cctype>

// Defaulted here because destroying the owned definitions needs the complete CActionTemplate,
// which the header only declares.
CCodeCompletion::CCodeCompletion() = default;
CCodeCompletion::CCodeCompletion(CCodeCompletion&&) noexcept = default;
CCodeCompletion& CCodeCompletion::operator=(CCodeCompletion&&) noexcept = default;
CCodeCompletion::~CCodeCompletion() = default;

// Index i means the same action in m_templates and m_enabled, so the two must grow together. A
// second call adds to the earlier definitions.
void CCodeCompletion::SetActionTemplates(const std::vector<std::unique_ptr<CActionTemplate>>& templates) {
    for (const auto& definition : templates) {
        m_templates.push_back(definition->Clone());
        m_enabled.push_back(true);
    }
}

void CCodeCompletion::BuildCompletionLists() {
    // Repeated names stay in m_words, and OneMatch counts each copy, so a name listed twice is not
    // suggested from there.
    m_words.clear();
    for (const CQNCodeEditOb& global : m_globals)
        m_words.push_back(global.m_strName);
    for (const CQNCodeEditOb& constant : m_constants)
        m_words.push_back(constant.m_strName);
    for (size_t i = 0; i < m_templates.size(); ++i)
        if (m_enabled[i])
            m_words.push_back(m_templates[i]->m_strName);
    m_objects.clear();
    for (size_t i = 0; i < m_templates.size(); ++i) {
        const std::string& name = m_templates[i]->m_strName;
        const size_t dot = name.find('.');
        if (!m_enabled[i] || dot == std::string::npos || dot == 0)
            continue;
        const std::string object = name.substr(0, dot);
        if (std::find(m_objects.begin(), m_objects.end(), object) == m_objects.end())
            m_objects.push_back(object);
    }
}

std::vector<CEditorActionName> CCodeCompletion::GetActionNames() const {
    std::vector<CEditorActionName> names;
    for (size_t i = 0; i < m_templates.size(); ++i)
        names.push_back({m_templates[i]->m_strName, bool(m_enabled[i])});
    return names;
}

const CActionTemplate* CCodeCompletion::FindActionTemplate(const std::string& name) const {
    for (const auto& definition : m_templates)
        if (definition->m_strName == name)
            return definition.get();
    return nullptr;
}

std::string CCodeCompletion::FindEnabledAction(const std::string& name) const {
    // A disabled definition is passed over, so a later enabled one of the same name is still
    // found.
    for (size_t i = 0; i < m_templates.size(); ++i)
        if (m_enabled[i] && m_templates[i]->m_strName == name)
            return name;
    return std::string();
}

std::vector<std::string> CCodeCompletion::BuildMemberList(std::string prefix) const {
    std::vector<std::string> members;
    if (!prefix.empty() && prefix.back() == '.')
        prefix.pop_back();
    for (const auto& definition : m_templates) {
        const std::string& name = definition->m_strName;
        // The size test comes first so that name[prefix.size()] exists. Requiring the dot there
        // keeps "DialogEx.Show" out of the members of "Dialog". m_enabled is not consulted, so
        // disabled actions are listed too.
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0 || name[prefix.size()] != '.')
            continue;
        const std::string member = name.substr(prefix.size() + 1);
        // Right after the first greater name, or in front when none is greater.
        const std::optional<size_t> greater = FindSortedPosition(&members, member);
        members.insert(greater ? members.begin() + std::ptrdiff_t(*greater) + 1 : members.begin(), member);
    }
    return members;
}

namespace {

// The one entry that begins with the word (letter case aside); false for none or several.
bool OneMatch(const std::vector<std::string>& entries, const std::string& lowerWord, std::string& match) {
    int found = 0;
    for (const std::string& entry : entries) {
        if (Latin1LowerCase(entry).rfind(lowerWord, 0) != 0)
            continue;
        // At the second hit match already holds the first one, so its value counts only when the
        // result is true.
        if (++found == 2)
            return false;
        match = entry;
    }
    return found == 1;
}

std::string TextAfterName(const std::vector<CQNCodeEditOb>& objects, const std::string& name, bool wholeText) {
    // The min keeps substr in range for a text that is the name alone: with name "x", "x=5" gives
    // "5" and "x" gives an empty string.
    for (const CQNCodeEditOb& object : objects)
        if (object.m_strText.rfind(name, 0) == 0)
            return wholeText ? object.m_strText
                             : object.m_strText.substr(std::min(object.m_strText.size(), name.size() + 1));
    return name;
}

// The dot counts so that "Dialog.Message" is read as one word; the cast is needed because isalnum
// is undefined for negative char values.
bool IsWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
}

} // namespace

bool CCodeCompletion::FindSuggestion(const std::string& word, std::string& suggestion) const {
    const std::string lower = Latin1LowerCase(word);
    // Objects are tried only when the words give no single match. If the lists hold just
    // "Dialog.Message" and "Dialog.Show", "dia" matches two words but one object, so "Dialog" is
    // suggested.
    return OneMatch(m_words, lower, suggestion) || OneMatch(m_objects, lower, suggestion);
}

std::string CCodeCompletion::GetVariableHint(const std::string& name) const {
    return TextAfterName(m_globals, name, false);
}

std::string CCodeCompletion::GetConstantHint(const std::string& name) const {
    return TextAfterName(m_constants, name, true);
}

std::string TruncateTipText(const std::string& text) {
    return TruncateWithEllipsis(text, 128);
}

std::string WordBeforeParen(const std::string& line, int caretColumn) {
    if (line.empty())
        return std::string();
    // e is the index of the word's last character. For "Foo.Bar (" with the caret at 9 it starts
    // on the "(" at 8, steps to 7, skips the space to 6, and the result is "Foo.Bar".
    int e = std::min(caretColumn, int(line.size())) - 1;
    if (caretColumn >= 2 && e >= 0 && line[size_t(e)] == '(')
        e = caretColumn - 2;
    while (e > 0 && line[size_t(e)] == ' ')
        --e;
    // The skip above stops at index 0, so a line that is blank up to here is caught now, as is a
    // caret at column 0, where e is -1.
    if (e < 0 || line[size_t(e)] == ' ')
        return std::string();
    int start = e;
    while (start > 0 && IsWordChar(line[size_t(start - 1)]))
        --start;
    return line.substr(size_t(start), size_t(e - start + 1));
}

int GetCurrentArgumentIndex(const std::vector<std::string>& lines, int caretColumn) {
    enum State { normal, inString, escape, lineComment, blockComment, nested };
    State state = normal;
    int argument = 0;
    int nestedCommas = 0;
    for (size_t l = 0; l < lines.size(); ++l) {
        std::string text = lines[l];
        if (l + 1 == lines.size())
            text = text.substr(0, size_t(std::clamp(caretColumn, 0, int(text.size()))));
        size_t i = 0;
        // Scanning starts behind the call's own "(", which would otherwise be taken for a nested
        // call.
        if (l == 0) {
            const size_t open = text.find('(');
            i = open == std::string::npos ? 0 : open + 1;
        }
        // A line comment ends with its line; the other states carry over to the next one.
        if (state == lineComment)
            state = normal;
        for (; i < text.size(); ++i) {
            const char c = text[i];
            const char next = i + 1 < text.size() ? text[i + 1] : '\0';
            if (state == lineComment)
                break;
            // The character after a backslash is skipped unseen, so an escaped quote does not end
            // the string.
            if (state == escape) {
                state = inString;
                continue;
            }
            switch (c) {
            case '"':
                if (state == normal)
                    state = inString;
                else if (state == inString)
                    state = normal;
                break;
            case '(':
                if (state == normal)
                    state = nested;
                break;
            case ')':
                if (state == normal)
                    return -1;
                if (state == nested) {
                    state = normal;
                    nestedCommas = 0;
                }
                break;
            case ',':
                if (state == normal)
                    ++argument;
                else if (state == nested)
                    ++nestedCommas;
                break;
            case '/':
                if (state == normal && next == '/') {
                    state = lineComment;
                } else if (state == normal && next == '*') {
                    state = blockComment;
                    ++i;
                } else if (state == blockComment && i > 0 && text[i - 1] == '*') {
                    state = normal;
                }
                break;
            // Lua's own line comment.
            case '-':
                if (state == normal && next == '-')
                    state = lineComment;
                break;
            case '\\':
                if (state == inString)
                    state = escape;
                break;
            default: break;
            }
        }
    }
    // At the end of "Foo(a, b, Bar(1, 2" argument is 2 and nestedCommas is 1, so the result is 1;
    // after Bar's ")" it is 2 again.
    return state == nested ? nestedCommas : argument;
}

void ArgumentSpanOfPrototype(const CActionTemplate& definition, int index, int& start, int& length) {
    start = 0;
    length = 0;
    if (index < 0 || size_t(index) >= definition.m_Arguments.size())
        return;
    // Laid out as GetPrototype writes it: "<return> <name>(<type> <arg>[ = <default>], ...)".
    size_t at = (definition.m_strReturnType.empty() ? 0 : definition.m_strReturnType.size() + 1) +
                definition.m_strName.size() + 1;
    // The index check above guarantees that this loop ends. For "number Add(number a, number b =
    // 1)" argument 0 starts at 11 with length 8; adding 8, and 2 for the comma and space, puts
    // argument 1 at 21 with length 8 + 3 + 1 = 12.
    for (int i = 0;; ++i) {
        const CActionArgument& arg = *definition.m_Arguments[size_t(i)];
        size_t size = arg.m_strType.size() + 1 + arg.m_strName.size();
        if (!arg.m_strDefault.empty())
            size += 3 + arg.m_strDefault.size();
        if (i == index) {
            start = int(at);
            length = int(size);
            return;
        }
        at += size + 2;
    }
}
