/*
 * Checks values typed on the property pages and returns the message to show, or an empty text when
 * there is nothing to report. Both folder checks run through CheckFolder, which differs between
 * them only in its wording and lets a folder naming a built-in constant pass before the path
 * itself is examined. The mask function only translates a result code, while the shortcut and
 * install order checks examine the text themselves.
 */
#include "files/FilePropChecks.h"

#include "common/PathFunctions.h"
#include "common/TextFormatting.h"

#include <cctype>
#include <climits>
#include <cstdio>

namespace {

// A plain search for each name anywhere in the text, with letter case counting. Empty names are
// skipped because find would match them in every text, and every folder would then pass.
bool NamesBuiltInConstant(const std::string& text, const std::vector<std::string>& builtInNames) {
    for (const std::string& name : builtInNames)
        if (!name.empty() && text.find(name) != std::string::npos)
            return true;
    return false;
}

// The message of the folder check's failure: ending in a separator, too short, anything else.
std::string CheckFolder(const std::string& folder, const std::vector<std::string>& builtInNames, const char* slash,
                        const char* shortText, const char* invalid) {
    if (NamesBuiltInConstant(folder, builtInNames))
        return {};
    // Codes 1 and 2 have messages of their own; whatever else is not 0 falls to the general one.
    switch (CheckFolderPath(folder, true, true)) {
    case 0: return {};
    case 1: return slash;
    case 2: return shortText;
    default: return invalid;
    }
}

} // namespace

std::string CheckDestinationFolder(const std::string& dest, const std::vector<std::string>& builtInNames) {
    return CheckFolder(dest, builtInNames, "Destination path cannot end in a slash (\"\\\").",
                       "Destination path must be at least three characters.", "Destination path is invalid.");
}

std::string CheckRunTimeSourceFolder(const std::string& folder, const std::vector<std::string>& builtInNames) {
    return CheckFolder(folder, builtInNames, "Run-time source path cannot end in a slash (\"\\\").",
                       "Run-time source path must be at least three characters.", "Invalid path.");
}

std::string FileMaskMessage(int code) {
    switch (code) {
    case 0: return {};
    case 1: return "File mask cannot begin with a delimiting character (\"|\").";
    case 2: return "File mask cannot end with a delimiting character (\"|\").";
    case 3: return "File mask contains invalid characters (\"\\/:\"<>\").";
    case 4: return "File mask too long. (Each file mask cannot be longer than 260 characters.)";
    default: return "Invalid file mask.";
    }
}

std::string CheckShortcutDescription(const std::string& description) {
    if (description.empty())
        return "Shortcut Description cannot be empty.";
    if (description.find_first_of("\\/:*?\"<>|") != std::string::npos)
        return "Shortcut Description cannot contain the following characters:\n\t\\/:*?\"<>|";
    return {};
}

std::string CheckInstallOrderText(const std::string& text) {
    // Surrounding white space is skipped by moving two indexes, so the text itself is not altered.
    // The casts are needed because isspace is undefined for negative char values.
    size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    size_t pos = begin;
    const bool negative = pos < end && text[pos] == '-';
    if (pos < end && (text[pos] == '-' || text[pos] == '+'))
        ++pos;
    // A lone sign, an empty text or anything IsDigitText rejects ends here without a message.
    if (pos == end || !IsDigitText(text.substr(pos, end - pos), false))
        return {};
    // Any count of digits: past the range is past the range however long the number is.
    long long magnitude = 0;
    // Digits stop being added once the magnitude passes 2^40. One more step from there cannot
    // overflow 64 bits, and the value is already beyond both bounds, so the skipped digits cannot
    // change the outcome.
    for (; pos < end; ++pos)
        if (magnitude <= 1LL << 40)
            magnitude = magnitude * 10 + (text[pos] - '0');
    const char* what = nullptr;
    long long bound = 0;
    // The two ends differ by one: "-2147483648" is accepted, while "2147483648" is reported as too
    // high.
    if (negative && -magnitude < INT_MIN) {
        what = "lower";
        bound = INT_MIN;
    } else if (!negative && magnitude > INT_MAX) {
        what = "higher";
        bound = INT_MAX;
    }
    if (!what)
        return {};
    char message[300];
    std::snprintf(message, sizeof message,
                  "Install order cannot be %s than %lld.\n\nThe install order determines what order this file will "
                  "be installed in.\n(Files with lower values are installed first.)",
                  what, bound);
    return message;
}
