/*
 * Computes the caret position after an insertion and builds the Lua call for a file reference.
 */
#include "codeedit/InsertText.h"

#include "common/LuaStringEscape.h"

CTextPosition CaretAfterInsert(const CTextPosition& start, const std::string& text) {
    const size_t lastBreak = text.rfind("\r\n");
    if (lastBreak == std::string::npos)
        return {start.line, start.column + int(text.size())};
    int breaks = 0;
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
        ++breaks;
    // For "ab\r\ncd" the size is 6 and the last break is at 2, so the column is 2.
    return {start.line + breaks, int(text.size() - lastBreak - 2)};
}

std::string FileReferenceCall(const std::string& reference) {
    return "SessionVar.Expand(\"" + EscapeLuaString(reference) + "\")";
}
