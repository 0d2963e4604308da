// The program keeps its text as 8-bit strings in the Windows code page 1252: project files,
// messages, scripts of the setup and the setup's own records hold it so, and stored projects
// must open and save byte for byte. This host speaks UTF-8 (file names, terminal and log lines,
// Qt), so every crossing goes through these functions and nowhere else.
//
// 1252 leaves five bytes (81, 8D, 8F, 90, 9D) without a character; like the Windows conversion
// they stand for the controls of the same number, so every byte has its character and text ->
// UTF-8 -> text gives back every byte.
#pragma once

#include <string>
#include <string_view>

// The character a byte of program text stands for.
char32_t CharFromText(char byte);

// The byte among 80-9F that holds a character in program text, or -1 when there is none.
int HighTextByteForChar(char32_t character);

// The byte that holds a character in program text, or -1 when code page 1252 has none for it.
// Inline, as long texts ask for every character: all but the bytes 80-9F are their own number.
inline int TextByteForChar(char32_t character) {
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF))
        return int(character);
    return HighTextByteForChar(character);
}

// Program text as UTF-8. Never fails.
std::string TextToUtf8(std::string_view text);

// Why UTF-8 could not become program text: the first character the code page cannot hold, or
// the first byte that is not part of well-formed UTF-8 (then `character` is kNotUtf8).
struct CTextConversionFault {
    static constexpr char32_t kNotUtf8 = 0xFFFFFFFF;
    size_t offset = 0;  // in the UTF-8 input
    char32_t character = 0;
};

// UTF-8 as program text. False, with the fault, when a character cannot be held or the input
// is not UTF-8; `text` then holds what came before the fault.
bool Utf8ToText(std::string_view utf8, std::string& text, CTextConversionFault* fault = nullptr);

// UTF-8 as program text for a message that must name it: a character the code page cannot hold
// is written as <U+XXXX> and a byte that is not UTF-8 as <XX>, so that nothing is dropped
// unseen and the name stays recognisable.
std::string Utf8ToTextForMessage(std::string_view utf8);

// How a message names a character: "U+20AC", or "not UTF-8" for kNotUtf8.
std::string CharacterLabel(char32_t character);

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing above
// U+10FFFF).
bool IsWellFormedUtf8(std::string_view bytes);

// Appends the UTF-8 form of a character.
void AppendUtf8(std::string& out, char32_t character);
