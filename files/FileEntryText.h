// The texts of a file entry's values that the file filters test and the file views show, so
// that a filter and a column of the same name always see the same text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CSetupFileData;

// The run-time folder (RTSource) of every archive entry.
inline constexpr const char* kArchiveMarker = "Archive";

namespace FileEntryText {

// "%d.%d.%d.%d" of the high and low words of the two halves of a version.
std::string Version(uint32_t ms, uint32_t ls);
// Each item followed by ",", the trailing commas then removed.
std::string JoinTrimmed(const std::vector<std::string>& items);
// The shortcut description and its chosen places, or empty without a shortcut.
std::string Shortcut(const CSetupFileData& entry);
// "Use Original", or four characters "RAHS" with "_" for each clear bit.
std::string Attributes(const CSetupFileData& entry);
// The wording of an overwrite mode; empty for a value outside the five modes.
std::string Overwrite(uint8_t mode);
// The description lines of the entry's OS condition, joined as JoinTrimmed does.
std::string OSCondition(const CSetupFileData& entry);

} // namespace FileEntryText

namespace FileEntryText {
// Orders two texts by their characters with letter case ignored (the 8-bit upper case):
// -1, 0 or 1; a text that is a prefix of the other is the smaller.
int CompareNoCase(const std::string& a, const std::string& b);
} // namespace FileEntryText
