#include "codeedit/ScriptFileText.h"

#include <algorithm>

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool HasByteOrderMark(std::string_view bytes) {
    return bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark;
}

} // namespace

ScriptEncoding EncodingOfScript(std::string_view bytes) {
    if (HasByteOrderMark(bytes) && IsWellFormedUtf8(bytes.substr(kByteOrderMark.size())))
        return ScriptEncoding::Utf8WithMark;
    const bool ascii =
        std::all_of(bytes.begin(), bytes.end(), [](char c) { return (unsigned char)c < 0x80; });
    return !ascii && IsWellFormedUtf8(bytes) ? ScriptEncoding::Utf8 : ScriptEncoding::CodePage1252;
}

const char* ScriptEncodingName(ScriptEncoding encoding) {
    return encoding == ScriptEncoding::CodePage1252 ? "Windows code page 1252" : "UTF-8";
}

std::string ScriptBytesToUtf8(std::string_view bytes, ScriptEncoding encoding) {
    switch (encoding) {
    case ScriptEncoding::CodePage1252:
        return TextToUtf8(bytes);
    case ScriptEncoding::Utf8WithMark:
        return std::string(bytes.substr(kByteOrderMark.size()));
    case ScriptEncoding::Utf8:
        break;
    }
    return std::string(bytes);
}

bool Utf8ToScriptBytes(std::string_view utf8, ScriptEncoding encoding, std::string& bytes,
                       CTextConversionFault* fault) {
    switch (encoding) {
    case ScriptEncoding::CodePage1252:
        return Utf8ToText(utf8, bytes, fault);
    case ScriptEncoding::Utf8WithMark:
        bytes = std::string(kByteOrderMark) + std::string(utf8);
        return true;
    case ScriptEncoding::Utf8:
        break;
    }
    bytes = std::string(utf8);
    return true;
}
