// How a script file holds its characters: by the rule every plain text file is read by
// (platform/TextFileForm.h), its mark, UTF-16 where NULs fall every other byte, UTF-8 where it is
// well-formed UTF-8, else Windows code page 1252, the form the program keeps its own text in. A
// file of ASCII alone is taken as code page 1252, so that a new script stays readable by the
// setup that runs it. A file is written back in the form it was read in, the mark kept as it
// was, and so keeps every byte that was not edited; a NUL byte in 8-bit text is a character the
// editor holds like any other.
#pragma once

#include "platform/HostText.h"
#include "platform/TextFileForm.h"

#include <string>
#include <string_view>

using ScriptEncoding = ETextFileForm;

ScriptEncoding EncodingOfScript(std::string_view bytes);

// How a message names the encoding: "Windows code page 1252", "UTF-8", "UTF-16LE" or "UTF-16BE".
const char* ScriptEncodingName(ScriptEncoding encoding);

// The file's characters as UTF-8, without the byte-order mark. False, with where they stand,
// at bytes that are not of the file's form (a broken byte after a UTF-8 mark), which the
// script is not opened over.
bool ScriptBytesToUtf8(std::string_view bytes, ScriptEncoding encoding, std::string& utf8,
                       CTextFileFault* fault = nullptr);

// The characters as the file's bytes. False, with the first character the encoding cannot
// hold (its offset in UTF8), for code page 1252.
bool Utf8ToScriptBytes(std::string_view utf8, ScriptEncoding encoding, std::string& bytes,
                       CTextConversionFault* fault = nullptr);
