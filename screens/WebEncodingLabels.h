// The names a web page may give its encoding, and the encoding a browser then decodes it with.
// Browsers agree on one fixed table of labels: some name an encoding by a name no converter
// knows ("ks_c_5601-1987", "x-sjis", "unicode-1-1-utf-8", "iso-8859-8-i"), some mean a wider
// encoding than their name says (every Latin-1 and ASCII name means code page 1252, "gb2312"
// means GB18030, "shift_jis" the Windows code page 932, "euc-kr" the Windows code page 949),
// and a few encodings that could hide markup are never decoded at all.
#pragma once

#include <string_view>

enum class EWebDecoder {
    Converter,    // the host converter, under `converter`
    CodePage1252, // the program's own text
    Utf16,        // a UTF-16 name: a page whose declaration could be read in single bytes is UTF-8
    UserDefined,  // bytes 80-FF are U+F780-U+F7FF
    Replacement,  // never decoded: the whole page is one U+FFFD
};

struct CWebEncoding {
    const char* name; // the encoding's name in the table
    EWebDecoder decoder;
    const char* converter; // the host converter's name, for EWebDecoder::Converter
};

// The encoding of a label, in any letter case and with spaces around it, or null for a label
// the table does not hold.
const CWebEncoding* WebEncodingOfLabel(std::string_view label);
