#include "codeedit/LuaSyntaxCheck.h"

#include "common/LuaCompile.h"
#include "common/QNDelimitedString.h"

#include <charconv>

namespace {

std::string Trimmed(const std::string& text) {
    const char* blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

void ParseLuaError(const std::string& error, const std::string& script, int& line, std::string& message,
                   std::string& lineText) {
    const size_t bracket = error.find(']');
    if (bracket == std::string::npos)
        return;
    // Past the "]" and the colon after it.
    const std::string rest = bracket + 2 <= error.size() ? error.substr(bracket + 2) : std::string();
    const size_t colon = rest.find(':');
    if (colon == std::string::npos)
        return;
    int number = 0;
    std::from_chars(rest.data(), rest.data() + colon, number);
    line = number;
    const size_t text = rest.find_first_not_of(": ", colon);
    message = text == std::string::npos ? std::string() : rest.substr(text);
    CQNDelimitedString lines;
    lines.SetString(script, "\r\n");
    lineText = Trimmed(lines.GetField(line - 1));
}

CLuaSyntaxResult CheckLuaSyntax(const std::string& script) {
    CLuaSyntaxResult result;
    std::string error;
    if (CompileLuaChunk(script, kSyntaxCheckChunkName, error))
        return result;
    result.ok = false;
    result.message = error;
    ParseLuaError(error, script, result.line, result.message, result.lineText);
    return result;
}
