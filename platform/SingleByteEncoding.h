// The single-byte encodings a file may declare (iso-8859-15, koi8-r, windows-1251, ...), as the
// host's converter knows them: the one place that asks it. Files that declare one are read by
// the meaning of their bytes, never as another encoding.
#pragma once

#include <array>
#include <string>

// What the converter answers for a name.
enum class EEncodingLookup {
    Found,         // a single-byte encoding: each byte is one character or none
    Unknown,       // the converter knows no encoding of that name
    NotSingleByte, // known, but a character may take more than one byte or a shift (UTF-8, UTF-16, Shift_JIS)
};

// The characters of the 256 bytes of the encoding a file names, kNoCharacter for a byte the
// encoding leaves without one. Only names of the form XML gives an encoding name (a letter, then
// letters, digits, ".", "_" and "-") are asked for; any other is Unknown.
struct CSingleByteEncoding {
    static constexpr char32_t kNoCharacter = 0xFFFFFFFF;
    std::array<char32_t, 256> characters{};
};
EEncodingLookup FindSingleByteEncoding(const std::string& name, CSingleByteEncoding& encoding);
