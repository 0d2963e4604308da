// Bytes in an encoding a document names by itself (shift_jis, windows-1251, iso-8859-15, ...),
// as the characters they stand for, by the host's converter.
#pragma once

#include <string>
#include <string_view>

// False when the converter knows no encoding of that name, or the name asks it for more than an
// encoding (its "//" suffixes). A byte sequence the encoding does not hold becomes U+FFFD, one
// byte at a time, and the rest is still read, as a browser reads a page.
bool DecodeNamedCharset(const std::string& name, std::string_view bytes, std::u32string& characters);
