#include "common/UserTextFile.h"

#include "platform/HostText.h"
#include "platform/NamedCharset.h"

#include <algorithm>

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LEMark = "\xFF\xFE";
constexpr std::string_view kUtf16BEMark = "\xFE\xFF";

size_t MarkSize(EUserTextForm form) {
    switch (form) {
    case EUserTextForm::Utf8WithMark:
        return kUtf8Mark.size();
    case EUserTextForm::Utf16LE:
    case EUserTextForm::Utf16BE:
        return kUtf16LEMark.size();
    default:
        return 0;
    }
}

unsigned Unit16(std::string_view bytes, size_t at, bool bigEndian) {
    const auto first = static_cast<unsigned char>(bytes[at]),
               second = static_cast<unsigned char>(bytes[at + 1]);
    return bigEndian ? (first << 8) | second : (second << 8) | first;
}

// Decodes one UTF-16 character at AT: the bytes it takes (2 or 4), or 0 when the bytes there
// are no character (an odd last byte, a lone surrogate).
size_t DecodeUtf16(std::string_view bytes, size_t at, bool bigEndian, char32_t& character) {
    if (at + 2 > bytes.size())
        return 0;
    const unsigned unit = Unit16(bytes, at, bigEndian);
    if (unit < 0xD800 || unit > 0xDFFF) {
        character = unit;
        return 2;
    }
    if (unit > 0xDBFF || at + 4 > bytes.size())
        return 0;
    const unsigned low = Unit16(bytes, at + 2, bigEndian);
    if (low < 0xDC00 || low > 0xDFFF)
        return 0;
    character = 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (low - 0xDC00);
    return 4;
}

} // namespace

EUserTextForm UserTextFormOf(std::string_view bytes) {
    if (bytes.starts_with(kUtf8Mark))
        return EUserTextForm::Utf8WithMark;
    if (bytes.starts_with(kUtf16LEMark))
        return EUserTextForm::Utf16LE;
    if (bytes.starts_with(kUtf16BEMark))
        return EUserTextForm::Utf16BE;
    return IsWellFormedUtf8(bytes) ? EUserTextForm::Utf8 : EUserTextForm::CodePage1252;
}

const char* UserTextFormName(EUserTextForm form) {
    switch (form) {
    case EUserTextForm::Utf8:
    case EUserTextForm::Utf8WithMark:
        return "UTF-8";
    case EUserTextForm::Utf16LE:
        return "UTF-16LE";
    case EUserTextForm::Utf16BE:
        return "UTF-16BE";
    default:
        return "code page 1252";
    }
}

std::u32string UserTextCharacters(std::string_view bytes) {
    const EUserTextForm form = UserTextFormOf(bytes);
    const std::string_view body = bytes.substr(MarkSize(form));
    std::u32string characters;
    switch (form) {
    case EUserTextForm::CodePage1252:
        characters.reserve(body.size());
        for (const char byte : body)
            characters += CharFromText(byte);
        break;
    case EUserTextForm::Utf8:
    case EUserTextForm::Utf8WithMark:
        DecodeNamedCharset("UTF-8", body, characters);
        break;
    case EUserTextForm::Utf16LE:
    case EUserTextForm::Utf16BE:
        characters.reserve(body.size() / 2);
        for (size_t at = 0; at < body.size();) {
            char32_t character = 0;
            const size_t length = DecodeUtf16(body, at, form == EUserTextForm::Utf16BE, character);
            characters += length ? character : U'\uFFFD';
            at += length ? length : std::min<size_t>(2, body.size() - at);
        }
        break;
    }
    return characters;
}

bool UserTextToProgramText(std::string_view bytes, std::string& text, CUserTextFault* fault) {
    const EUserTextForm form = UserTextFormOf(bytes);
    const size_t mark = MarkSize(form);
    const std::string_view body = bytes.substr(mark);
    const auto refuse = [&](size_t offset, bool malformed, char32_t character) {
        if (fault)
            *fault = {form, malformed, character, mark + offset,
                      size_t(1 + std::count(text.begin(), text.end(), '\n'))};
        return false;
    };
    switch (form) {
    case EUserTextForm::CodePage1252:
        text.assign(body);
        return true;
    case EUserTextForm::Utf8:
    case EUserTextForm::Utf8WithMark: {
        CTextConversionFault converted;
        if (Utf8ToText(body, text, &converted))
            return true;
        return refuse(converted.offset, converted.character == CTextConversionFault::kNotUtf8,
                      converted.character);
    }
    case EUserTextForm::Utf16LE:
    case EUserTextForm::Utf16BE:
        break;
    }
    text.clear();
    text.reserve(body.size() / 2);
    for (size_t at = 0; at < body.size();) {
        char32_t character = 0;
        const size_t length = DecodeUtf16(body, at, form == EUserTextForm::Utf16BE, character);
        if (length == 0)
            return refuse(at, true, 0);
        const int byte = TextByteForChar(character);
        if (byte < 0)
            return refuse(at, false, character);
        text += char(byte);
        at += length;
    }
    return true;
}

std::string UserTextFaultText(const CUserTextFault& fault) {
    const std::string what = fault.malformed
                                 ? std::string("bytes that are not ") + UserTextFormName(fault.form)
                                 : "character " + CharacterLabel(fault.character);
    return what + " at line " + std::to_string(fault.line) + " (byte offset " +
           std::to_string(fault.offset) + ")";
}
