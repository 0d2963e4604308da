/*
 * Finds the matches first, works out the final length, and only then builds the new text apart
 * from the old one, so a refused replacement leaves the text as it was.
 */
#include "common/QNStringSearchReplace.h"

#include "common/QNCStringSearch.h"

#include <utility>

std::string CQNStringSearchReplace::ReplaceAll(const std::string& text, const std::string& find,
                                               const std::string& replace, bool matchCase) const {
    std::string result = text;
    ReplaceAllInPlace(result, find, replace, matchCase);
    return result;
}

bool CQNStringSearchReplace::ReplaceAllInPlace(std::string& text, const std::string& find, const std::string& replace,
                                               bool matchCase, size_t maxLength) const {
    if (find.empty())
        return text.size() <= maxLength;
    CQNCStringSearch search;
    const int count = matchCase ? search.FindAll(text, find) : search.FindAllIgnoreCase(text, find);
    if (count == 0)
        return text.size() <= maxLength;

    // Replacing "-" by "--" in "a-b-c" gives kept 3 and count 2: a limit of 7 passes because (7 -
    // 3) / 2 is 2, a limit of 6 fails because 3 / 2 is 1.
    const size_t kept = text.size() - size_t(count) * find.size();
    // The inserted total can exceed what size_t holds; compare without multiplying past it.
    if (kept > maxLength || (!replace.empty() && size_t(count) > (maxLength - kept) / replace.size()))
        return false;

    std::string result;
    result.reserve(kept + size_t(count) * replace.size());
    // The end of the previous match in the old text; each pass copies the gap from there to the
    // next match.
    size_t from = 0;
    for (const int32_t pos : search.GetPositions()) {
        result.append(text, from, size_t(pos) - from);
        result.append(replace);
        from = size_t(pos) + find.size();
    }
    result.append(text, from, std::string::npos);
    text = std::move(result);
    return true;
}
