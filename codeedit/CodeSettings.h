// The code editor control's settings as plain values: the window options, the colour and
// font-style sets, the font, line numbering and the undo limit. The preferences file stores
// them by these names and the control keeps every one, also those it cannot show.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// Window options, in the order the preferences file writes them.
enum CodeSetting : int {
    CS_COLORSYNTAX,
    CS_HSPLITTER,
    CS_VSPLITTER,
    CS_HSCROLLBAR,
    CS_VSCROLLBAR,
    CS_WHOLEWORD,
    CS_AUTOINDENTMODE,
    CS_SMOOTHSCROLLING,
    CS_LINETOOLTIPS,
    CS_LEFTMARGIN,
    CS_COLUMNSEL,
    CS_DRAGDROP,
    CS_CASESENSITIVE,
    CS_PRESERVECASE,
    CS_TABEXPAND,
    CS_TABSIZE,
    CS_NORMALIZECASE,
    CS_SELBOUNDS,
    CS_COUNT
};
extern const std::array<const char*, CS_COUNT> kCodeSettingNames;

// Colours of the control, Windows colour values (0x00BBGGRR), in the order of its colour set.
enum CodeColor : int {
    CC_WINDOWBACKGROUND,
    CC_LEFTMARGINBACKGROUND,
    CC_BOOKMARKFOREGROUND,
    CC_BOOKMARKBACKGROUND,
    CC_PLAINTEXTFOREGROUND,
    CC_PLAINTEXTBACKGROUND,
    CC_NUMERICLITERALFOREGROUND,
    CC_NUMERICLITERALBACKGROUND,
    CC_KEYWORDFOREGROUND,
    CC_KEYWORDBACKGROUND,
    CC_OPERATORFOREGROUND,
    CC_OPERATORBACKGROUND,
    CC_SCOPEKEYWORDFOREGROUND,
    CC_SCOPEKEYWORDBACKGROUND,
    CC_COMMENTFOREGROUND,
    CC_COMMENTBACKGROUND,
    CC_STRINGFOREGROUND,
    CC_STRINGBACKGROUND,
    CC_PLAINTAGTEXTFOREGROUND,
    CC_PLAINTAGTEXTBACKGROUND,
    CC_TAGENTITYFOREGROUND,
    CC_TAGENTITYBACKGROUND,
    CC_TAGELEMENTNAMEFOREGROUND,
    CC_TAGELEMENTNAMEBACKGROUND,
    CC_TAGATTRIBUTENAMEFOREGROUND,
    CC_TAGATTRIBUTENAMEBACKGROUND,
    CC_LINENUMBERFOREGROUND,
    CC_LINENUMBERBACKGROUND,
    CC_LINENUMBERSEPARATELINE,
    CC_LEFTMARGINSEPARATELINE,
    CC_HIGHLIGHTEDLINE,
    CC_COUNT
};
extern const std::array<const char*, CC_COUNT> kCodeColorNames;
// A colour value that means "the control's own colour".
constexpr uint32_t kDefaultCodeColor = 0xFFFFFFFF;
using CodeColorSet = std::array<uint32_t, CC_COUNT>;
CodeColorSet DefaultCodeColors();

// Font styles, in the control's order (plain text first). Each byte: bit 0 bold, bit 1
// italic, bit 2 underline.
enum CodeFontStyle : int {
    CF_PLAINTEXT,
    CF_NUMERICLITERAL,
    CF_KEYWORD,
    CF_OPERATOR,
    CF_SCOPEKEYWORD,
    CF_COMMENT,
    CF_STRING,
    CF_TAGTEXT,
    CF_TAGENTITY,
    CF_TAGELEMENTNAME,
    CF_TAGATTRIBUTENAME,
    CF_LINENUMBER,
    CF_COUNT
};
enum : uint8_t { kFontStyleBold = 1, kFontStyleItalic = 2, kFontStyleUnderline = 4 };
// The file writes the numeric-literal style before the plain-text style; these are the
// element names in the file's order with the set index each stands for.
struct CodeFontStyleName {
    const char* name;
    CodeFontStyle index;
};
extern const std::array<CodeFontStyleName, CF_COUNT> kCodeFontStyleNames;
using CodeFontStyleSet = std::array<uint8_t, CF_COUNT>;

// The editor font as a Windows logical font.
struct CCodeFont {
    int lfHeight = -12;
    unsigned lfWidth = 0;
    unsigned lfEscapement = 0;
    unsigned lfOrientation = 0;
    unsigned lfWeight = 400;
    int lfItalic = 0;
    int lfUnderline = 0;
    int lfStrikeOut = 0;
    int lfCharSet = 0;
    int lfOutPrecision = 2;
    int lfClipPrecision = 3;
    int lfQuality = 1;
    int lfPitchAndFamily = 0x31;
    std::string lfFaceName = "Courier New";

    bool operator==(const CCodeFont&) const = default;
};

struct CLineNumbering {
    int Enabled = 1;
    int StartAt = 1;
    unsigned Style = 10;

    bool operator==(const CLineNumbering&) const = default;
};
