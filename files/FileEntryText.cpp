/*
 * Turns the raw values of a file entry into the texts that filters compare and columns show. The
 * functions take the entry or plain numbers and change neither. The only state kept between calls
 * is the condition manager inside OSCondition, whose description lines go through JoinTrimmed to
 * become one text.
 */
#include "files/FileEntryText.h"

#include "model/SetupFileData.h"
#include "platform/TextCase.h"
#include "settings/OSConditionManager.h"

#include <algorithm>

#include <utility>

namespace FileEntryText {

std::string Version(uint32_t ms, uint32_t ls) {
    return std::to_string(ms >> 16) + "." + std::to_string(ms & 0xFFFF) + "." + std::to_string(ls >> 16) + "." +
           std::to_string(ls & 0xFFFF);
}

std::string JoinTrimmed(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items)
        text += item + ",";
    // A loop, because empty items at the end leave several commas: "a", "", "" joins to "a,,," and
    // ends as "a". An empty item at the front keeps its comma.
    while (!text.empty() && text.back() == ',')
        text.pop_back();
    return text;
}

std::string Shortcut(const CSetupFileData& f) {
    if (!f.HasShortcuts())
        return {};
    std::string places;
    const std::pair<uint8_t, const char*> locations[] = {
        {f.SCStartRoot, "Start Menu, "}, {f.SCStartProgs, "Start Menu > Programs, "},
        {f.SCAppFld, "Start Menu > AppFolder, "}, {f.SCStartup, "Startup, "}, {f.SCDesk, "Desktop, "},
        {f.SCQLaunch, "Quick Launch, "}, {f.SCCust, "Custom, "}};
    for (const auto& [set, name] : locations)
        if (set)
            places += name;
    std::string text = f.SCDesc + " (" + places;
    // Removes the ", " after the last place. With no place set the loop stops at once at the
    // bracket, giving "Name ()".
    while (!text.empty() && (text.back() == ',' || text.back() == ' '))
        text.pop_back();
    return text + ")";
}

std::string Attributes(const CSetupFileData& f) {
    if (f.UseOrigAttr)
        return "Use Original";
    std::string text;
    // The letters follow the order R, A, H, S and not the order of the bits: 0x21 gives "RA__".
    text += (f.Attr & 0x01) ? 'R' : '_';
    text += (f.Attr & 0x20) ? 'A' : '_';
    text += (f.Attr & 0x02) ? 'H' : '_';
    text += (f.Attr & 0x04) ? 'S' : '_';
    return text;
}

std::string Overwrite(uint8_t mode) {
    static const char* const modes[] = {"Overwrite if existing file is same or older",
                                        "Overwrite if existing file is older", "Always overwrite existing file",
                                        "Never overwrite existing file", "Ask the user"};
    return mode < 5 ? modes[mode] : "";
}

std::string OSCondition(const CSetupFileData& f) {
    static const COSConditionManager conditions;
    std::vector<std::string> lines;
    conditions.DescribeCondition(f.OSCond, lines);
    return JoinTrimmed(lines);
}

} // namespace FileEntryText

int FileEntryText::CompareNoCase(const std::string& a, const std::string& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // Compared as unsigned, so that characters above 127 sort after the ASCII ones even where
        // char is signed.
        const auto x = static_cast<unsigned char>(Latin1Upper(a[i]));
        const auto y = static_cast<unsigned char>(Latin1Upper(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}
