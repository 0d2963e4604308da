// The application's own profile file (the per-user "AppData.ini"): settings by section and
// entry, as the program's windows and options keep them. The program names the file at
// start-up; until then reads give their defaults and writes do nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

void SetAppProfileFile(const std::string& path);
const std::string& GetAppProfileFile();

std::string GetProfileString(const std::string& section, const std::string& entry, const std::string& def = "");
bool WriteProfileString(const std::string& section, const std::string& entry, const std::string& value);
int GetProfileInt(const std::string& section, const std::string& entry, int def);
bool WriteProfileInt(const std::string& section, const std::string& entry, int value);
// Binary values are stored as text, two letters per byte ('A' plus the low, then the high
// four bits). A value that is not in that form reads as missing (false).
bool GetProfileBinary(const std::string& section, const std::string& entry, std::vector<uint8_t>& data);
bool WriteProfileBinary(const std::string& section, const std::string& entry, const std::vector<uint8_t>& data);
