/*
 * Compiles a script to find syntax errors and splits a compiler error into line, message and line
 * text.
 */
#include "codeedit/LuaSyntaxCheck.h"

#include "common/LuaCompile.h"

void ParseLuaError(const std::string& error, const std::string& script, int& line, std::string& message,
                   std::string& lineText) {
    SplitLuaError(error, script, line, message, lineText);
}

CLuaSyntaxResult CheckLuaSyntax(const std::string& script) {
    CLuaSyntaxResult result;
    std::string error;
    // On success the result is returned as constructed; the fields are filled only after a
    // failure.
    if (CompileLuaChunk(script, kSyntaxCheckChunkName, error))
        return result;
    result.ok = false;
    result.message = error;
    ParseLuaError(error, script, result.line, result.message, result.lineText);
    return result;
}
