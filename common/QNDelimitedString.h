// Splits a text into fields at every occurrence of a delimiter string (which may be several
// characters long, such as ";;" or CR LF). Subclasses can watch each field as it is cut and stop
// the split.
#pragma once

#include <string>
#include <vector>

class CQNDelimitedString {
public:
    // Splits at once when a text is given. An empty delimiter keeps the whole text as one field;
    // empty trim characters mean white space.
    explicit CQNDelimitedString(const char* text = nullptr, const std::string& delimiter = ",",
                                bool keepEmptyFields = true, bool trimFields = false,
                                const std::string& trimChars = std::string());
    virtual ~CQNDelimitedString() = default;

    void SetString(const std::string& text, const std::string& delimiter, bool keepEmptyFields,
                   bool trimFields, const std::string& trimChars);
    void SetString(const std::string& text, const std::string& delimiter,
                   bool keepEmptyFields = true) {
        SetString(text, delimiter, keepEmptyFields, false, std::string());
    }

    int GetFieldCount() const { return int(m_fields.size()); }
    // The field at a 0-based index, or an empty string outside the list.
    std::string GetField(int index) const;
    // Index of the first field equal to the text, or -1.
    int FindField(const std::string& text, bool caseSensitive) const;
    const std::vector<std::string>& GetFields() const { return m_fields; }
    const std::string& GetString() const { return m_text; }

protected:
    // Asked before each field is cut; true stops the split, keeping the fields cut so far.
    virtual bool IsCancelled() { return false; }
    // Called with each field just before it goes into the list.
    virtual void OnFieldParsed(std::string field) { (void)field; }

private:
    void Split();
    std::string Trim(const std::string& field) const;
    void Append(const std::string& field);

    std::string m_text;
    std::string m_delimiter;
    std::string m_trimChars;
    std::vector<std::string> m_fields;
    bool m_keepEmptyFields = true;
    bool m_trimFields = false;
};
