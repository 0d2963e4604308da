// Literal text replacement: every occurrence of a text, found left to right without overlap in
// the original text, is replaced; inserted replacements are never searched again in the same call.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

class CQNStringSearchReplace {
public:
    virtual ~CQNStringSearchReplace() = default;

    // A new text with every occurrence of find replaced; an empty find changes nothing.
    std::string ReplaceAll(const std::string& text, const std::string& find, const std::string& replace,
                           bool matchCase) const;
    // The same, but gives up without building anything when the result would be longer than
    // maxLength (for callers that repeat replacements and must stay within a size).
    std::optional<std::string> ReplaceAllWithin(const std::string& text, const std::string& find,
                                                const std::string& replace, bool matchCase,
                                                size_t maxLength) const;
};
