// Finding and taking apart the action call on one line of a script. Scripts hold one call per
// line, often assigning its result to a variable; these functions work on that line's text
// alone (positions are zero-based columns).
#pragma once

#include <string>
#include <vector>

class CVRKAction;

// An action the editor knows: only enabled ones are recognised as calls.
struct CEditorActionName {
    std::string m_strName;
    bool m_bEnabled = true;
};

// The first index at or after the position that holds a letter or "_" (the text's length when
// none does); the position itself at or past the end; 0 for an empty text.
int SkipToIdentifier(const std::string& text, int position);
// The index after the identifier that runs on after the position: the first character that is
// not a letter, digit, "." or "_", or the second "."; the position at or past the end.
int FindIdentifierEnd(const std::string& text, int position);
// Where the identifier that ends at the position begins (at most one ".", never ".."); -1 past
// the end, 0 for an empty text.
int FindIdentifierStart(const std::string& text, int position);
// The name of the first enabled action equal to the identifier that ends the text (trailing
// spaces ignored), else empty.
std::string MatchActionName(const std::string& text, const std::vector<CEditorActionName>& actions);
// The index of the ")" that closes the call opened by the first "(" after the position, or the
// text's length when none does. Parentheses inside "..." or '...' strings do not count.
int FindCallEnd(const std::string& text, int position);
// Where the variable assigned the call's result begins ("x = Call()"): the column of the
// nearest variable left of "=", or the call start when there is none ("==" gives none).
int FindReturnVariableStart(int callStart, const std::string& line, std::string& variable);
// The action call on a line around the caret column: the name, the column where the name
// begins and the column of the call's closing parenthesis. A name under the caret counts
// first; otherwise the innermost call whose parentheses hold the caret. Empty when none.
std::string FindActionCallInLine(const std::string& line, int caretColumn, const std::vector<CEditorActionName>& actions,
                                 int& start, int& end);
// Appends the call's argument texts, trimmed, to the call: commas inside strings, braces or
// nested calls do not split them.
void SplitCallArguments(CVRKAction& call, const std::string& callText);
