// How a script file holds its characters. A file that is well-formed UTF-8 and holds more than
// ASCII (with or without a byte-order mark) is UTF-8; any other file is in Windows code page
// 1252, the form the program keeps its own text in, so that an ASCII file or a new script stays
// readable by the setup that runs it. A file is written back in the form it was read in, the
// mark kept as it was, and so keeps every byte that was not edited.
#pragma once

#include "platform/HostText.h"

#include <string>
#include <string_view>

enum class ScriptEncoding { CodePage1252, Utf8, Utf8WithMark };

ScriptEncoding EncodingOfScript(std::string_view bytes);

// How a message names the encoding: "Windows code page 1252" or "UTF-8".
const char* ScriptEncodingName(ScriptEncoding encoding);

// The file's characters as UTF-8, without the byte-order mark.
std::string ScriptBytesToUtf8(std::string_view bytes, ScriptEncoding encoding);

// The characters as the file's bytes. False, with the first character the encoding cannot
// hold (its offset in UTF8), for code page 1252.
bool Utf8ToScriptBytes(std::string_view utf8, ScriptEncoding encoding, std::string& bytes,
                       CTextConversionFault* fault = nullptr);
