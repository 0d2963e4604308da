// How a plain text file holds its characters, decided by one rule for every reader of such a file
// (a licence or read-me a screen shows, a script, a settings file, an HTML page before it
// declares anything), so that one file is the same text wherever it is opened:
//   - a byte-order mark decides: UTF-8, UTF-16 little-endian or big-endian. A file with a UTF-8
//     mark is UTF-8 even where a byte in it is not: that byte is named, never read as another form;
//   - else NUL bytes that fall every other byte are UTF-16 without a mark (as Windows programs
//     write "Unicode" text): the NUL is each ASCII character's high byte, so the order is the one
//     that puts most NULs there. Bytes of such a file that are no UTF-16 (an odd last byte) are
//     named like those of a marked one;
//   - else bytes that are well-formed UTF-8 are UTF-8;
//   - else the bytes are code page 1252, the program's own text, each byte as it is.
// A NUL that stands alone is a character of 8-bit text: each reader keeps it as its text keeps
// one (the script editor holds it, a scrolling text leaves it out).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

enum class ETextFileForm { CodePage1252, Utf8, Utf8WithMark, Utf16LE, Utf16BE, Utf16LEWithMark, Utf16BEWithMark };

ETextFileForm TextFileFormOf(std::string_view bytes);

// The byte-order mark a file of the form starts with; empty for a form without one.
std::string_view TextFileMark(ETextFileForm form);
bool IsUtf16TextFileForm(ETextFileForm form);

// How a message names the form: "code page 1252", "UTF-8", "UTF-16LE" or "UTF-16BE".
const char* TextFileFormName(ETextFileForm form);

// Decodes one UTF-8 character at `pos`: its length, or 0 when the bytes there are not
// well-formed UTF-8.
size_t DecodeUtf8Character(std::string_view in, size_t pos, char32_t& out);

// Decodes the character whose first byte stands at AT of the file (its mark counted): the bytes
// it takes, or 0 when the bytes there are not of the form (a broken UTF-8 sequence, an odd last
// byte or a lone surrogate in UTF-16). In code page 1252 each byte is its character.
size_t DecodeTextFileCharacter(std::string_view bytes, size_t at, ETextFileForm form, char32_t& character);

// The file's characters, without the mark, for showing: bytes the form does not hold are each
// U+FFFD, and the rest is still read.
std::u32string TextFileCharacters(std::string_view bytes);

// The characters as a file of a UTF-16 form holds them, its mark included where it has one.
std::string Utf16TextFileBytes(std::u32string_view characters, ETextFileForm form);

// The line (from 1) that the end of TEXT stands on: a line ends at CR LF, LF or a lone CR, as
// the editors that write such files count lines.
size_t TextLineAtEnd(std::string_view text);

// Why a file could not become a reader's text: the first bytes that are not of the file's form,
// or the first character the reader's text cannot hold, where they stand in the file.
struct CTextFileFault {
    ETextFileForm form = ETextFileForm::CodePage1252;
    bool malformed = false; // bytes that are not of the form, else `character` is the one refused
    char32_t character = 0;
    size_t offset = 0; // of the first byte in the file, its mark counted
    size_t line = 1;
};

// The fault in words: "character U+4E2D at line 3 (byte offset 17)", or "bytes that are not
// UTF-16LE at line 1 (byte offset 9)".
std::string TextFileFaultText(const CTextFileFault& fault);
