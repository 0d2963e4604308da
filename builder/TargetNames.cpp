#include "builder/TargetNames.h"

#include "platform/PathSeparators.h"

namespace {

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Characters that no Windows file or folder name may hold (control characters aside).
constexpr std::string_view kForbiddenCharacters = "<>:\"|?*";

// Windows opens the device for these names whatever extension follows them, and with spaces
// before the extension too. Its port names take the digits 0 to 9 and the superscript digits
// one to three (code page 1252's 0xB9, 0xB2 and 0xB3), which it reads as digits.
bool IsDeviceName(std::string_view step) {
    std::string_view base = step.substr(0, step.find('.'));
    while (!base.empty() && base.back() == ' ')
        base.remove_suffix(1);
    for (std::string_view device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
        if (AsciiEqualNoCase(base, device))
            return true;
    if (base.size() != 4)
        return false;
    const char digit = base[3];
    const bool portDigit = (digit >= '0' && digit <= '9') || digit == '\xB9' || digit == '\xB2' || digit == '\xB3';
    return portDigit && (AsciiEqualNoCase(base.substr(0, 3), "COM") || AsciiEqualNoCase(base.substr(0, 3), "LPT"));
}

// Why one step of a path is refused, or an empty text.
std::string StepFault(std::string_view step) {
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

// Why a step of PATH from START on is refused, or an empty text; a destination folder
// (NAVIGATION) may step with "." and "..".
std::string StepsFault(std::string_view path, size_t start, bool navigation) {
    while (start < path.size()) {
        size_t end = start;
        while (end < path.size() && !IsPathSeparator(path[end]))
            ++end;
        const std::string_view step = path.substr(start, end - start);
        if (step == ".." && !navigation)
            return "steps out of its folder with \"..\"";
        // Windows reads repeated separators as one.
        if (!step.empty() && !(navigation && (step == "." || step == "..")))
            if (std::string fault = StepFault(step); !fault.empty())
                return fault;
        start = end + 1;
    }
    return std::string();
}

std::string ControlCharacterFault(std::string_view path) {
    for (char c : path)
        if (IsControl(static_cast<unsigned char>(c)))
            return "holds a control character";
    return std::string();
}

bool IsNetworkRoot(std::string_view path) {
    return path.size() >= 2 && IsPathSeparator(path[0]) && IsPathSeparator(path[1]);
}

bool IsDriveRoot(std::string_view path) { return path.size() >= 2 && IsAsciiLetter(path[0]) && path[1] == ':'; }

// Why a folder whose root is the author's is refused; with NAVIGATION its "." and ".." steps
// pass, and so does a drive with no separator after it ("D:x", beside wherever that drive
// stands).
std::string FolderFault(std::string_view folder, bool navigation) {
    if (std::string fault = ControlCharacterFault(folder); !fault.empty())
        return fault;
    // The root is the author's choice: a drive ("D:"), a network share ("\\server\share", whose
    // two names are steps like the others) or the top of the drive.
    const bool drive =
        IsDriveRoot(folder) && (navigation || folder.size() == 2 || IsPathSeparator(folder[2]));
    return StepsFault(folder, drive ? 2 : 0, navigation);
}

} // namespace

std::string TargetPathFault(std::string_view path) {
    if (path.empty())
        return "is empty";
    if (std::string fault = ControlCharacterFault(path); !fault.empty())
        return fault;
    if (IsNetworkRoot(path))
        return "is a network path";
    if (IsDriveRoot(path))
        return "names a drive";
    if (IsPathSeparator(path[0]))
        return "is an absolute path";
    return StepsFault(path, 0, false);
}

std::string DestinationFault(std::string_view folder) { return FolderFault(folder, true); }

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

std::string TargetNameFault(const CTargetName& name) {
    const std::string_view text = name.text;
    switch (name.kind) {
    case ETargetNameKind::FileIfSet:
        if (text.empty())
            return std::string();
        [[fallthrough]];
    case ETargetNameKind::File:
        if (std::string fault = TargetPathFault(text); !fault.empty())
            return fault;
        break;
    case ETargetNameKind::Folder:
        return DestinationFault(text);
    case ETargetNameKind::FilePath:
        if (std::string fault = DestinationFault(text); !fault.empty())
            return fault;
        break;
    case ETargetNameKind::FolderValue:
        return FolderFault(text, false);
    case ETargetNameKind::SubfolderIfSet:
        return text.empty() ? std::string() : TargetPathFault(text);
    }
    if (!text.empty() && IsPathSeparator(text.back()))
        return "ends with a folder separator and names no file";
    return std::string();
}

std::string TargetNameRefusal(const CTargetName& name, const std::string& fault) {
    return "Unsafe " + name.what + ": " + QuotedTargetName(name.text) + " " + fault + ".";
}

std::string FileNameOf(std::string_view path) {
    const size_t cut = path.find_last_of("/\\");
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}
