// A thin object over one initialization file, read and written through the profile
// functions, with the fixed buffer sizes that decide how much of a section can be listed.
#pragma once

#include <string>
#include <utility>
#include <vector>

class CQNIniNameValuePair {
public:
    CQNIniNameValuePair(const std::string& name, const std::string& value) : m_name(name), m_value(value) {}
    CQNIniNameValuePair(const CQNIniNameValuePair&) = default;
    CQNIniNameValuePair& operator=(const CQNIniNameValuePair&) = default;
    virtual ~CQNIniNameValuePair() = default;

    const std::string& GetName() const { return m_name; }
    const std::string& GetValue() const { return m_value; }
    void SetName(const std::string& name) { m_name = name; }
    void SetValue(const std::string& value) { m_value = value; }

private:
    std::string m_name;
    std::string m_value;
};

// Pairs are made on the heap; the list's owner frees them with DeleteNameValuePairs.
using CQNIniNameValuePairList = std::vector<CQNIniNameValuePair*>;

class CQNIniFile {
public:
    static constexpr unsigned kValueBuffer = 8192;
    static constexpr unsigned kSectionBuffer = 0x7FFF;
    static constexpr unsigned kKeysBuffer = 0xFFFE;

    virtual ~CQNIniFile() = default;

    // 0 when the path was stored; 1 when the file must exist and does not (the path is
    // then empty).
    int SetFileName(const std::string& path, bool mustExist);
    const std::string& GetFileName() const { return m_path; }

    std::string ReadValue(const std::string& section, const std::string& key, const std::string& def) const;
    int ReadInt(const std::string& section, const std::string& key, int def) const;
    bool WriteString(const std::string& section, const std::string& key, const std::string& value) const;
    bool WriteInt(const std::string& section, const std::string& key, int value) const;
    bool DeleteKey(const std::string& section, const std::string& key) const;
    bool DeleteSection(const std::string& section) const;

    // The list operations return false when the list is missing or the section does not
    // fit the buffer.
    bool GetSectionNames(std::vector<std::string>* names) const;                             // empties first
    bool GetSectionLines(const std::string& section, std::vector<std::string>* lines) const; // appends
    bool ReadSectionKeys(const std::string& section, std::vector<std::string>* keys) const;  // appends
    bool GetSectionPairs(const std::string& section, CQNIniNameValuePairList& pairs, bool clearFirst) const;
    // Each key of the section as ReadSectionKeys lists it, with its value as ReadValue with
    // the default gives it, in one read of the file and without a limit on the section's
    // size. Appends. False, with the reason when one is asked for, when the file is there but
    // cannot be read (see vrk::CProfileSection); a file that is not there has no keys.
    bool ReadSectionKeyValues(const std::string& section, const std::string& def,
                              std::vector<std::pair<std::string, std::string>>* pairs,
                              std::string* reason = nullptr) const;

    bool GetSectionNamesJoined(const std::string& separator, std::string& out) const;
    bool GetSectionLinesJoined(const std::string& section, const std::string& separator, std::string* out) const;
    bool GetSectionKeysJoined(const std::string& section, const std::string& separator, std::string* out) const;

private:
    std::string m_path;
};

// Splits at the first "="; a line without one leaves both outputs empty.
void SplitNameValue(const std::string& line, std::string& name, std::string& value);
void DeleteNameValuePairs(CQNIniNameValuePairList& pairs);
