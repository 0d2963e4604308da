#include "builder/TargetNames.h"

#include "platform/PathSeparators.h"

namespace {

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Characters that no Windows file or folder name may hold (control characters aside).
constexpr std::string_view kForbiddenCharacters = "<>:\"|?*";

// Windows opens the device for these names whatever extension follows them, and with spaces
// before the extension too.
bool IsDeviceName(std::string_view step) {
    std::string_view base = step.substr(0, step.find('.'));
    while (!base.empty() && base.back() == ' ')
        base.remove_suffix(1);
    for (std::string_view device : {"CON", "PRN", "AUX", "NUL"})
        if (AsciiEqualNoCase(base, device))
            return true;
    if (base.size() != 4 || base[3] < '1' || base[3] > '9')
        return false;
    return AsciiEqualNoCase(base.substr(0, 3), "COM") || AsciiEqualNoCase(base.substr(0, 3), "LPT");
}

// Why one step of a path is refused, or an empty text.
std::string StepFault(std::string_view step) {
    if (step == "..")
        return "steps out of its folder with \"..\"";
    if (step.find_first_not_of('.') == std::string_view::npos)
        return "has the step " + QuotedTargetName(step) + " of dots only, which Windows does not keep as a name";
    if (step.back() == '.' || step.back() == ' ')
        return "has the step " + QuotedTargetName(step) +
               " ending in a dot or a space, which Windows drops, so that it names another";
    if (const size_t at = step.find_first_of(kForbiddenCharacters); at != std::string_view::npos)
        return "holds the character '" + std::string(1, step[at]) + "', which no Windows name may hold";
    if (IsDeviceName(step))
        return "has the step " + QuotedTargetName(step) + ", which Windows takes for a device";
    if (step.size() > kMaxTargetNameLength)
        return "has a step of " + std::to_string(step.size()) + " characters, more than the " +
               std::to_string(kMaxTargetNameLength) + " Windows keeps for a name";
    return std::string();
}

} // namespace

std::string TargetPathFault(std::string_view path) {
    if (path.empty())
        return "is empty";
    for (char c : path)
        if (IsControl(static_cast<unsigned char>(c)))
            return "holds a control character";
    if (path.size() >= 2 && IsPathSeparator(path[0]) && IsPathSeparator(path[1]))
        return "is a network path";
    if (path.size() >= 2 && IsAsciiLetter(path[0]) && path[1] == ':')
        return "names a drive";
    if (IsPathSeparator(path[0]))
        return "is an absolute path";
    size_t start = 0;
    while (start < path.size()) {
        size_t end = start;
        while (end < path.size() && !IsPathSeparator(path[end]))
            ++end;
        // Windows reads repeated separators as one.
        if (end > start)
            if (std::string fault = StepFault(path.substr(start, end - start)); !fault.empty())
                return fault;
        start = end + 1;
    }
    return std::string();
}

std::string PrintableName(std::string_view text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsControl(byte)) {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else {
            out += c;
        }
    }
    return out;
}

std::string QuotedTargetName(std::string_view name) {
    constexpr size_t kShown = 60;
    if (name.size() <= kShown)
        return "\"" + PrintableName(name) + "\"";
    return "\"" + PrintableName(name.substr(0, kShown)) + "...\"";
}
