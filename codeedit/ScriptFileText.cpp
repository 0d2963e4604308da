/*
 * Converts a script between the bytes of its file and the UTF-8 the editor holds. EncodingOfScript
 * picks the form from the raw bytes; the same form then goes to ScriptBytesToUtf8 on opening and
 * to Utf8ToScriptBytes on saving, so that a mark dropped on the way in is put back on the way out.
 */
#include "codeedit/ScriptFileText.h"

#include <algorithm>

ScriptEncoding EncodingOfScript(std::string_view bytes) {
    const ScriptEncoding form = TextFileFormOf(bytes);
    const bool ascii =
        std::all_of(bytes.begin(), bytes.end(), [](char c) { return (unsigned char)c < 0x80; });
    // The form is tested as well as the bytes, because UTF-16 text of plain letters without a mark
    // also has every byte below 0x80.
    return form == ScriptEncoding::Utf8 && ascii ? ScriptEncoding::CodePage1252 : form;
}

const char* ScriptEncodingName(ScriptEncoding encoding) {
    return encoding == ScriptEncoding::CodePage1252 ? "Windows code page 1252" : TextFileFormName(encoding);
}

bool ScriptBytesToUtf8(std::string_view bytes, ScriptEncoding encoding, std::string& utf8, CTextFileFault* fault) {
    if (encoding == ScriptEncoding::CodePage1252) {
        utf8 = TextToUtf8(bytes);
        return true;
    }
    // A Unicode form is decoded a character at a time, so that a byte that is none is named
    // where it stands; UTF-8 keeps its own bytes.
    const bool utf16 = IsUtf16TextFileForm(encoding);
    const size_t mark = TextFileMark(encoding).size();
    utf8.clear();
    utf8.reserve(bytes.size());
    for (size_t at = mark; at < bytes.size();) {
        char32_t character = 0;
        const size_t length = DecodeTextFileCharacter(bytes, at, encoding, character);
        if (length == 0) {
            // utf8 holds what was decoded before the bad byte, so its last line is the line the
            // fault stands on.
            if (fault)
                *fault = {encoding, true, 0, at, TextLineAtEnd(utf8)};
            return false;
        }
        if (utf16)
            AppendUtf8(utf8, character);
        else
            utf8.append(bytes.substr(at, length));
        at += length;
    }
    return true;
}

bool Utf8ToScriptBytes(std::string_view utf8, ScriptEncoding encoding, std::string& bytes,
                       CTextConversionFault* fault) {
    switch (encoding) {
    case ScriptEncoding::CodePage1252:
        return Utf8ToText(utf8, bytes, fault);
    case ScriptEncoding::Utf8:
        bytes = std::string(utf8);
        return true;
    case ScriptEncoding::Utf8WithMark:
        bytes = std::string(TextFileMark(encoding)) + std::string(utf8);
        return true;
    default:
        break;
    }
    // UTF-16: every character of the editor's UTF-8 has its form there.
    std::u32string characters;
    characters.reserve(utf8.size());
    for (size_t at = 0; at < utf8.size();) {
        char32_t character = 0;
        const size_t length = DecodeUtf8Character(utf8, at, character);
        // A byte that does not decode becomes U+FFFD and is stepped over alone; advancing by a
        // length of 0 would never end the loop.
        characters += length ? character : U'\uFFFD';
        at += length ? length : 1;
    }
    bytes = Utf16TextFileBytes(characters, encoding);
    return true;
}
