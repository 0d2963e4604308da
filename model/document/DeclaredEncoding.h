// A project file that declares an encoding other than the forms the program names itself
// (iso-8859-15, windows-1258, shift_jis, gb18030, ...): its bytes are read by what the host's
// converter makes of them, composed as it composes them, into the program's text (code page
// 1252), and the text is written back in the same encoding, a character the encoding lacks as a
// character reference.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

class CDeclaredEncoding {
public:
    // The encoding the file names; false, with the sentence that refuses the file, when the host
    // does not know it, when it shifts between character sets, or when its bytes do not hold
    // XML's markup as ASCII does.
    bool Find(const std::string& name, std::string& refusal);

    // The file's bytes as program text, in place; false with the sentence naming the first
    // character the text cannot hold (or byte that is none), at its offset in the file (the
    // bytes start at `offset`).
    bool Decode(std::string& bytes, uint64_t offset, std::string& message) const;
    // The same without the sentence, for the bytes from `from` of text on (decoding never
    // lengthens them). Each call starts from the converter's initial state.
    bool Decode(std::string& text, size_t from) const;

    // The bytes of program text the encoding lacks, which a save writes as references.
    std::bitset<256> Unheld() const;
    // Program text without such bytes as the file's bytes, appended to out.
    void Encode(std::string_view text, std::string& out) const;

private:
    bool DecodeFrom(std::string& text, size_t from, uint64_t offset, std::string* message) const;
    // The sentence for the first character from `at` of bytes that cannot be held (or byte that is
    // none), with the run around it; before is the program text that precedes it.
    std::string Refusal(const std::string& bytes, const std::string& before, size_t at, uint64_t offset) const;

    std::string m_name;
    std::array<std::string, 256> m_toFile; // each byte of program text's file bytes; empty for none
    std::array<bool, 256> m_itself{};      // the bytes of program text the file holds as themselves
    // Each byte of the file alone as a byte of program text; -1 where it is none (a byte that
    // starts a longer character, or stands for a character the text cannot hold).
    std::array<int, 256> m_fromFile{};
    bool m_singleByte = false; // no byte starts a longer character
};
