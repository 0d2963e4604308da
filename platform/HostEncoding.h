// The host's converter (iconv), by encoding names as XML gives them: the one place that asks it.
// A file that declares an encoding is read by what the converter makes of its bytes, and saved
// by what the converter makes of its characters.
#pragma once

#include <cstddef>
#include <string>

class CHostConversion {
public:
    // Converts from the encoding named `from` to the one named `to`. Only names of the form XML
    // gives an encoding name (a letter, then letters, digits, ".", "_" and "-") are asked for,
    // never with the converter's "//" suffixes, which change what it does; any other name, and
    // one the converter does not know, leaves the conversion closed.
    //
    // Shift_JIS under every name the converter knows for it ("shift_jis", "sjis", "ms_kanji",
    // "csShiftJIS") is read as Windows (code page 932) and Python read it: bytes 5C and 7E are
    // "\" and "~", where the converter gives JIS Roman's yen sign and overline, so that a path
    // in a file written so keeps its backslashes. That holds where the characters are read as
    // UTF-32LE, the form this program reads characters in. Its writing needs no change: the
    // converter writes "\" and "~" as 5C and 7E (and the yen sign too, which the reader of a
    // save therefore holds apart, see model/document/DeclaredEncoding.h).
    CHostConversion(const std::string& to, const std::string& from);
    ~CHostConversion();
    CHostConversion(const CHostConversion&) = delete;
    CHostConversion& operator=(const CHostConversion&) = delete;

    bool IsOpen() const { return m_cd != nullptr; }

    enum class EStop {
        Done,       // all the input is converted
        Invalid,    // the input stops at a byte sequence of no character, or one the target lacks
        Incomplete, // the input ends inside a sequence
        Full,       // the output has no room for the next character
    };
    // Converts from in on as far as it goes, moving in and out past what it took and wrote.
    EStop Convert(const char*& in, size_t& inLeft, char*& out, size_t& outLeft);
    // Ends the input: writes what the converter held back (a letter waiting for a combining
    // mark, the shift back to the initial state) and returns it to the initial state.
    EStop Finish(char*& out, size_t& outLeft);

private:
    // Turns the yen signs and overlines written from `from` on into "\\" and "~".
    void ReadJisRomanAsAscii(char* from, char* to) const;

    void* m_cd = nullptr;
    bool m_jisRomanAsAscii = false;
};
