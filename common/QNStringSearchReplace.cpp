#include "common/QNStringSearchReplace.h"

#include "common/QNCStringSearch.h"

#include <limits>

std::string CQNStringSearchReplace::ReplaceAll(const std::string& text, const std::string& find,
                                               const std::string& replace, bool matchCase) const {
    return *ReplaceAllWithin(text, find, replace, matchCase, std::numeric_limits<size_t>::max());
}

std::optional<std::string> CQNStringSearchReplace::ReplaceAllWithin(const std::string& text, const std::string& find,
                                                                    const std::string& replace, bool matchCase,
                                                                    size_t maxLength) const {
    if (find.empty())
        return text.size() <= maxLength ? std::optional<std::string>(text) : std::nullopt;
    CQNCStringSearch search;
    const int count = matchCase ? search.FindAll(text, find) : search.FindAllIgnoreCase(text, find);
    if (count == 0)
        return text.size() <= maxLength ? std::optional<std::string>(text) : std::nullopt;

    const size_t removed = size_t(count) * find.size();
    const size_t kept = text.size() - removed;
    // The inserted total can exceed what size_t holds; compare without multiplying past it.
    if (kept > maxLength || (!replace.empty() && size_t(count) > (maxLength - kept) / replace.size()))
        return std::nullopt;

    std::string result;
    result.reserve(kept + size_t(count) * replace.size());
    size_t from = 0;
    for (const int32_t pos : search.GetPositions()) {
        result.append(text, from, size_t(pos) - from);
        result.append(replace);
        from = size_t(pos) + find.size();
    }
    result.append(text, from, std::string::npos);
    return result;
}
