#include "common/LuaCompile.h"

#include <charconv>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

bool CompileLuaChunk(std::string_view text, const std::string& chunkName, std::string& error) {
    lua_State* state = luaL_newstate();
    if (!state) {
        error = "not enough memory";
        return false;
    }
    // Compiled from a buffer, exactly as the setup loads its scripts: a first line starting with
    // "#" (a "#!/usr/bin/env lua" line), which only lua and luac skip in a script file, is
    // refused here as the setup would refuse it.
    const bool compiled = luaL_loadbuffer(state, text.data(), text.size(), chunkName.c_str()) == 0;
    if (!compiled) {
        const char* message = lua_tolstring(state, -1, nullptr);
        error = message ? message : "unknown error";
    }
    lua_close(state);
    return compiled;
}

namespace {

std::string_view TrimmedLine(std::string_view text) {
    const char* blanks = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The n-th line (1-based) of the script, or nothing past its end.
std::string_view NthLine(std::string_view script, int n) {
    if (n < 1)
        return {};
    size_t start = 0;
    for (int i = 1; i < n; ++i) {
        const size_t lf = script.find('\n', start);
        if (lf == std::string_view::npos)
            return {};
        start = lf + 1;
    }
    const size_t lf = script.find('\n', start);
    return script.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start);
}

} // namespace

void SplitLuaError(const std::string& error, std::string_view script, int& line, std::string& message,
                   std::string& lineText) {
    const size_t bracket = error.find(']');
    if (bracket == std::string::npos)
        return;
    // Past the "]" and the colon after it.
    const std::string_view rest =
        bracket + 2 <= error.size() ? std::string_view(error).substr(bracket + 2) : std::string_view();
    const size_t colon = rest.find(':');
    if (colon == std::string_view::npos)
        return;
    int number = 0;
    std::from_chars(rest.data(), rest.data() + colon, number);
    line = number;
    const size_t text = rest.find_first_not_of(": ", colon);
    message = text == std::string_view::npos ? std::string() : std::string(rest.substr(text));
    lineText = std::string(TrimmedLine(NthLine(script, number)));
}
