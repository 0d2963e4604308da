/*
 * Reads and edits the sections of an INI file through the vrk profile calls, each given the path
 * that SetFileName stored, so that call has to come first. The list readers fetch null-separated
 * text into a buffer of fixed size, which ReadList cuts into items, and they fail when the buffer
 * is too small. ReadSectionKeyValues instead walks the parsed entries of a CProfileSection and
 * resolves repeated keys itself. The joined variants are built on the list readers.
 */
#include "common/QNIniFile.h"

#include "platform/PathKind.h"
#include "platform/PrivateProfile.h"
#include "platform/TextCase.h"


#include <string_view>

namespace {

// For each entry, the index of the first entry that its key reads (the first of its name in any
// letter case; for a line without "=", the first with an empty name), or kNoEntry. The names are
// found through an open-addressed table of indices, so that a section of any size costs no
// allocation per name.
constexpr size_t kNoEntry = size_t(-1);

// Links each name to its first holder, then redirects the lines without "=". For a=1, A=2 and a
// bare line named b, the result is 0, 0 and kNoEntry, since no name there is empty.
std::vector<size_t> FirstEntryOfEachKey(const std::vector<vrk::CProfileEntryView>& entries) {
    const CAsciiNoCaseHash hash;
    // A power of two lets the mask replace a division, and at least twice as many slots as entries
    // leaves free ones, without which the probe below might never end. Five entries get 16 slots.
    size_t capacity = 2;
    while (capacity < entries.size() * 2)
        capacity *= 2;
    const size_t mask = capacity - 1;
    // Slots of 32 bits: the table is looked up at random, so half its size is fewer cache misses.
    constexpr uint32_t kNoSlot = UINT32_MAX;
    std::vector<uint32_t> slots(capacity, kNoSlot);
    std::vector<size_t> hashes(entries.size());
    std::vector<size_t> first(entries.size(), kNoEntry);
    size_t firstEmpty = kNoEntry;
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string_view name = entries[i].name;
        if (name.empty() && firstEmpty == kNoEntry)
            firstEmpty = i;
        hashes[i] = hash(name);
        size_t pos = hashes[i] & mask;
        // Stops at a free slot or at the same name. Comparing the stored hashes first spares most
        // text comparisons; this relies on names that differ only in letter case having equal
        // hashes.
        while (slots[pos] != kNoSlot &&
               !(hashes[slots[pos]] == hashes[i] && AsciiEqualNoCase(entries[slots[pos]].name, name)))
            pos = (pos + 1) & mask;
        // Only the first holder of a name takes the slot; later duplicates find it there and get
        // its index.
        if (slots[pos] == kNoSlot)
            slots[pos] = uint32_t(i);
        first[i] = slots[pos];
    }
    // Done after the loop because the first empty name may come later than the line that needs it.
    for (size_t i = 0; i < entries.size(); ++i)
        if (!entries[i].hasValue)
            first[i] = firstEmpty;
    return first;
}

// Reads a multi-string result through a buffer of the given size; false when it was too
// small (the profile call then returns size - 2).
bool ReadList(unsigned size, std::vector<std::string>& items,
              uint32_t (*read)(char*, uint32_t, const std::string&, const std::string&),
              const std::string& section, const std::string& file) {
    std::vector<char> buf(size);
    uint32_t n = read(buf.data(), size, section, file);
    // Returns before anything is appended, so the items stay as they were. The longest list
    // accepted is therefore size - 3 characters.
    if (n == size - 2)
        return false;
    size_t start = 0;
    for (size_t i = 0; i < n; ++i) {
        if (buf[i] == '\0') {
            items.emplace_back(buf.data() + start, i - start);
            start = i + 1;
        }
    }
    // The last item may end at n without a null inside the count: for "a", null, "b" with n = 3,
    // the loop adds a and this adds b.
    if (start < n)
        items.emplace_back(buf.data() + start, n - start);
    return true;
}

// Ignores the section so that it fits the function pointer ReadList takes.
uint32_t ReadNames(char* buf, uint32_t size, const std::string&, const std::string& file) {
    return vrk::GetPrivateProfileSectionNames(buf, size, file);
}
uint32_t ReadLines(char* buf, uint32_t size, const std::string& section, const std::string& file) {
    return vrk::GetPrivateProfileSection(section.c_str(), buf, size, file);
}
std::string Join(const std::vector<std::string>& items, const std::string& separator) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i)
            out += separator;
        out += items[i];
    }
    return out;
}

} // namespace

int CQNIniFile::SetFileName(const std::string& path, bool mustExist) {
    // Cleared first, so a refused path does not leave the previous file in use.
    m_path.clear();
    if (mustExist && !IsRegularFile(path))
        return 1;
    m_path = path;
    return 0;
}

std::string CQNIniFile::ReadValue(const std::string& section, const std::string& key, const std::string& def) const {
    std::vector<char> buf(kValueBuffer);
    uint32_t n = vrk::GetPrivateProfileString(section.c_str(), key.c_str(), def.c_str(), buf.data(), kValueBuffer, m_path);
    return std::string(buf.data(), n);
}

int CQNIniFile::ReadInt(const std::string& section, const std::string& key, int def) const {
    return vrk::GetPrivateProfileInt(section.c_str(), key.c_str(), def, m_path);
}

bool CQNIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) const {
    return vrk::WritePrivateProfileString(section.c_str(), key.c_str(), value.c_str(), m_path);
}

bool CQNIniFile::WriteInt(const std::string& section, const std::string& key, int value) const {
    return WriteString(section, key, std::to_string(value));
}

// A null value removes the key. WriteString cannot do this, since even an empty string passes a
// non-null pointer and stores an empty value.
bool CQNIniFile::DeleteKey(const std::string& section, const std::string& key) const {
    return vrk::WritePrivateProfileString(section.c_str(), key.c_str(), nullptr, m_path);
}

bool CQNIniFile::DeleteSection(const std::string& section) const {
    // A null key makes the call drop the whole section.
    return vrk::WritePrivateProfileString(section.c_str(), nullptr, nullptr, m_path);
}

bool CQNIniFile::GetSectionNames(std::vector<std::string>* names) const {
    if (!names)
        return false;
    // This list is replaced, and is left empty on failure; GetSectionLines and ReadSectionKeys
    // append to theirs.
    names->clear();
    return ReadList(kSectionBuffer, *names, ReadNames, std::string(), m_path);
}

bool CQNIniFile::GetSectionLines(const std::string& section, std::vector<std::string>* lines) const {
    return lines && ReadList(kSectionBuffer, *lines, ReadLines, section, m_path);
}

bool CQNIniFile::ReadSectionKeys(const std::string& section, std::vector<std::string>* keys) const {
    if (!keys)
        return false;
    // The key names come from the section's lines, split the same way as every other reader
    // splits them, so that a line without "=" gives an empty name.
    std::vector<std::string> lines;
    // Lines go to a local list first, so the caller's keys are unchanged on failure.
    if (!ReadList(kKeysBuffer, lines, ReadLines, section, m_path))
        return false;
    for (const std::string& line : lines) {
        std::string name, value;
        SplitNameValue(line, name, value);
        keys->push_back(name);
    }
    return true;
}

bool CQNIniFile::GetSectionPairs(const std::string& section, CQNIniNameValuePairList& pairs, bool clearFirst) const {
    // Happens before the read, so with clearFirst a failed read leaves an empty list.
    if (clearFirst)
        DeleteNameValuePairs(pairs);
    std::vector<std::string> lines;
    if (!ReadList(kSectionBuffer, lines, ReadLines, section, m_path))
        return false;
    for (const std::string& line : lines) {
        std::string name, value;
        SplitNameValue(line, name, value);
        // The list holds raw pointers that its owner must release with DeleteNameValuePairs.
        // Repeated keys each keep their own value here.
        pairs.push_back(new CQNIniNameValuePair(name, value));
    }
    return true;
}

bool CQNIniFile::ReadSectionKeyValues(const std::string& section, const std::string& def,
                                      std::vector<std::pair<std::string, std::string>>* pairs,
                                      std::string* reason) const {
    if (!pairs)
        return true;
    // The entries are views, so this object has to outlive the loop below, which copies them into
    // strings.
    const vrk::CProfileSection read(section, m_path);
    if (!read.Failure().empty()) {
        if (reason)
            *reason = read.Failure();
        return false;
    }
    const std::vector<vrk::CProfileEntryView>& entries = read.Entries();
    const std::vector<size_t> source = FirstEntryOfEachKey(entries);
    // Cuts trailing blanks only: " x " becomes " x". A default of nothing but blanks gives npos,
    // and npos + 1 wraps to 0, so the result is empty.
    const std::string_view trimmedDefault = std::string_view(def).substr(0, def.find_last_not_of(" \t\r\v\f") + 1);
    pairs->reserve(pairs->size() + entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        // As the key list splits a line: one without "=" gives an empty key.
        const std::string_view key = entries[i].hasValue ? entries[i].name : std::string_view();
        // A repeated key gets the value of its first entry: a=1 and A=2 give (a, 1) and (A, 1).
        // The default serves only lines without "=" in a section that has no entry with an empty
        // name.
        const std::string_view value = source[i] == kNoEntry ? trimmedDefault : entries[source[i]].value;
        pairs->emplace_back(key, value);
    }
    return true;
}

bool CQNIniFile::GetSectionNamesJoined(const std::string& separator, std::string& out) const {
    // Collected apart, so out changes only when the read succeeds.
    std::vector<std::string> items;
    if (!GetSectionNames(&items))
        return false;
    out = Join(items, separator);
    return true;
}

bool CQNIniFile::GetSectionLinesJoined(const std::string& section, const std::string& separator, std::string* out) const {
    std::vector<std::string> items;
    if (!out || !GetSectionLines(section, &items))
        return false;
    *out = Join(items, separator);
    return true;
}

bool CQNIniFile::GetSectionKeysJoined(const std::string& section, const std::string& separator, std::string* out) const {
    std::vector<std::string> items;
    if (!out || !ReadSectionKeys(section, &items))
        return false;
    *out = Join(items, separator);
    return true;
}

// Splits at the first "=" and trims nothing: "a = b=c" gives "a " and " b=c". Both results are
// cleared before the line is read, so neither may be the same string as the line.
void SplitNameValue(const std::string& line, std::string& name, std::string& value) {
    name.clear();
    value.clear();
    size_t eq = line.find('=');
    if (eq == std::string::npos)
        return;
    name = line.substr(0, eq);
    value = line.substr(eq + 1);
}

void DeleteNameValuePairs(CQNIniNameValuePairList& pairs) {
    for (CQNIniNameValuePair* p : pairs)
        delete p;
    // Drops the pointers just deleted, so the list can be filled again or passed here twice.
    pairs.clear();
}
