/*
 * Turns text into the inside of a Lua string literal and back, each way in one pass that appends
 * to a new string. Reading back takes an escape as a unit, so a backslash that was itself escaped
 * cannot pair up with the letter after it.
 */
#include "common/LuaStringEscape.h"

std::string EscapeLuaString(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\'': out += "\\'"; break;
        case '\t': out += "\\t"; break;
        case '\a': out += "\\a"; break;
        case '\b': out += "\\b"; break;
        case '\n': out += "\\n"; break;
        case '\r':
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                out += "\\r\\n";
                ++i;
            } else {
                out += "\\r";
            }
            break;
        default: out += c;
        }
    }
    return out;
}

std::string UnescapeLuaString(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        // A backslash at the very end has no partner and is copied as it stands, like an ordinary
        // character.
        if (text[i] != '\\' || i + 1 >= text.size()) {
            out += text[i++];
            continue;
        }
        const char next = text[i + 1];
        if (next == 'r' && text.compare(i, 4, "\\r\\n") == 0) {
            out += "\r\n";
            i += 4;
            continue;
        }
        char plain = 0;
        switch (next) {
        case '\\': plain = '\\'; break;
        case '"': plain = '"'; break;
        case '\'': plain = '\''; break;
        case 't': plain = '\t'; break;
        case 'a': plain = '\a'; break;
        case 'b': plain = '\b'; break;
        case 'r': plain = '\r'; break;
        case 'n': plain = '\n'; break;
        default: break;
        }
        // Zero marks a letter without an entry above, so \x41 keeps its backslash and x, and 41
        // follows as plain text.
        if (plain != 0) {
            out += plain;
        } else {
            out += '\\';
            out += next;
        }
        // Both characters are consumed: C:\\new reads back as C:\new, not as C: with a line end.
        i += 2;
    }
    return out;
}
