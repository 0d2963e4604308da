// A text property of several selected entries at once: the distinct texts they hold, and what
// the user wants done with them (keep each, replace, append, prepend, search and replace).
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

class CMultiPropString {
public:
    enum ModifyMode : int32_t { useOriginal = 0, changeAll = 1, append = 2, prepend = 3, searchReplace = 4 };

    virtual ~CMultiPropString() = default;

    // Collects one entry's text; true when no text collected so far equals it (letter case
    // ignored unless case-sensitive is set).
    bool AddValue(const std::string& value);
    // The user's wish applied to one entry's text.
    void Apply(std::string& value) const;
    std::string GetModifiedValue(const std::string& value) const;
    // The wish in words, for the property's read-only box.
    std::string GetDescription() const;
    // Each collected text on its own line ("\r\n" after each).
    std::string GetCollectedValuesText() const;
    // Each collected text as the wish would leave it, a line each.
    std::string GetPreviewText() const;

    int32_t m_nModifyMode = useOriginal;
    // The new text, the text appended or prepended, or the text searched for.
    std::string m_strText;
    std::string m_strReplace;
    bool m_bCaseSensitive = false;
    std::vector<std::string> m_CollectedValues;

private:
    // The collected texts as they are and upper-cased, so that a text is looked up without a
    // search whichever way the case-sensitive flag is set when it arrives.
    std::unordered_set<std::string> m_exact;
    std::unordered_set<std::string> m_folded;
};
