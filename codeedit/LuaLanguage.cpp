/*
 * Fills the Lua description for the code editors' control; the two editors' versions differ only
 * in the parentheses among the operators.
 */
#include "codeedit/LuaLanguage.h"

CCodeLanguage LuaLanguageDefinition(bool scriptEditor) {
    CCodeLanguage lua;
    lua.dwStyle = 0;
    lua.bIsCaseSensitive = true;
    // "in" twice and "this" are in every editor's list; Lua 5.1 has no "goto".
    lua.pszKeywords = "and\nend\nin\nlocal\nreturn\nbreak\nfalse\nfor\nnil\nthen\ndo\nfunction\nnot\nuntil\n"
                      "else\nif\nor\nwhile\nelseif\nin\nrepeat\ntrue\nthis";
    // The std::string is needed for the joins, since two character pointers cannot be added. The
    // last operator has no line end after it.
    lua.pszOperators = std::string("~=\n<=\n>=\n<\n>\n==\n=\n+\n-\n*\n/\n%\n{\n}\n[\n]\n,\n.\n..\n...\n") +
                       (scriptEditor ? "(\n)\n" : "") + ";\n:\n^\n#";
    lua.pszSingleLineComments = "--";
    lua.pszMultiLineComments1 = "--[[";
    lua.pszMultiLineComments2 = "]]";
    lua.pszStringDelims = "\"\n'";
    lua.chEscape = '\\';
    lua.chTerminator = ';';
    return lua;
}
