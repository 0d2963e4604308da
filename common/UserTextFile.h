// A plain text file a user hands a screen or the build (a licence, a read-me, a scrolling text,
// a Markdown page), read for what its characters are by the one rule every reader of such a
// file follows (platform/TextFileForm.h): by its mark, as UTF-16 where NULs fall every other
// byte, as UTF-8 where it is well-formed UTF-8, else as code page 1252.
// The program, and the setup that shows the file, keep text in code page 1252: a character that
// code page cannot hold is refused by its name, never written as "?", and so are bytes that are
// not of the file's form.
#pragma once

#include "platform/TextFileForm.h"

#include <string>
#include <string_view>

// The file's characters as program text (code page 1252), without the byte-order mark: a file
// in code page 1252 is its own bytes. False, with the fault, when a character cannot be held or
// the bytes are not of the form the file is in; TEXT then holds what came before the fault.
bool UserTextToProgramText(std::string_view bytes, std::string& text, CTextFileFault* fault = nullptr);
