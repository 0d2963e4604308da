/*
 * Translates between one-byte program text and UTF-8, character by character. Going out, a byte
 * becomes a character, through a 32-entry table for 80-9F, and is then encoded; coming in, a
 * decoded character is looked up in the same table backwards. Utf8ToText stops at the first
 * character without a byte, while Utf8ToTextForMessage spells it out and goes on. Both take length
 * 0 from DecodeUtf8Character to mean bytes that form no character.
 */
#include "platform/HostText.h"

#include "platform/TextFileForm.h"

#include <array>
#include <cstdint>

namespace {

// Bytes 80-9F of code page 1252; the rest of the code page equals U+0000-U+00FF. The five
// bytes the code page leaves open keep their own number.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

// Writes exactly the given number of digits, highest first: 0x416 with 4 digits gives 0416. Higher
// digits that do not fit are dropped.
void AppendHex(std::string& out, uint32_t value, int digits) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out += kDigits[(value >> shift) & 0xF];
}

}  // namespace

char32_t CharFromText(char byte) {
    // char may be signed, so the byte is made unsigned before it is compared or used as an index.
    const auto b = static_cast<unsigned char>(byte);
    return b >= 0x80 && b <= 0x9F ? char32_t(kHighControls[b - 0x80]) : char32_t(b);
}

// U+20AC is entry 0 and gives 0x80; U+0080 is in no entry and gives -1.
int HighTextByteForChar(char32_t character) {
    for (size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == character)
            return int(0x80 + i);
    }
    return -1;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // U+20AC takes this branch: E2, then 82, then AC.
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

std::string TextToUtf8(std::string_view text) {
    std::string out;
    // A lower bound only: a byte from 80 up grows to two or three.
    out.reserve(text.size());
    for (const char byte : text) {
        if (static_cast<unsigned char>(byte) < 0x80)
            out += byte;
        else
            AppendUtf8(out, CharFromText(byte));
    }
    return out;
}

bool Utf8ToText(std::string_view utf8, std::string& text, CTextConversionFault* fault) {
    // The output is cleared first, so utf8 must not point into text.
    text.clear();
    text.reserve(utf8.size());
    for (size_t pos = 0; pos < utf8.size();) {
        if (static_cast<unsigned char>(utf8[pos]) < 0x80) {
            text += utf8[pos++];
            continue;
        }
        char32_t c = 0;
        const size_t length = DecodeUtf8Character(utf8, pos, c);
        const int byte = length == 0 ? -1 : TextByteForChar(c);
        if (byte < 0) {
            if (fault != nullptr)
                *fault = {pos, length == 0 ? CTextConversionFault::kNotUtf8 : c};
            return false;
        }
        text += char(byte);
        pos += length;
    }
    return true;
}

std::string Utf8ToTextForMessage(std::string_view utf8) {
    std::string text;
    text.reserve(utf8.size());
    for (size_t pos = 0; pos < utf8.size();) {
        char32_t c = 0;
        const size_t length = DecodeUtf8Character(utf8, pos, c);
        if (length == 0) {
            // One bad byte is written and skipped, so decoding resumes at the very next byte: FF
            // becomes <FF>.
            text += '<';
            AppendHex(text, static_cast<unsigned char>(utf8[pos]), 2);
            text += '>';
            ++pos;
            continue;
        }
        const int byte = TextByteForChar(c);
        if (byte >= 0) {
            text += char(byte);
        } else {
            text += "<U+";
            // Six digits above U+FFFF: U+1F600 is written <U+01F600>.
            AppendHex(text, uint32_t(c), c > 0xFFFF ? 6 : 4);
            text += '>';
        }
        pos += length;
    }
    return text;
}

std::string CharacterLabel(char32_t character) {
    std::string label = character == CTextConversionFault::kNotUtf8 ? "not UTF-8" : "U+";
    if (character != CTextConversionFault::kNotUtf8)
        AppendHex(label, uint32_t(character), character > 0xFFFF ? 6 : 4);
    return label;
}

bool IsWellFormedUtf8(std::string_view bytes) {
    for (size_t pos = 0; pos < bytes.size();) {
        char32_t c = 0;
        const size_t length = DecodeUtf8Character(bytes, pos, c);
        if (length == 0)
            return false;
        pos += length;
    }
    return true;
}
