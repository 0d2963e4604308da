// Initialization files ("name=value" lines under "[section]" headers) with the semantics of
// the Windows profile functions that the program's settings and INI readers rely on:
//  - section and key names compare without regard to case; names and values are trimmed of
//    surrounding blanks; a value in matching double or single quotes is read without them;
//  - lines starting with ";" are comments and empty lines are skipped when reading;
//  - the first of duplicate sections or keys wins;
//  - a missing file reads as empty; writing creates it;
//  - lines end with CR LF, LF or a lone CR; a file that starts with a UTF-16 byte-order mark
//    (either byte order) is read as UTF-16 and a UTF-8 mark is passed over;
//  - only a regular file is read, never waiting for a named pipe; a file there that cannot be
//    read, or holds a character 8-bit text cannot hold, reads as empty and is never written
//    over (a write fails).
// Every call reads the file afresh, so that two writers in one process always see each
// other's changes. Writes replace the file atomically and keep lines they do not touch
// (comments, order, line endings, byte-order mark and UTF-16 form) as they were.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vrk {

// Copies the value of key in section into buf (size characters including the final NUL),
// or the default (trailing blanks removed; null reads as "") when the key is missing.
// Returns the number of characters copied, not counting the NUL; a value that does not fit
// comes back cut at size - 1.
// With key null, buf receives every key name of the section; with section null, every
// section name: NUL-terminated items followed by one more NUL. Such a list that does not fit
// is cut and the result is size - 2.
uint32_t GetPrivateProfileString(const char* section, const char* key, const char* def, char* buf,
                                 uint32_t size, const std::string& file);

// The value read as a decimal integer (leading blanks, an optional sign, then digits; reading
// stops at the first other character, so "12ab" is 12 and "ab" is 0); the default when the
// key is missing.
int GetPrivateProfileInt(const char* section, const char* key, int def, const std::string& file);

// Every line of the section as "name=value" (or the bare name of a line without "="),
// NUL-terminated, followed by one more NUL; size - 2 when it does not fit.
uint32_t GetPrivateProfileSection(const char* section, char* buf, uint32_t size, const std::string& file);

// Every section name in file order, as a NUL-separated list; size - 2 when it does not fit.
uint32_t GetPrivateProfileSectionNames(char* buf, uint32_t size, const std::string& file);

// Sets key in section to value, adding the section and the key when missing. Value null
// removes the key; key null removes the whole section. False when section is null, when a
// text would break into other lines (a line break anywhere, "]" in the section name, "=" in
// the key, an empty key) or when the file cannot be written (errno then holds the cause).
bool WritePrivateProfileString(const char* section, const char* key, const char* value, const std::string& file);

// One entry line of a section: its name (the text before "=", or the whole line without one),
// its value as GetPrivateProfileString gives it (unquoted), and whether the line had "=".
struct CProfileEntryView {
    std::string_view name;
    std::string_view value;
    bool hasValue = false;
};

// Every entry of the first section of that name, in file order, from one read of the file: a
// section of any size is read in time linear in the file's length. The entries are views into
// the text this object holds, so it is neither copied nor moved.
class CProfileSection {
public:
    CProfileSection(const std::string& section, const std::string& file);
    CProfileSection(const CProfileSection&) = delete;
    CProfileSection& operator=(const CProfileSection&) = delete;

    const std::vector<CProfileEntryView>& Entries() const { return m_entries; }
    // Why a file that is there could not be read (it is no regular file, or UTF-16 holding a
    // character 8-bit text cannot hold); empty when it was read or is not there.
    const std::string& Failure() const { return m_failure; }

private:
    std::string m_text;
    std::string m_failure;
    std::vector<CProfileEntryView> m_entries;
};

// A profile file that is read once and kept, for a program that asks its own settings file many
// times: a read is answered from the kept copy while the file is still the one that was read
// (the same file, size and change time; another writer's atomic replace or change is seen at the
// next read), and a write goes to the file at once, as WritePrivateProfileString, after which the
// next read takes the file again. Reads and writes may come from several threads.
class CKeptProfile {
public:
    explicit CKeptProfile(std::string file);
    ~CKeptProfile();
    CKeptProfile(const CKeptProfile&) = delete;
    CKeptProfile& operator=(const CKeptProfile&) = delete;

    const std::string& File() const { return m_file; }
    // As the functions of the same name on the file.
    std::string GetString(const std::string& section, const std::string& key, const std::string& def);
    int GetInt(const std::string& section, const std::string& key, int def);
    bool WriteString(const std::string& section, const std::string& key, const std::string& value);

private:
    struct Kept;
    const std::string m_file;
    std::unique_ptr<Kept> m_kept;
};

// Conveniences without buffer limits for settings code.
std::string GetPrivateProfileString(const std::string& section, const std::string& key, const std::string& def,
                                    const std::string& file);
std::vector<std::string> GetPrivateProfileSectionLines(const std::string& section, const std::string& file);
std::vector<std::string> GetPrivateProfileSectionNames(const std::string& file);

} // namespace vrk
