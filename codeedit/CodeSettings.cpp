/*
 * Lookup tables that tie the enums of the settings to their names in the preferences file, and the
 * default colour set. The setting and colour names are found by enum value, so their order must
 * follow the enums. The font-style rows carry their index instead, because their order differs
 * from the set's. DefaultCodeColors returns a complete set by value.
 */
#include "codeedit/CodeSettings.h"

// A name is found by position: CS_TABSIZE is 15 and entry 15 is "TABSIZE". A new option needs its
// name at the same place; one name too few would leave a null pointer at the end.
const std::array<const char*, CS_COUNT> kCodeSettingNames = {
    "COLORSYNTAX", "HSPLITTER",  "VSPLITTER", "HSCROLLBAR",    "VSCROLLBAR",   "WHOLEWORD",
    "AUTOINDENTMODE", "SMOOTHSCROLLING", "LINETOOLTIPS", "LEFTMARGIN", "COLUMNSEL", "DRAGDROP",
    "CASESENSITIVE", "PRESERVECASE", "TABEXPAND", "TABSIZE", "NORMALIZECASE", "SELBOUNDS",
};

const std::array<const char*, CC_COUNT> kCodeColorNames = {
    "WindowBackground",           "LeftMarginBackground",       "BookmarkForeground",
    "BookmarkBackground",         "PlainTextForeground",        "PlainTextBackground",
    "NumericLiteralForeground",   "NumericLiteralBackground",   "KeywordForeground",
    "KeywordBackground",          "OperatorForeground",         "OperatorBackground",
    "ScopeKeywordForeground",     "ScopeKeywordBackground",     "CommentForeground",
    "CommentBackground",          "StringForeground",           "StringBackground",
    "PlainTagTextForeground",     "PlainTagTextBackground",     "TagEntityForeground",
    "TagEntityBackground",        "TagElementNameForeground",   "TagElementNameBackground",
    "TagAttributeNameForeground", "TagAttributeNameBackground", "LineNumberForeground",
    "LineNumberBackground",       "LineNumberSeparateLine",     "LeftMarginSeparateLine",
    // Spelled so in every file written so far.
    "LighlightedLine",
};

// Row 0 holds index 1 and row 1 holds index 0, so a style byte is reached through the row's index,
// not its number.
const std::array<CodeFontStyleName, CF_COUNT> kCodeFontStyleNames = {{
    {"NumericLiteral", CF_NUMERICLITERAL},
    {"PlainText", CF_PLAINTEXT},
    {"Keyword", CF_KEYWORD},
    {"Operator", CF_OPERATOR},
    {"ScopeKeyword", CF_SCOPEKEYWORD},
    {"Comment", CF_COMMENT},
    {"String", CF_STRING},
    {"TagText", CF_TAGTEXT},
    {"TagEntity", CF_TAGENTITY},
    {"TagElementName", CF_TAGELEMENTNAME},
    {"TagAttributeName", CF_TAGATTRIBUTENAME},
    {"LineNumber", CF_LINENUMBER},
}};

CodeColorSet DefaultCodeColors() {
    CodeColorSet colors;
    // Filling comes first: colours not assigned below, such as CC_KEYWORDBACKGROUND, keep the
    // value that leaves them to the control.
    colors.fill(kDefaultCodeColor);
    // Windows colour values: 0x00BBGGRR.
    colors[CC_WINDOWBACKGROUND] = 0xFFFFFF;
    colors[CC_LEFTMARGINBACKGROUND] = 0xE0E0E0;
    colors[CC_BOOKMARKFOREGROUND] = 0x000000;
    // Full blue and green with no red: cyan, where an RRGGBB reading would give yellow.
    colors[CC_BOOKMARKBACKGROUND] = 0xFFFF00;
    colors[CC_PLAINTEXTFOREGROUND] = 0x000000;
    colors[CC_NUMERICLITERALFOREGROUND] = 0x808000;
    colors[CC_KEYWORDFOREGROUND] = 0xFF0000;
    colors[CC_OPERATORFOREGROUND] = 0x000080;
    colors[CC_COMMENTFOREGROUND] = 0x008000;
    colors[CC_STRINGFOREGROUND] = 0x808080;
    colors[CC_LINENUMBERFOREGROUND] = 0x808080;
    colors[CC_LINENUMBERBACKGROUND] = 0xF0F0F0;
    colors[CC_LINENUMBERSEPARATELINE] = 0xC0C0C0;
    colors[CC_LEFTMARGINSEPARATELINE] = 0xC0C0C0;
    colors[CC_HIGHLIGHTEDLINE] = 0xE8FFFF;
    return colors;
}
