// The text of an XML file opened already (COpenedFile), read through that open as
// ReadXMLTextFile reads a file by its name: its mark taken, UTF-16LE and UTF-8 converted.
#pragma once

#include <cstdint>
#include <string>

class COpenedFile;

// False with the reason in MESSAGE; else MESSAGE says what was read (XMLFileReadSummary) and
// DOCFLAGS gets the file's mark.
bool ReadXMLTextOfOpenedFile(const COpenedFile& file, std::string& text, std::string& message, uint32_t& docFlags);
