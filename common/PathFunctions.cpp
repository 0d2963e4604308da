/*
 * Splits, normalises, shortens, checks and matches path texts, and looks up a few folders. Most of
 * the work is done on the text alone and accepts both separators; the disk is asked where
 * existence, attributes or creation matter. Small helpers hold the shared rules: prefix tests tell
 * drive paths from network paths, and a component walk with an early exit serves the 8.3 checks.
 * No state is kept between calls. The trimming functions change their argument in place, the
 * others return a new text or a verdict.
 */
#include "common/PathFunctions.h"

#include "common/DirectoryManager.h"
#include "platform/FileFind.h"
#include "platform/PathSeparators.h"
#include "platform/ShellFolders.h"
#include "platform/TextCase.h"

#include <algorithm>
#include <vector>

namespace {

size_t FindLastSeparator(const std::string& s) { return s.find_last_of("/\\"); }
size_t FindFirstSeparator(const std::string& s, size_t from = 0) { return s.find_first_of("/\\", from); }

bool EndsWithSeparator(const std::string& s) { return !s.empty() && IsPathSeparator(s.back()); }

// Two "%" at different places.
bool HoldsConstant(const std::string& s) { return std::count(s.begin(), s.end(), '%') >= 2; }

// Tests the colon only; the character before it may be anything.
bool IsDrivePrefix(const std::string& s) { return s.size() >= 2 && s[1] == ':'; }
bool IsNetworkPrefix(const std::string& s) {
    return s.size() >= 2 && IsPathSeparator(s[0]) && IsPathSeparator(s[1]);
}

// Splits at the last dot, so 12 is 8 + 1 + 3. "readme.txt" has its dot at 6 and 3 characters after
// it and fits; "page.html" fails on its 4. An earlier dot counts as part of the base name.
bool Fits83(const std::string& component) {
    if (component.size() > 12)
        return false;
    size_t dot = component.rfind('.');
    if (dot == std::string::npos)
        return component.size() <= 8;
    return dot <= 8 && component.size() - dot - 1 <= 3;
}

// Calls VISIT for each component between separators, empty ones left out.
template <class Visit> bool AllComponents(const std::string& path, size_t from, Visit visit) {
    size_t i = from;
    while (i < path.size()) {
        size_t end = FindFirstSeparator(path, i);
        if (end == std::string::npos)
            end = path.size();
        // Doubled separators give an empty piece, which is skipped; a false from the visitor ends
        // the walk at once.
        if (end > i && !visit(path.substr(i, end - i)))
            return false;
        i = end + 1;
    }
    return true;
}

// Equal texts where "/" and "\" count as one character; letters keep their case.
bool EqualPathText(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && !(IsPathSeparator(a[i]) && IsPathSeparator(b[i])))
            return false;
    return true;
}

// Matches one pattern element that is not "*" against C and moves P past it.
bool MatchElement(const std::string& w, size_t& p, char c) {
    // P must be inside the pattern here; callers check that first.
    if (w[p] == '?') {
        ++p;
        return true;
    }
    size_t close = w[p] == '[' ? w.find(']', p + 1) : std::string::npos;
    if (close == std::string::npos) {
        // An ordinary character, or a "[" that no "]" closes.
        return AsciiUpper(w[p++]) == AsciiUpper(c);
    }
    // Only the name's character is upper-cased. "[A-Z]" therefore matches "b" and "B", while
    // "[a-z]" matches neither.
    const auto u = static_cast<unsigned char>(AsciiUpper(c));
    size_t i = p + 1;
    // P moves behind the "]" before the set is tested, so it has moved even when the result is
    // false. Callers that may have to go back pass a copy.
    p = close + 1;
    while (i < close) {
        unsigned char ch = static_cast<unsigned char>(w[i]);
        if (i + 1 < close && w[i + 1] == '-') {
            if (i + 2 >= close)
                return false; // "-" directly before "]"
            unsigned char hi = static_cast<unsigned char>(w[i + 2]);
            if (ch <= u && u <= hi)
                return true;
            i += 3;
        } else {
            if (ch == u)
                return true;
            ++i;
        }
    }
    return false;
}

} // namespace

// A name directly below the root gives an empty text too: "/a" and "a" cannot be told apart by the
// result.
std::string GetPathFolder(const std::string& path) {
    size_t cut = FindLastSeparator(path);
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

std::string GetPathFolderWithBackslash(const std::string& path) {
    size_t cut = FindLastSeparator(path);
    return cut == std::string::npos ? path : path.substr(0, cut + 1);
}

std::string LexicallyNormalPath(const std::string& path) {
    std::vector<std::string> steps;
    // ".." steps that reach above the start of a relative path stay.
    size_t leadingUps = 0;
    // The bound includes the size so that a last step without a separator behind it is handled; a
    // final separator just adds an empty step, which is dropped.
    for (size_t at = 0; at <= path.size();) {
        size_t end = path.find_first_of("/\\", at);
        if (end == std::string::npos)
            end = path.size();
        const std::string step = path.substr(at, end - at);
        if (step == "..") {
            // The first leadingUps entries are ".." steps that must stay, so only a longer list
            // has a named step to take back. "a/../../b" removes "a", keeps the second ".." and
            // gives "../b".
            if (steps.size() > leadingUps) {
                // In a rooted path with nothing left to take back, the ".." is dropped: "/../a"
                // becomes "/a".
                steps.pop_back();
            } else if (!IsPathSeparator(path[0])) {
                steps.push_back(step);
                ++leadingUps;
            }
        } else if (!step.empty() && step != ".") {
            steps.push_back(step);
        }
        at = end + 1;
    }
    std::string out = !path.empty() && IsPathSeparator(path[0]) ? "/" : "";
    for (size_t i = 0; i < steps.size(); ++i)
        out += (i ? "/" : "") + steps[i];
    // A path whose steps cancel out, such as "a/..", becomes "."; an empty path stays empty.
    return out.empty() && !path.empty() ? "." : out;
}

std::string NearestExistingPath(const std::string& path, const std::string& base) {
    if (path.empty())
        return base;
    const bool absolute = IsPathSeparator(path[0]);
    if (!absolute && base.empty())
        return base;
    std::string candidate =
        LexicallyNormalPath(absolute ? path : WithoutTrailingSeparators(base) + "/" + path);
    // Normalising has left "/" as the sole separator, so one search character is enough. Each pass
    // drops the last step: "/a/b", "/a", "/". The loop ends with BASE, itself not checked, when
    // nothing is left to cut.
    while (!PathExists(candidate)) {
        const size_t cut = candidate.rfind('/');
        if (cut == std::string::npos || candidate == "/")
            return base;
        // A cut at 0 must give the root, not an empty text.
        candidate = cut == 0 ? "/" : candidate.substr(0, cut);
    }
    return candidate;
}

std::string GetModuleFolder() { return GetPathFolder(GetModuleFileName()); }

std::string GetProgramDataFolder() {
    const std::string program = GetModuleFolder();
    if (FolderExists(program + "/Data"))
        return program;
    // Goes up one folder from the program: "/usr/bin" leads to a folder below "/usr/share".
    const std::string shared = GetPathFolder(program) + "/share/vrkdesign";
    return FolderExists(shared + "/Data") ? shared : program;
}

void TrimTrailingChar(std::string& text, char c) {
    while (!text.empty() && text.back() == c)
        text.pop_back();
}

void TrimLeadingChar(std::string& text, char c) {
    size_t n = 0;
    while (n < text.size() && text[n] == c)
        ++n;
    text.erase(0, n);
}

void TrimSlashes(std::string& text) {
    while (EndsWithSeparator(text))
        text.pop_back();
    size_t n = 0;
    while (n < text.size() && IsPathSeparator(text[n]))
        ++n;
    text.erase(0, n);
}

std::string ShortenPath(const std::string& path, int max) {
    // A negative maximum counts as 0, which keeps the comparison between unsigned sizes correct.
    const size_t m = max < 0 ? 0 : size_t(max);
    if (path.size() <= m)
        return path;
    std::string root, rest;
    if (IsNetworkPrefix(path)) {
        // The search starts behind the two leading separators. The root is then the server, and
        // the share counts as the first folder that may be dropped.
        size_t sep = FindFirstSeparator(path, 2);
        if (sep == std::string::npos)
            return path;
        root = path.substr(0, sep);
        rest = path.substr(sep + 1);
    } else if (!path.empty() && IsPathSeparator(path[0])) {
        rest = path.substr(1); // a path of this machine: its root is the leading "/"
    } else {
        if (path.size() < 3)
            return path;
        root = path.substr(0, 2);
        rest = path.substr(3);
    }
    size_t cut = FindLastSeparator(rest);
    // Without a folder between root and name there is nothing to replace, so the path comes back
    // whole even when it is too long.
    if (cut == std::string::npos)
        return path;
    const std::string sep(1, rest[cut]);
    const std::string dots = sep + "..." + sep;
    std::string middle = rest.substr(0, cut);
    const std::string name = rest.substr(cut + 1);
    // The 5 is "..." with a separator on each side. If that already fills the limit, no folder is
    // tried.
    if (name.size() + root.size() + 5 >= m)
        return root + dots + name;
    // Drops folders from the right until the text fits. "C:\aa\bb\cc\f.txt" has 17 characters;
    // with a maximum of 16, "C:\aa\bb\...\f.txt" (18) is too long and "C:\aa\...\f.txt" (15) is
    // returned.
    for (size_t c = FindLastSeparator(middle); c != std::string::npos; c = FindLastSeparator(middle)) {
        middle.erase(c);
        std::string shorter = root + sep + middle + dots + name;
        if (shorter.size() <= m)
            return shorter;
    }
    std::string shorter = root + sep + middle + dots + name;
    return shorter.size() > m ? root + dots + name : shorter;
}

int CheckFolderPath(const std::string& path, bool allowConstants, bool refuseBareDrive) {
    if (path.empty())
        return 2;
    // Tested before the form, and only above three characters, so that "C:\" can still pass as a
    // drive root.
    if (path.size() > 3 && EndsWithSeparator(path))
        return 1;
    if (path.size() < 3)
        return 2;
    // The place of the first separator tells the form: 0 for a network path, 2 for a drive path,
    // elsewhere or none for a possible constant. "/home/user" has it at 0 without a second one and
    // gives 3.
    size_t first = FindFirstSeparator(path);
    bool valid;
    if (first == std::string::npos)
        valid = allowConstants && HoldsConstant(path);
    else if (first == 0)
        valid = IsPathSeparator(path[1]);
    else if (first == 2)
        valid = path[1] == ':' && !(refuseBareDrive && path.size() == 3);
    else
        valid = allowConstants && HoldsConstant(path.substr(0, first));
    return valid ? 0 : 3;
}

int ValidatePath(const std::string& path, bool allowConstants, bool mustExist) {
    if (path.empty())
        return 1;
    // Keeps the read of the second character below within the text.
    if (path.size() == 1)
        return 2;
    bool absolute = IsNetworkPrefix(path) || path[1] == ':' || (allowConstants && path[0] == '%');
    if (!absolute || FindFirstSeparator(path) == std::string::npos || EndsWithSeparator(path))
        return 3;
    if (path.find_first_of("*?\"<>|") != std::string::npos)
        return 5;
    // The disk is asked last, so a path with a forbidden character gives 5 whether or not it
    // exists.
    if (mustExist && GetFileAttributes(path) == INVALID_FILE_ATTRIBUTES)
        return 4;
    return 0;
}

bool IsValidFileName(const std::string& name) {
    // An empty name passes; callers that need a name must test for that themselves.
    return name.find_first_of("\\/:*?\"<>|") == std::string::npos;
}

bool IsFileReadOnly(const std::string& path) {
    uint32_t attributes = GetFileAttributes(path);
    // The failure value has to be ruled out before a single bit of it means anything.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

bool NeedsLongFileNames(const std::string& path) {
    if (path.find(' ') != std::string::npos)
        return true;
    size_t from = IsDrivePrefix(path) ? 2 : 0;
    // The visitor answers "fits", and the walk stops at the first component that does not.
    // "C:\Documents" gives true because of its nine letters.
    return !AllComponents(path, from, [](const std::string& c) {
        return c.find('%') != std::string::npos || Fits83(c);
    });
}

bool IsShortNamePath(const std::string& folder, bool allowSpaces) {
    // "C:" and "C:\x" count as drive paths, "C:x" does not.
    bool drive = IsDrivePrefix(folder) && (folder.size() == 2 || IsPathSeparator(folder[2]));
    if (!drive && !IsNetworkPrefix(folder))
        return false;
    if (folder.find_first_of("*?;") != std::string::npos)
        return false;
    bool bareRoot = drive && folder.size() <= 3;
    if (allowSpaces || bareRoot)
        return true;
    if (folder.find(' ') != std::string::npos)
        return false;
    return AllComponents(folder, drive ? 2 : 0, Fits83);
}

std::string GetSpecialFolderPath(int csidl) { return GetShellFolderPath(csidl); }

std::string GetPersonalFolder() {
    std::string path = GetShellFolderPath(CSIDL_PERSONAL);
    // A text shorter than three characters counts as no folder, from the shell as well as from the
    // registry.
    if (path.size() < 3 && (!ReadShellFolderFromRegistry(false, "Personal", path) || path.size() < 3))
        path = "C:";
    return WithoutTrailingSeparators(path);
}

bool CreateFolderTree(const std::string& path) {
    if (path.empty() || !IsPathSeparator(path[0]) || IsNetworkPrefix(path))
        return false;
    return CreateFolderPath(path);
}

std::string ReplaceFoldersWithConstants(const std::string& folder, const std::string& fallback) {
    struct Known {
        std::string path;
        const char* constant;
    };
    Known known[] = {
        {GetSpecialFolderPath(CSIDL_WINDOWS), "%WindowsFolder%"},
        {GetSpecialFolderPath(CSIDL_SYSTEM), "%SystemFolder%"},
        {GetSpecialFolderPath(CSIDL_FONTS), "%FontsFolder%"},
        {GetSpecialFolderPath(CSIDL_PROGRAM_FILES_COMMON), "%CommonFilesFolder%"},
    };
    // The prefixes compared below end before a separator, so the known paths must not end with
    // one.
    for (Known& k : known)
        TrimTrailingChar(k.path, '\\');

    // Each pass compares a shorter prefix of the path: a system folder that begins the path is
    // found however deep the path goes below it.
    std::string prefix = folder;
    bool lastCutFoundSeparator = true;
    while (true) {
        std::string result;
        bool done = false;
        for (const Known& k : known) {
            // The longest prefix is tried first, so the deepest known folder wins. With
            // "C:\Windows" and "C:\Windows\Fonts" known, "C:\Windows\Fonts\a.ttf" becomes
            // "%FontsFolder%\a.ttf". The remainder is taken from the original text by the prefix
            // length.
            if (EqualPathText(prefix, k.path)) {
                result = k.constant + folder.substr(prefix.size());
                done = true;
            }
        }
        // Once no separator is left the prefix is empty; that pass is the last and ends with the
        // fallback.
        if (!done && !lastCutFoundSeparator) {
            result = fallback;
            done = true;
        }
        if (done)
            return result;
        size_t cut = FindLastSeparator(prefix);
        lastCutFoundSeparator = cut != std::string::npos;
        prefix = lastCutFoundSeparator ? prefix.substr(0, cut) : std::string();
    }
}

bool MatchesWildcard(const std::string& name, const std::string& pattern) {
    // Every element but "*" takes exactly one character, so going back to the last "*" and
    // letting it take one more character finds a match whenever one exists, in at most
    // name length times pattern length steps.
    size_t n = 0, p = 0, starP = std::string::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            // The "*" first takes no character; its place and the current name position are kept
            // for going back. It does not stop at separators.
            starP = p++;
            starN = n;
            continue;
        }
        size_t next = p;
        if (p < pattern.size() && MatchElement(pattern, next, name[n])) {
            p = next;
            ++n;
            continue;
        }
        if (starP == std::string::npos)
            return false;
        // Lets the last "*" take one more character. For "aab" and "*ab", "b" fails against the
        // second "a"; the restart at name position 1 then matches "ab".
        p = starP + 1;
        n = ++starN;
    }
    // With the name used up, what is left of the pattern must be "*" alone, since each of these
    // can match nothing.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}
