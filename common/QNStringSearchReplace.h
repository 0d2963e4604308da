// Literal text replacement: every occurrence of a text, found left to right without overlap in
// the original text, is replaced; inserted replacements are never searched again in the same call.
#pragma once

#include <cstddef>
#include <limits>
#include <string>

class CQNStringSearchReplace {
public:
    virtual ~CQNStringSearchReplace() = default;

    // A new text with every occurrence of find replaced; an empty find changes nothing.
    std::string ReplaceAll(const std::string& text, const std::string& find, const std::string& replace,
                           bool matchCase) const;
    // The same in place. When the result would be longer than maxLength nothing is replaced
    // and the result is false (for callers that repeat replacements and must stay within a size).
    bool ReplaceAllInPlace(std::string& text, const std::string& find, const std::string& replace, bool matchCase,
                           size_t maxLength = std::numeric_limits<size_t>::max()) const;
};
