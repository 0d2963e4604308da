// A project file that declares a single-byte encoding other than the forms the program names
// itself (iso-8859-15, koi8-u, windows-1250, ...): its bytes are read by their meaning into the
// program's text (code page 1252) and the text is written back in the same encoding, a character
// the encoding lacks as a character reference.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>

class CDeclaredEncoding {
public:
    // The encoding the file names; false, with the sentence that refuses the file, when the host
    // does not know it, when it is not a single-byte encoding, or when its bytes do not hold
    // XML's markup as ASCII does.
    bool Find(const std::string& name, std::string& refusal);

    // The file's bytes as program text, in place; false with the sentence naming the first
    // byte whose character the text cannot hold (or that has none), at its offset in the file
    // (the bytes start at `offset`).
    bool Decode(std::string& bytes, uint64_t offset, std::string& message) const;
    // The same without the sentence, from `in` to `out` (which may be the same place).
    bool Decode(const char* in, size_t count, char* out) const;

    // The bytes of program text the encoding lacks, which a save writes as references.
    std::bitset<256> Unheld() const;
    // Program text without such bytes as the file's bytes, in place.
    void Encode(std::string& text) const;

private:
    std::string m_name;
    std::array<char32_t, 256> m_characters{}; // of each file byte
    std::array<int16_t, 256> m_toText{};      // each file byte's byte of program text, or -1
    std::array<int16_t, 256> m_toFile{};      // each byte of program text's file byte, or -1
};
