// The code editor's syntax check of a whole script: compile only, and Lua's error message
// split into its line number and text.
#pragma once

#include <string>

constexpr const char* kSyntaxCheckChunkName = "Syntax Check";

struct CLuaSyntaxResult {
    bool ok = true;
    // The error's line number (1-based), 0 when the message names none.
    int line = 0;
    // The message without its chunk name and line; Lua's whole text when it cannot be split.
    std::string message;
    // The script's line of the error, trimmed.
    std::string lineText;
};

// The code editor's name for SplitLuaError: "[string "Syntax Check"]:12: message" gives 12,
// "message" and the script's line 12, trimmed.
void ParseLuaError(const std::string& error, const std::string& script, int& line, std::string& message,
                   std::string& lineText);

CLuaSyntaxResult CheckLuaSyntax(const std::string& script);
