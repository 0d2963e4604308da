/*
 * Turns the encoding label a web page declares into the entry that says how to decode the page. A
 * fixed table pairs an encoding with the labels that mean it; the lookup brings the label to the
 * table's spelling, then walks the rows in order until one matches. The answer points into the
 * table itself, so callers share the entry and must not free it. The table is filled during static
 * initialization and is const afterwards, so later lookups need no lock.
 */
#include "screens/WebEncodingLabels.h"

#include "common/TextFormatting.h"
#include "platform/TextCase.h"

#include <string>
#include <vector>

namespace {

// One row: an encoding and the labels that select it. The lookup lower-cases and trims only the
// caller's label, so a label entered here with a capital or an outer space would match nothing. A
// label belongs in one row only, since the first row that holds it wins.
struct CLabels {
    // Rows may share a converter and still differ in name: "GBK" and "gb18030" both use GB18030.
    // The converter is null in some rows, such as windows-1252, so look at the decoder before
    // using it.
    CWebEncoding encoding;
    // The pointers are to string literals, which live as long as the program; the vector owns only
    // its array of pointers. Rows run from one label ("gb18030") to seventeen (windows-1252).
    // Because vectors are filled at run time, a static initializer in another source file could
    // look up a label before the table is ready.
    std::vector<const char*> labels;
};

// The table, encoding by encoding, with the converter that decodes each as a browser does.
const CLabels kTable[] = {
    {{"UTF-8", EWebDecoder::Converter, "UTF-8"},
     {"unicode-1-1-utf-8", "unicode11utf8", "unicode20utf8", "utf-8", "utf8", "x-unicode20utf8"}},
    {{"IBM866", EWebDecoder::Converter, "CP866"}, {"866", "cp866", "csibm866", "ibm866"}},
    {{"ISO-8859-2", EWebDecoder::Converter, "ISO-8859-2"},
     {"csisolatin2", "iso-8859-2", "iso-ir-101", "iso8859-2", "iso88592", "iso_8859-2",
      "iso_8859-2:1987", "l2", "latin2"}},
    {{"ISO-8859-3", EWebDecoder::Converter, "ISO-8859-3"},
     {"csisolatin3", "iso-8859-3", "iso-ir-109", "iso8859-3", "iso88593", "iso_8859-3",
      "iso_8859-3:1988", "l3", "latin3"}},
    {{"ISO-8859-4", EWebDecoder::Converter, "ISO-8859-4"},
     {"csisolatin4", "iso-8859-4", "iso-ir-110", "iso8859-4", "iso88594", "iso_8859-4",
      "iso_8859-4:1988", "l4", "latin4"}},
    {{"ISO-8859-5", EWebDecoder::Converter, "ISO-8859-5"},
     {"csisolatincyrillic", "cyrillic", "iso-8859-5", "iso-ir-144", "iso8859-5", "iso88595",
      "iso_8859-5", "iso_8859-5:1988"}},
    {{"ISO-8859-6", EWebDecoder::Converter, "ISO-8859-6"},
     {"arabic", "asmo-708", "csiso88596e", "csiso88596i", "csisolatinarabic", "ecma-114",
      "iso-8859-6", "iso-8859-6-e", "iso-8859-6-i", "iso-ir-127", "iso8859-6", "iso88596",
      "iso_8859-6", "iso_8859-6:1987"}},
    {{"ISO-8859-7", EWebDecoder::Converter, "ISO-8859-7"},
     {"csisolatingreek", "ecma-118", "elot_928", "greek", "greek8", "iso-8859-7", "iso-ir-126",
      "iso8859-7", "iso88597", "iso_8859-7", "iso_8859-7:1987", "sun_eu_greek"}},
    {{"ISO-8859-8", EWebDecoder::Converter, "ISO-8859-8"},
     {"csiso88598e", "csisolatinhebrew", "hebrew", "iso-8859-8", "iso-8859-8-e", "iso-ir-138",
      "iso8859-8", "iso88598", "iso_8859-8", "iso_8859-8:1988", "visual"}},
    // The same letters as ISO-8859-8, in logical order: only their direction differs.
    {{"ISO-8859-8-I", EWebDecoder::Converter, "ISO-8859-8"},
     {"csiso88598i", "iso-8859-8-i", "logical"}},
    {{"ISO-8859-10", EWebDecoder::Converter, "ISO-8859-10"},
     {"csisolatin6", "iso-8859-10", "iso-ir-157", "iso8859-10", "iso885910", "l6", "latin6"}},
    {{"ISO-8859-13", EWebDecoder::Converter, "ISO-8859-13"},
     {"iso-8859-13", "iso8859-13", "iso885913"}},
    {{"ISO-8859-14", EWebDecoder::Converter, "ISO-8859-14"},
     {"iso-8859-14", "iso8859-14", "iso885914"}},
    {{"ISO-8859-15", EWebDecoder::Converter, "ISO-8859-15"},
     {"csisolatin9", "iso-8859-15", "iso8859-15", "iso885915", "iso_8859-15", "l9"}},
    {{"ISO-8859-16", EWebDecoder::Converter, "ISO-8859-16"}, {"iso-8859-16"}},
    {{"KOI8-R", EWebDecoder::Converter, "KOI8-R"}, {"cskoi8r", "koi", "koi8", "koi8-r", "koi8_r"}},
    {{"KOI8-U", EWebDecoder::Converter, "KOI8-U"}, {"koi8-ru", "koi8-u"}},
    {{"macintosh", EWebDecoder::Converter, "MACINTOSH"},
     {"csmacintosh", "mac", "macintosh", "x-mac-roman"}},
    {{"windows-874", EWebDecoder::Converter, "CP874"},
     {"dos-874", "iso-8859-11", "iso8859-11", "iso885911", "tis-620", "windows-874"}},
    {{"windows-1250", EWebDecoder::Converter, "CP1250"}, {"cp1250", "windows-1250", "x-cp1250"}},
    {{"windows-1251", EWebDecoder::Converter, "CP1251"}, {"cp1251", "windows-1251", "x-cp1251"}},
    {{"windows-1252", EWebDecoder::CodePage1252, nullptr},
     {"ansi_x3.4-1968", "ascii", "cp1252", "cp819", "csisolatin1", "ibm819", "iso-8859-1",
      "iso-ir-100", "iso8859-1", "iso88591", "iso_8859-1", "iso_8859-1:1987", "l1", "latin1",
      "us-ascii", "windows-1252", "x-cp1252"}},
    {{"windows-1253", EWebDecoder::Converter, "CP1253"}, {"cp1253", "windows-1253", "x-cp1253"}},
    {{"windows-1254", EWebDecoder::Converter, "CP1254"},
     {"cp1254", "csisolatin5", "iso-8859-9", "iso-ir-148", "iso8859-9", "iso88599", "iso_8859-9",
      "iso_8859-9:1989", "l5", "latin5", "windows-1254", "x-cp1254"}},
    {{"windows-1255", EWebDecoder::Converter, "CP1255"}, {"cp1255", "windows-1255", "x-cp1255"}},
    {{"windows-1256", EWebDecoder::Converter, "CP1256"}, {"cp1256", "windows-1256", "x-cp1256"}},
    {{"windows-1257", EWebDecoder::Converter, "CP1257"}, {"cp1257", "windows-1257", "x-cp1257"}},
    {{"windows-1258", EWebDecoder::Converter, "CP1258"}, {"cp1258", "windows-1258", "x-cp1258"}},
    {{"x-mac-cyrillic", EWebDecoder::Converter, "MAC-CYRILLIC"},
     {"x-mac-cyrillic", "x-mac-ukrainian"}},
    // A browser reads every GB2312 and GBK name with the GB18030 decoder, which holds them all.
    {{"GBK", EWebDecoder::Converter, "GB18030"},
     {"chinese", "csgb2312", "csiso58gb231280", "gb2312", "gb_2312", "gb_2312-80", "gbk",
      "iso-ir-58", "x-gbk"}},
    {{"gb18030", EWebDecoder::Converter, "GB18030"}, {"gb18030"}},
    {{"Big5", EWebDecoder::Converter, "BIG5-HKSCS"},
     {"big5", "big5-hkscs", "cn-big5", "csbig5", "x-x-big5"}},
    {{"EUC-JP", EWebDecoder::Converter, "EUC-JP"}, {"cseucpkdfmtjapanese", "euc-jp", "x-euc-jp"}},
    {{"ISO-2022-JP", EWebDecoder::Converter, "ISO-2022-JP"}, {"csiso2022jp", "iso-2022-jp"}},
    // Windows' code page 932, which holds "\" and "~" at 5C and 7E as every browser reads them.
    {{"Shift_JIS", EWebDecoder::Converter, "CP932"},
     {"csshiftjis", "ms932", "ms_kanji", "shift-jis", "shift_jis", "sjis", "windows-31j",
      "x-sjis"}},
    // Windows' code page 949, the whole of Korean as pages write it.
    {{"EUC-KR", EWebDecoder::Converter, "CP949"},
     {"cseuckr", "csksc56011987", "euc-kr", "iso-ir-149", "korean", "ks_c_5601-1987",
      "ks_c_5601-1989", "ksc5601", "ksc_5601", "windows-949"}},
    // Encodings whose shifts could hide markup from a filter: a browser shows none of the page.
    {{"replacement", EWebDecoder::Replacement, nullptr},
     {"csiso2022kr", "hz-gb-2312", "iso-2022-cn", "iso-2022-cn-ext", "iso-2022-kr", "replacement"}},
    {{"UTF-16BE", EWebDecoder::Utf16, "UTF-16BE"}, {"unicodefffe", "utf-16be"}},
    {{"UTF-16LE", EWebDecoder::Utf16, "UTF-16LE"},
     {"csunicode", "iso-10646-ucs-2", "ucs-2", "unicode", "unicodefeff", "utf-16", "utf-16le"}},
    {{"x-user-defined", EWebDecoder::UserDefined, nullptr}, {"x-user-defined"}},
};

} // namespace

// For example " Latin1 " becomes "latin1", which stands in the windows-1252 row, so the result has
// the decoder CodePage1252 and a null converter.
const CWebEncoding* WebEncodingOfLabel(std::string_view label) {
    // The view is copied because it need not end in a zero byte and its text cannot be changed in
    // place. An empty or blank label ends up as an empty string, which no row holds.
    const std::string wanted = AsciiLowerCase(TrimWhiteSpace(std::string(label)));
    // The row must be taken by reference: the address returned below has to be that of the table's
    // entry, and a copy would be gone on return. Comparing a std::string with a char pointer
    // compares characters, not addresses.
    for (const CLabels& row : kTable)
        for (const char* known : row.labels)
            if (wanted == known)
                return &row.encoding;
    // Only labels are searched, not converter names: "MAC-CYRILLIC" ends here although a row
    // converts with it, while "x-mac-cyrillic" is found.
    return nullptr;
}
