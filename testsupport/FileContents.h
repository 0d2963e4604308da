// A file's whole contents as the test reads or writes them, byte for byte. A file that cannot
// be read reads as empty, so that a test compares it with what it expected instead of failing
// in the helper.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

std::string ReadFileText(const std::string& path);
std::vector<uint8_t> ReadFileBytes(const std::string& path);

// Writes the bytes as the whole file, replacing what was there.
void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// Every name in the folder, sorted, so that a left-over or planted file shows.
std::vector<std::string> FolderNames(const std::string& folder);
