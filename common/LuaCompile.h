// Compiling a Lua 5.1 chunk without running it: the syntax check of the script editors and of
// the build. Nothing of the chunk is executed and no library is opened.
#pragma once

#include <string>
#include <string_view>

// True when the text compiles as one chunk of that name; otherwise false with Lua's error
// message (for a chunk "X": [string "X"]:line: message). The text is read as the setup reads a
// script, from a buffer: a first line starting with "#" (a "#!" line) is an error of line 1.
bool CompileLuaChunk(std::string_view text, const std::string& chunkName, std::string& error);

// Splits Lua's "[chunk]:12: message" into 12 and "message", with the script's line 12 trimmed
// of surrounding white space (empty when the script has fewer lines). Lines end with "\r\n"
// or "\n", so a script saved on either system gives the right line. Without a "]", or
// without a ":" after the line number, nothing is set.
void SplitLuaError(const std::string& error, std::string_view script, int& line, std::string& message,
                   std::string& lineText);
