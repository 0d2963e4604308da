/*
 * Recognises the encoding of a text file from its bytes and converts between those bytes and
 * characters. TextFileFormOf picks the form from a mark, the NUL pattern or UTF-8 validity;
 * DecodeTextFileCharacter then reads one character at a time in that form, returning its length in
 * bytes or 0 where the bytes are malformed. TextFileCharacters runs both over a whole file, and
 * Utf16TextFileBytes goes the other way for UTF-16. The last functions count lines and word the
 * message about a fault.
 */
#include "platform/TextFileForm.h"

#include "platform/HostText.h"

#include <algorithm>

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LEMark = "\xFF\xFE";
constexpr std::string_view kUtf16BEMark = "\xFE\xFF";

bool IsBigEndian(ETextFileForm form) {
    return form == ETextFileForm::Utf16BE || form == ETextFileForm::Utf16BEWithMark;
}

// Reads two bytes without a bounds check; DecodeUtf16 makes sure that both are there.
unsigned Unit16(std::string_view bytes, size_t at, bool bigEndian) {
    const auto first = static_cast<unsigned char>(bytes[at]),
               second = static_cast<unsigned char>(bytes[at + 1]);
    return bigEndian ? (first << 8) | second : (second << 8) | first;
}

size_t DecodeUtf16(std::string_view bytes, size_t at, bool bigEndian, char32_t& character) {
    if (at + 2 > bytes.size())
        return 0;
    const unsigned unit = Unit16(bytes, at, bigEndian);
    if (unit < 0xD800 || unit > 0xDFFF) {
        character = unit;
        return 2;
    }
    // Either a second half standing first, or a first half with no room left for its partner.
    if (unit > 0xDBFF || at + 4 > bytes.size())
        return 0;
    const unsigned low = Unit16(bytes, at + 2, bigEndian);
    if (low < 0xDC00 || low > 0xDFFF)
        return 0;
    // Each half carries 10 bits above 0x10000: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
    character = 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (low - 0xDC00);
    return 4;
}

// UTF-16 without a mark: NUL bytes two apart somewhere, on the side of their pairs where most NULs
// stand, which is the high bytes' side: in UTF-16 every ASCII character has a NUL there, while a
// NUL on the other side is the low byte of a character such as U+4E00. A stray NUL in 8-bit text
// has no other two bytes on. A file cut short or broken on the way is UTF-16 still, so that its
// bytes that are none are named where they stand.
bool IsUnmarkedUtf16(std::string_view bytes, bool& bigEndian) {
    size_t count[2] = {0, 0};
    bool paired[2] = {false, false};
    for (size_t at = bytes.find('\0'); at != std::string_view::npos; at = bytes.find('\0', at + 1)) {
        ++count[at % 2];
        paired[at % 2] = paired[at % 2] || (at >= 2 && bytes[at - 2] == '\0');
    }
    // Also the way out for text without any NUL, where both counts are 0.
    if (count[0] == count[1])
        return false;
    // Little-endian "AB" has its NULs at offsets 1 and 3: the odd side wins and is paired.
    const size_t side = count[1] > count[0] ? 1 : 0;
    bigEndian = side == 0;
    return paired[side];
}

} // namespace

// POS must lie inside IN, as the first byte is read unchecked; OUT is set only on success.
size_t DecodeUtf8Character(std::string_view in, size_t pos, char32_t& out) {
    const auto b0 = static_cast<unsigned char>(in[pos]);
    if (b0 < 0x80) {
        out = b0;
        return 1;
    }
    size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    // C0 and C1 are left out because they could only start overlong forms, and F5 and up because
    // they would exceed U+10FFFF.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2, value = b0 & 0x1F, minimum = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3, value = b0 & 0x0F, minimum = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4, value = b0 & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (pos + length > in.size())
        return 0;
    for (size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(in[pos + i]);
        if ((b & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (b & 0x3F);
    }
    // The lead byte alone cannot exclude these: E0 80 80 decodes to 0, below the minimum 0x800,
    // and ED A0 80 to the surrogate U+D800.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    out = value;
    return length;
}

ETextFileForm TextFileFormOf(std::string_view bytes) {
    if (bytes.starts_with(kUtf8Mark))
        return ETextFileForm::Utf8WithMark;
    if (bytes.starts_with(kUtf16LEMark))
        return ETextFileForm::Utf16LEWithMark;
    if (bytes.starts_with(kUtf16BEMark))
        return ETextFileForm::Utf16BEWithMark;
    // Must come before the UTF-8 test: NUL is well-formed UTF-8, so ASCII text stored as UTF-16
    // would pass as UTF-8.
    if (bool bigEndian = false; IsUnmarkedUtf16(bytes, bigEndian))
        return bigEndian ? ETextFileForm::Utf16BE : ETextFileForm::Utf16LE;
    // Plain ASCII and empty input end up as Utf8; code page 1252 is the fallback for whatever is
    // left.
    return IsWellFormedUtf8(bytes) ? ETextFileForm::Utf8 : ETextFileForm::CodePage1252;
}

std::string_view TextFileMark(ETextFileForm form) {
    switch (form) {
    case ETextFileForm::Utf8WithMark:
        return kUtf8Mark;
    case ETextFileForm::Utf16LEWithMark:
        return kUtf16LEMark;
    case ETextFileForm::Utf16BEWithMark:
        return kUtf16BEMark;
    default:
        return {};
    }
}

bool IsUtf16TextFileForm(ETextFileForm form) {
    return form == ETextFileForm::Utf16LE || form == ETextFileForm::Utf16BE ||
           form == ETextFileForm::Utf16LEWithMark || form == ETextFileForm::Utf16BEWithMark;
}

const char* TextFileFormName(ETextFileForm form) {
    switch (form) {
    case ETextFileForm::Utf8:
    case ETextFileForm::Utf8WithMark:
        return "UTF-8";
    case ETextFileForm::Utf16LE:
    case ETextFileForm::Utf16LEWithMark:
        return "UTF-16LE";
    case ETextFileForm::Utf16BE:
    case ETextFileForm::Utf16BEWithMark:
        return "UTF-16BE";
    case ETextFileForm::CodePage1252:
        break;
    }
    return "code page 1252";
}

// AT must be below the size of BYTES. Code page 1252 takes one byte for each character and never
// returns 0, so malformed input exists only in the Unicode forms.
size_t DecodeTextFileCharacter(std::string_view bytes, size_t at, ETextFileForm form, char32_t& character) {
    if (IsUtf16TextFileForm(form))
        return DecodeUtf16(bytes, at, IsBigEndian(form), character);
    if (form == ETextFileForm::CodePage1252) {
        character = CharFromText(bytes[at]);
        return 1;
    }
    return DecodeUtf8Character(bytes, at, character);
}

std::u32string TextFileCharacters(std::string_view bytes) {
    const ETextFileForm form = TextFileFormOf(bytes);
    const bool utf16 = IsUtf16TextFileForm(form);
    std::u32string characters;
    characters.reserve(utf16 ? bytes.size() / 2 : bytes.size());
    // Starts behind the mark, so that it does not become a character of the text.
    for (size_t at = TextFileMark(form).size(); at < bytes.size();) {
        char32_t character = 0;
        const size_t length = DecodeTextFileCharacter(bytes, at, form, character);
        characters += length ? character : U'\uFFFD';
        // A malformed place still advances, or the loop would not end. UTF-16 skips a whole unit
        // to keep later pairs aligned: little-endian 00 D8 41 00 gives U+FFFD, then "A". A lone
        // last byte is skipped by itself.
        at += length ? length : utf16 ? std::min<size_t>(2, bytes.size() - at) : 1;
    }
    return characters;
}

// FORM must be one of the UTF-16 forms: the units are written as little-endian for any form that
// is not big-endian. The mark is written only for the forms that have one.
std::string Utf16TextFileBytes(std::u32string_view characters, ETextFileForm form) {
    std::string bytes(TextFileMark(form));
    const bool bigEndian = IsBigEndian(form);
    bytes.reserve(bytes.size() + characters.size() * 2);
    const auto unit = [&bytes, bigEndian](char32_t value) {
        const char high = char(value >> 8), low = char(value & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    };
    for (const char32_t character : characters) {
        if (character < 0x10000) {
            unit(character);
        } else {
            // The reverse of DecodeUtf16: U+1F600 less 0x10000 is 0xF600, whose upper bits 0x3D
            // give D83D and lower bits 0x200 give DE00.
            unit(0xD800 + ((character - 0x10000) >> 10));
            unit(0xDC00 + ((character - 0x10000) & 0x3FF));
        }
    }
    return bytes;
}

size_t TextLineAtEnd(std::string_view text) {
    size_t line = 1;
    for (size_t at = 0; at < text.size(); ++at)
        if (text[at] == '\n' || (text[at] == '\r' && (at + 1 == text.size() || text[at + 1] != '\n')))
            ++line;
    return line;
}

// The form is read only for a malformed fault and the character only for the other kind, so just
// the matching one needs a meaningful value.
std::string TextFileFaultText(const CTextFileFault& fault) {
    const std::string what = fault.malformed
                                 ? std::string("bytes that are not ") + TextFileFormName(fault.form)
                                 : "character " + CharacterLabel(fault.character);
    return what + " at line " + std::to_string(fault.line) + " (byte offset " + std::to_string(fault.offset) + ")";
}
