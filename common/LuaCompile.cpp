#include "common/LuaCompile.h"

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
    const bool compiled = luaL_loadbuffer(state, text.data(), text.size(), chunkName.c_str()) == 0;
    if (!compiled) {
        const char* message = lua_tolstring(state, -1, nullptr);
        error = message ? message : "unknown error";
    }
    lua_close(state);
    return compiled;
}
