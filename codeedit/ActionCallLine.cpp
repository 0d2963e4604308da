/*
 * Locates an action call in one line of script text and splits its arguments, by scanning
 * characters without a full parser. FindActionCallInLine is the centre: it cuts the line at a
 * candidate name, has MatchActionName compare the identifier ending there with the known actions,
 * and uses FindCallEnd for the closing parenthesis. Scans for parentheses and commas share
 * StringState, which has to be fed each character in order, starting outside a string.
 */
#include "codeedit/ActionCallLine.h"

#include "actions/VRKAction.h"

#include <algorithm>
#include <cctype>

namespace {

// The cast is needed because isalpha and isdigit are undefined for negative values, which a plain
// char above 127 can be.
bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
bool IsIdentifierChar(char c) { return IsLetter(c) || IsDigit(c) || c == '.' || c == '_'; }

// A quote at the index opens or closes a string unless a backslash escapes it (a backslash
// that is itself escaped does not).
bool IsUnescapedQuote(const std::string& text, size_t i) {
    if (i >= 1 && text[i - 1] == '\\')
        return i >= 2 && text[i - 2] == '\\';
    return true;
}

// Tracks whether a position lies inside a "..." or '...' string; a quote of the other kind
// inside a string is a plain character.
class StringState {
public:
    // Feeds the character at the index; true when it is a string's opening or closing quote.
    bool Feed(const std::string& text, size_t i) {
        const char c = text[i];
        if ((c != '"' && c != '\'') || !IsUnescapedQuote(text, i))
            return false;
        if (m_quote == 0) {
            m_quote = c;
            return true;
        }
        if (m_quote == c) {
            m_quote = 0;
            return true;
        }
        return false;
    }
    // Already false on the closing quote, so callers test Feed first and then Inside to skip a
    // string together with both of its quotes.
    bool Inside() const { return m_quote != 0; }

private:
    // The quote character that opened the current string, or 0 outside one.
    char m_quote = 0;
};

std::string TrimRight(std::string text) {
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// Only spaces are removed, not tabs; a text of nothing but spaces gives an empty one.
std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

int SkipToIdentifier(const std::string& text, int position) {
    if (text.empty())
        return 0;
    if (position >= int(text.size()))
        return position;
    for (int i = std::max(position, 0); i < int(text.size()); ++i)
        if (IsLetter(text[size_t(i)]) || text[size_t(i)] == '_')
            return i;
    return int(text.size());
}

int FindIdentifierEnd(const std::string& text, int position) {
    if (text.empty())
        return 0;
    if (position >= int(text.size()))
        return position;
    // The added space ends an identifier that reaches the end of the text: "abc" from 0 stops at
    // index 3, the text's length.
    const std::string padded = text + ' ';
    int dots = 0;
    // The character at the position itself is not examined, so a caret on the space just before a
    // name still yields that name's end. In "a.b.c" from 0 the second dot stops the scan at 3.
    for (int i = std::max(position, 0) + 1; i < int(padded.size()); ++i) {
        const char c = padded[size_t(i)];
        if (c == '.' && ++dots == 2)
            return i;
        if (!IsIdentifierChar(c))
            return i;
    }
    return int(padded.size()) - 1;
}

// The position is used as an index at once, so it must not be negative; the callers here pass the
// last index of a text that is not empty.
int FindIdentifierStart(const std::string& text, int position) {
    if (text.empty())
        return 0;
    if (position >= int(text.size()))
        return -1;
    int start = position;
    int dots = text[size_t(position)] == '.' ? 1 : 0;
    while (start > 0) {
        const char before = text[size_t(start - 1)];
        if (!IsIdentifierChar(before))
            break;
        // One dot may join two parts: in "a.b.c" from the end the scan takes "b.c" and stops at
        // the second dot, giving 2. In "x..y" it stops between the two dots.
        if (before == '.') {
            if (text[size_t(start)] == '.' || dots == 1)
                break;
            ++dots;
        }
        --start;
    }
    // The scan may have stopped on a digit or a dot, which cannot begin a name, so the start moves
    // right to the first letter or "_".
    return SkipToIdentifier(text, start);
}

std::string MatchActionName(const std::string& text, const std::vector<CEditorActionName>& actions) {
    const std::string trimmed = TrimRight(text);
    if (trimmed.empty())
        return std::string();
    const int start = FindIdentifierStart(trimmed, int(trimmed.size()) - 1);
    if (start < 0)
        return std::string();
    // For a text ending in a bare number the start equals the length; substr allows that and gives
    // an empty identifier.
    const std::string identifier = trimmed.substr(size_t(start));
    for (const CEditorActionName& action : actions)
        if (action.m_bEnabled && action.m_strName == identifier)
            return action.m_strName;
    return std::string();
}

int FindCallEnd(const std::string& text, int position) {
    StringState strings;
    int depth = 0;
    // The search begins one past the position, so a caller that wants a certain "(" counted first
    // passes the index before it.
    for (size_t i = size_t(std::max(position + 1, 0)); i < text.size(); ++i) {
        if (strings.Feed(text, i) || strings.Inside())
            continue;
        if (text[i] == '(') {
            ++depth;
        } else if (text[i] == ')' && depth > 0 && --depth == 0) {
            return int(i);
        }
    }
    return int(text.size());
}

int FindReturnVariableStart(int callStart, const std::string& line, std::string& variable) {
    variable.clear();
    int i = std::min(callStart, int(line.size())) - 1;
    while (i >= 0 && line[size_t(i)] == ' ')
        --i;
    // The walk goes left from the call: spaces, "=", spaces, then the variable. For "a[1] = Foo()"
    // with the call at 7 it gives "a[1]" and column 0.
    if (i < 0 || line[size_t(i)] != '=')
        return callStart;
    --i;
    while (i >= 0 && line[size_t(i)] == ' ')
        --i;
    // In "x == Foo()" the character left of the nearest "=" is another "=", so a comparison is not
    // taken for an assignment.
    if (i < 0 || !(IsLetter(line[size_t(i)]) || IsDigit(line[size_t(i)]) || line[size_t(i)] == ']'))
        return callStart;
    const int end = i + 1;
    while (i >= 0) {
        const char c = line[size_t(i)];
        if (!(IsLetter(c) || IsDigit(c) || c == '.' || c == '[' || c == ']' || c == '_'))
            break;
        --i;
    }
    int start = i + 1;
    while (start < end && !(IsLetter(line[size_t(start)]) || line[size_t(start)] == '_'))
        ++start;
    if (start >= end)
        return callStart;
    variable = line.substr(size_t(start), size_t(end - start));
    return start;
}

std::string FindActionCallInLine(const std::string& line, int caretColumn, const std::vector<CEditorActionName>& actions,
                                 int& start, int& end) {
    start = 0;
    end = 0;
    // With the added space an unclosed call ends one past the line's length, so a caret behind the
    // last character still counts as inside it.
    const std::string padded = line + ' ';
    // The caret on a name.
    const std::string upToName = TrimRight(line.substr(0, size_t(std::min<int>(FindIdentifierEnd(line, caretColumn),
                                                                                 int(line.size())))));
    if (!upToName.empty()) {
        const int nameStart = FindIdentifierStart(upToName, int(upToName.size()) - 1);
        const std::string name = MatchActionName(upToName, actions);
        // The identifier end is searched to the right of the caret, so the name found may begin
        // after it: in " Foo()" with the caret at 0 the name starts at 1 and is not accepted here.
        if (nameStart != -1 && nameStart <= caretColumn && !name.empty()) {
            start = nameStart;
            end = FindCallEnd(padded, nameStart);
            return name;
        }
    }
    // The caret inside a call's parentheses: the nearest "(" to the right first.
    std::string before = line;
    for (size_t open = before.rfind('('); open != std::string::npos; open = before.rfind('(')) {
        // Cutting before any continue makes the next search find a "(" further left; without it
        // the loop would stay on the same one.
        before = before.substr(0, open);
        const std::string name = MatchActionName(before, actions);
        if (name.empty())
            continue;
        const std::string trimmed = TrimRight(before);
        const int nameStart = FindIdentifierStart(trimmed, int(trimmed.size()) - 1);
        const int callEnd = FindCallEnd(padded, int(open) - 1);
        if (nameStart == -1)
            continue;
        // Both parentheses count as inside. In "A(B(1), 2)" with the caret at 8, B spans 3 to 5
        // and is passed over, then A spans 1 to 9 and is returned.
        if (caretColumn >= int(open) && caretColumn <= callEnd) {
            start = nameStart;
            end = callEnd;
            return name;
        }
    }
    return std::string();
}

void SplitCallArguments(CVRKAction& call, const std::string& callText) {
    const size_t open = callText.find('(');
    if (open == std::string::npos)
        return;
    // The depth starts at 1 because the opening parenthesis is already consumed. For Foo("a,b",
    // {1, 2}, 3) the string and the braces hide their commas, which leaves three arguments: "a,b"
    // with its quotes, {1, 2} and 3.
    StringState strings;
    int depth = 1;
    int braces = 0;
    bool nested = false;
    std::string current;
    for (size_t i = open + 1; i < callText.size(); ++i) {
        const char c = callText[i];
        if (strings.Feed(callText, i) || strings.Inside()) {
            current += c;
            continue;
        }
        if (c == '(') {
            ++depth;
            nested = true;
            current += c;
        } else if (c == ')') {
            --depth;
            if (depth == 0) {
                // The closing parenthesis ends the last argument, as no comma follows it; "Foo()"
                // thus appends one empty text.
                call.m_Arguments.push_back(Trim(current));
                current.clear();
                if (nested)
                    return;
            } else {
                current += c;
            }
        } else if (c == ',' && braces == 0 && depth <= 1) {
            call.m_Arguments.push_back(Trim(current));
            current.clear();
        } else {
            if (c == '{')
                ++braces;
            else if (c == '}')
                --braces;
            current += c;
        }
    }
    // A call still being typed, such as "Foo(1, 2", has no closing parenthesis, so its last
    // argument is added here.
    if (!current.empty())
        call.m_Arguments.push_back(Trim(current));
}
