// The "LUA" language the code editors register with their control: keywords, operators,
// comments, strings and the escape character, each list one entry a line.
#pragma once

#include <string>

struct CCodeLanguage {
    int dwStyle = 0;
    bool bIsCaseSensitive = true;
    std::string pszKeywords;
    std::string pszOperators;
    std::string pszSingleLineComments;
    std::string pszMultiLineComments1;
    std::string pszMultiLineComments2;
    std::string pszScopeKeywords1;
    std::string pszScopeKeywords2;
    std::string pszStringDelims;
    char chEscape = 0;
    char chTerminator = 0;
    std::string pszTagElementNames;
    std::string pszTagAttributeNames;
    std::string pszTagEntities;
};

constexpr const char* kLuaLanguageName = "LUA";

// The design environment's definition; the script editor's also counts "(" and ")" as
// operators.
CCodeLanguage LuaLanguageDefinition(bool scriptEditor = false);
