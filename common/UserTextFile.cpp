/*
 * Decodes a text one character at a time, in the form found for all its bytes, and stops at the
 * first that program text cannot take.
 */
#include "common/UserTextFile.h"

#include "platform/HostText.h"

bool UserTextToProgramText(std::string_view bytes, std::string& text, CTextFileFault* fault) {
    const ETextFileForm form = TextFileFormOf(bytes);
    text.clear();
    text.reserve(bytes.size());
    for (size_t at = TextFileMark(form).size(); at < bytes.size();) {
        char32_t character = 0;
        const size_t length = DecodeTextFileCharacter(bytes, at, form, character);
        // Undecodable bytes (length 0) share the -1 path; the fault's second member tells them
        // apart.
        const int byte = length == 0 ? -1 : TextByteForChar(character);
        if (byte < 0) {
            if (fault)
                *fault = {form, length == 0, character, at, TextLineAtEnd(text)};
            return false;
        }
        text += char(byte);
        at += length;
    }
    return true;
}
