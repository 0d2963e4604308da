/*
 * Cuts a text from left to right at each delimiter, optionally trimming fields and dropping empty
 * ones. Both the constructor and SetString store the settings and run Split, which passes fields
 * through Append so that the subclass hook sees them before they are stored.
 */
#include "common/QNDelimitedString.h"

#include "platform/TextCase.h"

CQNDelimitedString::CQNDelimitedString(const char* text, const std::string& delimiter,
                                       bool keepEmptyFields, bool trimFields,
                                       const std::string& trimChars)
    : m_delimiter(delimiter), m_trimChars(trimChars), m_keepEmptyFields(keepEmptyFields),
      m_trimFields(trimFields) {
    m_fields.reserve(10);
    // Virtual calls made during construction reach this class's own versions, so a subclass that
    // wants its hooks called must use SetString afterwards. A null text gives no fields, whereas
    // "" with empty fields kept gives one.
    if (text) {
        m_text = text;
        Split();
    }
}

void CQNDelimitedString::SetString(const std::string& text, const std::string& delimiter,
                                   bool keepEmptyFields, bool trimFields,
                                   const std::string& trimChars) {
    m_fields.clear();
    m_text = text;
    m_delimiter = delimiter;
    m_keepEmptyFields = keepEmptyFields;
    m_trimFields = trimFields;
    m_trimChars = trimChars;
    Split();
}

void CQNDelimitedString::Append(const std::string& field) {
    OnFieldParsed(field);
    m_fields.push_back(field);
}

void CQNDelimitedString::Split() {
    m_fields.clear();
    // The text is stored whole here, without trimming and without a call to OnFieldParsed.
    if (m_delimiter.empty()) {
        m_fields.push_back(m_text);
        return;
    }
    if (m_keepEmptyFields && m_text == m_delimiter) {
        Append(std::string());
        Append(std::string());
        return;
    }
    size_t start = 0;
    while (!IsCancelled()) {
        // Matches do not overlap: with ";;", the text "a;;;b" gives "a" and ";b".
        const size_t hit = m_text.find(m_delimiter, start);
        std::string field =
            m_text.substr(start, hit == std::string::npos ? std::string::npos : hit - start);
        // Trimming comes before the empty test, so a field of only blanks is dropped when empty
        // fields are not kept.
        if (m_trimFields)
            field = Trim(field);
        if (m_keepEmptyFields || !field.empty())
            Append(field);
        if (hit == std::string::npos)
            return;
        start = hit + m_delimiter.size();
        if (start == m_text.size()) {
            // The text ends with a delimiter: an empty last field.
            if (m_keepEmptyFields)
                Append(std::string());
            return;
        }
    }
}

std::string CQNDelimitedString::Trim(const std::string& field) const {
    const std::string set = m_trimChars.empty() ? std::string(" \t\n\v\f\r") : m_trimChars;
    const size_t b = field.find_first_not_of(set);
    if (b == std::string::npos)
        return std::string();
    // Some character outside the set was found above, so this search cannot fail.
    const size_t e = field.find_last_not_of(set);
    return field.substr(b, e - b + 1);
}

std::string CQNDelimitedString::GetField(int index) const {
    return index >= 0 && index < GetFieldCount() ? m_fields[size_t(index)] : std::string();
}

int CQNDelimitedString::FindField(const std::string& text, bool caseSensitive) const {
    for (size_t i = 0; i < m_fields.size(); ++i)
        if (caseSensitive ? m_fields[i] == text : AsciiEqualNoCase(m_fields[i], text))
            return int(i);
    return -1;
}
