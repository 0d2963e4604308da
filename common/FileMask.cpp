/*
 * Turns a "|"-joined mask into a cleaned list of patterns and applies it to a folder. SetMask
 * stores the patterns in the delimited-string base, from which GetMask and AddMatchingFiles read
 * them back through GetFields. CheckMaskText tests typed text on its own; SetMask does not call
 * it.
 */
#include "common/FileMask.h"

#include "common/FileInfoArray.h"
#include "common/PathFunctions.h"
#include "platform/TextCase.h"

#include <set>

namespace {

constexpr size_t kMaxPattern = 260;

} // namespace

void CFileMask::SetMask(const std::string& text) {
    size_t begin = text.find_first_not_of('|');
    std::string trimmed;
    if (begin != std::string::npos)
        trimmed = text.substr(begin, text.find_last_not_of('|') - begin + 1);
    if (trimmed.empty())
        trimmed = "*.*";
    SetString(trimmed, "|", false);

    // The set holds upper-cased keys while the first spelling is kept: "|a.txt|A.TXT|*.doc|" is
    // trimmed to "a.txt|A.TXT|*.doc" and ends as "a.txt|*.doc".
    std::set<std::string> seen;
    std::string unique;
    for (const std::string& pattern : GetFields()) {
        if (!seen.insert(AsciiUpperCase(pattern)).second)
            continue;
        if (!unique.empty())
            unique += '|';
        unique += pattern;
    }
    // The patterns are not empty and hold no "|", so splitting the joined text again gives
    // exactly the patterns kept.
    if (unique != trimmed)
        SetString(unique, "|", false);
}

std::string CFileMask::GetMask() const {
    std::string joined;
    for (const std::string& pattern : GetFields()) {
        if (!joined.empty())
            joined += '|';
        joined += pattern;
    }
    return joined;
}

bool CFileMask::HasInvalidCharacters(const std::string& text) {
    return text.find_first_of("\\/:\"<>") != std::string::npos;
}

int CFileMask::CheckMaskText(const std::string& text) {
    if (text.empty())
        return 0;
    if (text.front() == '|')
        return 1;
    if (text.back() == '|')
        return 2;
    if (HasInvalidCharacters(text))
        return 3;
    // A stretch runs from the previous "|" (counted with it) or from the start of the text.
    size_t previous = 0;
    for (size_t i = 1; i < text.size(); ++i) {
        if (text[i] != '|')
            continue;
        // A first pattern of 260 characters puts the "|" at index 260 and passes; a later pattern
        // of 260 counts 261 with its leading "|" and gives 4.
        if (i - previous > kMaxPattern)
            return 4;
        previous = i;
    }
    return text.size() - previous > kMaxPattern ? 4 : 0;
}

int CFileMask::AddMatchingFiles(CFileInfoArray& files, const std::string& folder, bool recurse,
                                bool leaveOut, const std::atomic<int32_t>* abort,
                                std::atomic<uint32_t>* progress) const {
    // The scan goes into a temporary array so that duplicates and left-out files do not reach
    // FILES. PROGRESS is not passed on, because it counts the records finally taken, not those
    // scanned.
    CFileInfoArray found;
    if (leaveOut) {
        found.AddFolder(folder, "*.*", recurse, CFileInfoArray::noSort, false, abort);
    } else {
        for (const std::string& pattern : GetFields())
            found.AddFolder(folder, pattern, recurse, CFileInfoArray::noSort, false, abort);
    }
    for (const std::string& sentence : found.UnheldNames())
        files.AddUnheldName(sentence);
    std::set<std::string> taken;
    int added = 0;
    for (const CFileInfo& info : found) {
        // Leaving out works on a single "*.*" scan, so there are no overlapping pattern results to
        // check against TAKEN.
        if (leaveOut) {
            bool matched = false;
            for (const std::string& pattern : GetFields())
                matched = matched || MatchesWildcard(info.GetFileName(), pattern);
            if (matched)
                continue;
        } else if (!taken.insert(info.GetFilePath()).second) {
            continue; // a file that two patterns match is taken once
        }
        files.AddSorted(info, CFileInfoArray::noSort);
        ++added;
        if (progress)
            progress->fetch_add(1);
    }
    return added;
}
