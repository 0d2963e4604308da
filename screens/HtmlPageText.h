// The characters of an HTML page or a style sheet read from a file, by the encoding the file
// itself names: what editors write today is UTF-8 with a declaration, what older pages hold is
// code page 1252 without one. The rule is a browser's, so that a page previews as it shows:
//   - a byte-order mark (UTF-8, UTF-16) decides, and so do NUL bytes every other byte (UTF-16
//     without a mark), by the rule every plain text file is read by (platform/TextFileForm.h);
//   - else a page's first 1024 bytes may declare its encoding in a meta element, as
//     <meta charset="utf-8"> or <meta http-equiv="Content-Type" content="text/html; charset=utf-8">,
//     and a style sheet in an @charset rule at its very start;
//   - a name is looked up in the web's table of encoding labels, as a browser looks it up
//     (screens/WebEncodingLabels.h: "ks_c_5601-1987" is Korean, "x-sjis" Japanese, the names of
//     Latin-1 and ASCII mean code page 1252, a UTF-16 name read from single bytes means UTF-8);
//     a name the table lacks ("utf-32", "utf-7", "ibm037") is passed over, as a browser passes
//     it, so that a later declaration may still decide;
//   - without a declaration the file is code page 1252, the program's own text.
// Bytes the encoding does not hold become U+FFFD, and the rest of the page is still shown.
#pragma once

#include <string>
#include <string_view>

std::u32string HtmlPageCharacters(std::string_view page);
std::u32string StyleSheetCharacters(std::string_view sheet);

// The page as program text: a character code page 1252 cannot hold is written as a numeric
// character reference ("&#1046;"), which the page shows as that character.
std::string HtmlPageAsText(std::string_view page);
