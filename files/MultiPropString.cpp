#include "files/MultiPropString.h"

#include "common/QNStringSearchReplace.h"
#include "platform/TextCase.h"

#include <algorithm>

bool CMultiPropString::AddValue(const std::string& value) {
    const bool listed = std::any_of(m_CollectedValues.begin(), m_CollectedValues.end(), [&](const std::string& text) {
        return m_bCaseSensitive ? text == value : Latin1UpperCase(text) == Latin1UpperCase(value);
    });
    if (listed)
        return false;
    m_CollectedValues.push_back(value);
    return true;
}

void CMultiPropString::Apply(std::string& value) const {
    switch (m_nModifyMode) {
    case changeAll: value = m_strText; break;
    case append: value += m_strText; break;
    case prepend: value = m_strText + value; break;
    case searchReplace: CQNStringSearchReplace().ReplaceAllInPlace(value, m_strText, m_strReplace, m_bCaseSensitive); break;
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
