// Texts written into a Lua string literal ("...") and read back out of one. Both program
// halves that write script text (the action grid, the code editor's insert commands, the
// screens' generated calls) go through these two functions, so a text escapes one way only.
#pragma once

#include <string>

// Backslash, quote and apostrophe get a backslash; CR LF becomes \r\n, a lone CR \r and a lone
// LF \n (a raw line end inside a literal does not compile); tab, bell and backspace become
// \t, \a and \b.
std::string EscapeLuaString(const std::string& text);

// The inverse of EscapeLuaString, read once from left to right. Only the forms it writes are
// read back (the letters in lower case only); any other backslash stays as it is, together
// with the character after it.
std::string UnescapeLuaString(const std::string& text);
