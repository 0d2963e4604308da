/*
 * Collects the distinct texts of the selected entries and turns the chosen modify mode into new
 * texts, a description or a preview. AddValue keeps the list and both lookup sets in step. Editing
 * takes place in Apply alone; GetModifiedValue runs it on a copy and GetPreviewText goes through
 * GetModifiedValue, so the preview can't drift from what Apply does.
 */
#include "files/MultiPropString.h"

#include "common/QNStringSearchReplace.h"
#include "platform/TextCase.h"


bool CMultiPropString::AddValue(const std::string& value) {
    std::string folded = Latin1UpperCase(value);
    // With "Abc" collected, "ABC" is refused while letter case is ignored and accepted when the
    // flag is set.
    if (m_bCaseSensitive ? m_exact.count(value) != 0 : m_folded.count(folded) != 0)
        return false;
    m_exact.insert(value);
    // The upper-cased text is moved away here, so it must not be read below this line.
    m_folded.insert(std::move(folded));
    m_CollectedValues.push_back(value);
    return true;
}

void CMultiPropString::Apply(std::string& value) const {
    switch (m_nModifyMode) {
    case changeAll: value = m_strText; break;
    case append: value += m_strText; break;
    case prepend: value = m_strText + value; break;
    case searchReplace: CQNStringSearchReplace().ReplaceAllInPlace(value, m_strText, m_strReplace, m_bCaseSensitive); break;
    // useOriginal and unknown modes leave the text unchanged, as GetDescription words it.
    default: break;
    }
}

std::string CMultiPropString::GetModifiedValue(const std::string& value) const {
    std::string modified = value;
    Apply(modified);
    return modified;
}

std::string CMultiPropString::GetDescription() const {
    switch (m_nModifyMode) {
    case useOriginal: return "Use original values";
    case changeAll: return "Change all to <" + m_strText + ">";
    case append: return "Append <" + m_strText + "> to all";
    case prepend: return "Prepend <" + m_strText + "> to all";
    case searchReplace:
        return "Search for <" + m_strText + "> and replace with <" + m_strReplace + ">" +
               (m_bCaseSensitive ? " (case-sensitive)" : "");
    default: return "Unknown modify mode; using original values";
    }
}

std::string CMultiPropString::GetCollectedValuesText() const {
    std::string text;
    for (const std::string& value : m_CollectedValues)
        text += value + "\r\n";
    return text;
}

std::string CMultiPropString::GetPreviewText() const {
    std::string text;
    for (const std::string& value : m_CollectedValues)
        text += GetModifiedValue(value) + "\r\n";
    return text;
}
