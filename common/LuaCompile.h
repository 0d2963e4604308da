// Compiling a Lua 5.1 chunk without running it: the syntax check of the script editors and of
// the build. Nothing of the chunk is executed and no library is opened.
#pragma once

#include <string>
#include <string_view>

// True when the text compiles as one chunk of that name; otherwise false with Lua's error
// message (for a chunk "X": [string "X"]:line: message).
bool CompileLuaChunk(std::string_view text, const std::string& chunkName, std::string& error);
