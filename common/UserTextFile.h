// A plain text file a user hands a screen or the build (a licence, a read-me, a scrolling text,
// a Markdown page), read for what its characters are. Editors on Linux write UTF-8, older
// Windows files are in code page 1252, and some editors mark a file with a byte-order mark:
//   - a byte-order mark decides: UTF-8, UTF-16 little-endian or big-endian;
//   - else bytes that are well-formed UTF-8 are UTF-8;
//   - else the bytes are code page 1252, the program's own text, each byte as it is.
// The program, and the setup that shows the file, keep text in code page 1252: a character that
// code page cannot hold is refused by its name, never written as "?".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

enum class EUserTextForm { CodePage1252, Utf8, Utf8WithMark, Utf16LE, Utf16BE };

EUserTextForm UserTextFormOf(std::string_view bytes);

// How a message names the form: "code page 1252", "UTF-8", "UTF-16LE" or "UTF-16BE".
const char* UserTextFormName(EUserTextForm form);

// The file's characters, without the byte-order mark. Bytes its form does not hold (a broken
// UTF-8 sequence after a UTF-8 mark, an odd last byte or a lone surrogate in UTF-16) are each
// U+FFFD, and the rest is still read.
std::u32string UserTextCharacters(std::string_view bytes);

// Why a file could not become program text: the first character code page 1252 cannot hold, or
// the first bytes that are not of the file's form, where they stand in the file.
struct CUserTextFault {
    EUserTextForm form = EUserTextForm::CodePage1252;
    bool malformed = false; // bytes that are not of the form, else `character` is the one refused
    char32_t character = 0;
    size_t offset = 0; // of the character's first byte in the file, its mark counted
    size_t line = 1;
};

// The file's characters as program text (code page 1252), without the byte-order mark: a file
// in code page 1252 is its own bytes. False, with the fault, when a character cannot be held or
// the bytes are not of the form their mark names; TEXT then holds what came before the fault.
bool UserTextToProgramText(std::string_view bytes, std::string& text,
                           CUserTextFault* fault = nullptr);

// The fault in words: "character U+4E2D at line 3 (byte offset 17)", or "bytes that are not
// UTF-16LE at line 1 (byte offset 9)".
std::string UserTextFaultText(const CUserTextFault& fault);
