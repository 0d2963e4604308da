#include "platform/PrivateProfile.h"

#include "platform/AtomicWrite.h"
#include "platform/FileDescriptor.h"
#include "platform/NumberText.h"
#include "platform/TextCase.h"
#include "platform/TextFileForm.h"
#include "platform/HostPath.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <sstream>
#include <string_view>

#include <sys/stat.h>

namespace vrk {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view TrimView(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b]))
        ++b;
    while (e > b && IsBlank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

std::string Trim(const std::string& s) { return std::string(TrimView(s)); }

enum class LineKind { Other, Section, Entry };

// What one physical line means, as views into it.
struct LineParts {
    LineKind kind = LineKind::Other;
    std::string_view name;  // section name, or key name of an entry
    std::string_view value; // trimmed value of an entry
    bool hasValue = false;
};

LineParts SplitLine(std::string_view raw) {
    LineParts parts;
    const std::string_view t = TrimView(raw);
    if (t.empty() || t[0] == ';')
        return parts;
    if (t[0] == '[') {
        const size_t close = t.find(']');
        parts.kind = LineKind::Section;
        parts.name = TrimView(t.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
        return parts;
    }
    parts.kind = LineKind::Entry;
    const size_t eq = t.find('=');
    if (eq == std::string_view::npos) {
        parts.name = t;
    } else {
        parts.name = TrimView(t.substr(0, eq));
        parts.value = TrimView(t.substr(eq + 1));
        parts.hasValue = true;
    }
    return parts;
}

// One physical line of the file, with what it means.
struct Line {
    std::string raw; // without its line ending
    LineKind kind = LineKind::Other;
    std::string name;  // section name, or key name of an entry
    std::string value; // trimmed value of an entry
    bool hasValue = false;
};

struct Profile {
    std::vector<Line> lines;
    std::string eol = "\r\n";
    // How the file stores its text (platform/TextFileForm.h): 8-bit text is kept byte for byte,
    // after a UTF-8 mark too, as the profile functions hand out bytes and decode none; UTF-16's
    // characters become the 8-bit text's.
    ETextFileForm form = ETextFileForm::CodePage1252;
    bool exists = false;
    // A file there that cannot be read (errno as it failed): it must not be written over.
    int unreadable = 0;
};

Line ParseLine(std::string raw) {
    const LineParts parts = SplitLine(raw);
    Line line;
    line.kind = parts.kind;
    line.name = std::string(parts.name);
    line.value = std::string(parts.value);
    line.hasValue = parts.hasValue;
    line.raw = std::move(raw);
    return line;
}

// The whole file as 8-bit text, and how the file stores it. False with the reason (and errno
// set; ENOENT when there is no file) when it cannot be read, is no regular file, or is UTF-16
// holding bytes that are none or a character that 8-bit text cannot hold.
bool ReadText(const std::string& file, std::string& text, ETextFileForm& form, std::string& reason) {
    std::string bytes;
    if (!ReadRegularFile(file, bytes, reason))
        return false;
    form = TextFileFormOf(bytes);
    const size_t mark = TextFileMark(form).size();
    auto refuse = [&reason](std::string why) {
        reason = std::move(why);
        errno = EILSEQ;
        return false;
    };
    if (!IsUtf16TextFileForm(form)) {
        text = bytes.substr(mark);
        return true;
    }
    if (bytes.size() % 2 != 0)
        return refuse("UTF-16 text ends in the middle of a character");
    std::string decoded;
    decoded.reserve(bytes.size() / 2);
    for (size_t at = mark; at < bytes.size();) {
        char32_t character = 0;
        const size_t length = DecodeTextFileCharacter(bytes, at, form, character);
        if (length == 0)
            return refuse("The file holds " + TextFileFaultText({form, true, 0, at, TextLineAtEnd(decoded)}));
        if (character > 0xFF) {
            char why[128];
            std::snprintf(why, sizeof why,
                          "UTF-16 text holds character U+%04X at byte offset %zu, which 8-bit text cannot hold",
                          unsigned(character), at);
            return refuse(why);
        }
        decoded += char(character);
        at += length;
    }
    text = std::move(decoded);
    return true;
}

// The text as the file stores it in that form.
std::string StoredText(const std::string& text, ETextFileForm form) {
    if (!IsUtf16TextFileForm(form))
        return std::string(TextFileMark(form)) + text;
    std::u32string characters;
    characters.reserve(text.size());
    for (const char c : text)
        characters += char32_t(uint8_t(c));
    return Utf16TextFileBytes(characters, form);
}

// Calls visit with each physical line of text, without its line ending: CR LF, LF or a lone CR.
// Each break is found by two single-character searches (the next LF, kept until it is passed,
// and a CR before it), which run over many bytes at once: a search for either character looks
// every byte up in the set of breaks, several times slower on a file of 500,000 lines.
template <typename Visit>
void ForEachLine(std::string_view text, Visit&& visit) {
    constexpr size_t npos = std::string_view::npos;
    size_t pos = 0;
    size_t nextLf = 0;
    bool lfFound = false;
    while (pos < text.size()) {
        if (!lfFound || (nextLf != npos && nextLf < pos)) {
            nextLf = text.find('\n', pos);
            lfFound = true;
        }
        const size_t cr = text.substr(0, nextLf == npos ? text.size() : nextLf).find('\r', pos);
        const size_t brk = cr != npos ? cr : nextLf;
        const size_t end = brk == npos ? text.size() : brk;
        if (!visit(text.substr(pos, end - pos)))
            return;
        pos = end + 1;
        if (brk != npos && text[brk] == '\r' && pos < text.size() && text[pos] == '\n')
            ++pos;
    }
}

// The line ending of a text, by its first line break; CR LF when it has none.
std::string LineEndingOf(std::string_view text) {
    const size_t brk = text.find_first_of("\r\n");
    if (brk == std::string_view::npos)
        return "\r\n";
    if (text[brk] == '\n')
        return "\n";
    return brk + 1 < text.size() && text[brk + 1] == '\n' ? "\r\n" : "\r";
}

Profile Load(const std::string& file) {
    Profile p;
    std::string text, reason;
    if (!ReadText(file, text, p.form, reason)) {
        if (errno != ENOENT && errno != ENOTDIR)
            p.unreadable = errno ? errno : EIO;
        return p;
    }
    p.exists = true;
    p.eol = LineEndingOf(text);
    ForEachLine(text, [&p](std::string_view raw) {
        p.lines.push_back(ParseLine(std::string(raw)));
        return true;
    });
    return p;
}

bool Save(const std::string& file, const Profile& p) {
    if (p.unreadable) {
        errno = p.unreadable;
        return false;
    }
    std::string text;
    for (const Line& l : p.lines)
        text += l.raw + p.eol;
    const std::string stored = StoredText(text, p.form);
    // 8-bit text with NUL bytes can move them by a byte when its lines are written again (a lone
    // LF becomes the file's line break), so that they fall every other byte and the file would
    // read back as UTF-16: such a write is refused and the file stays as it was.
    const ETextFileForm readBack = TextFileFormOf(stored);
    if (IsUtf16TextFileForm(p.form) ? readBack != p.form : IsUtf16TextFileForm(readBack)) {
        errno = EILSEQ;
        return false;
    }
    if (const int err = WriteFileAtomic(file, stored)) {
        errno = err;
        return false;
    }
    return true;
}

// Index of the first header of the section, or -1.
long FindSection(const Profile& p, const std::string& section) {
    for (size_t i = 0; i < p.lines.size(); ++i)
        if (p.lines[i].kind == LineKind::Section && AsciiEqualNoCase(p.lines[i].name, section))
            return long(i);
    return -1;
}

// Index one past the last line of the section that starts at header.
size_t SectionEnd(const Profile& p, size_t header) {
    size_t i = header + 1;
    while (i < p.lines.size() && p.lines[i].kind != LineKind::Section)
        ++i;
    return i;
}

const Line* FindEntry(const Profile& p, const std::string& section, const std::string& key) {
    long h = FindSection(p, section);
    if (h < 0)
        return nullptr;
    for (size_t i = size_t(h) + 1; i < SectionEnd(p, size_t(h)); ++i)
        if (p.lines[i].kind == LineKind::Entry && AsciiEqualNoCase(p.lines[i].name, key))
            return &p.lines[i];
    return nullptr;
}

std::string_view UnquoteView(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

std::string Unquote(std::string_view v) { return std::string(UnquoteView(v)); }

// Copies NUL-separated items into buf with a final extra NUL, as the list variants do.
uint32_t CopyList(const std::vector<std::string>& items, char* buf, uint32_t size) {
    if (!buf || size == 0)
        return 0;
    if (size == 1) {
        buf[0] = '\0';
        return 0;
    }
    uint32_t pos = 0;
    for (const std::string& item : items) {
        // Room is needed for the item, its NUL and the list's final NUL.
        if (uint64_t(pos) + item.size() + 2 > size) {
            uint32_t room = pos + 2 <= size ? size - 2 - pos : 0;
            std::memcpy(buf + pos, item.data(), room);
            buf[size - 2] = '\0';
            buf[size - 1] = '\0';
            return size - 2;
        }
        std::memcpy(buf + pos, item.data(), item.size());
        pos += uint32_t(item.size());
        buf[pos++] = '\0';
    }
    buf[pos] = '\0';
    if (pos > 0 && pos < size)
        return pos;
    buf[1 < size ? 1 : 0] = '\0';
    return 0;
}

std::vector<std::string> SectionNames(const Profile& p) {
    std::vector<std::string> names;
    for (const Line& l : p.lines)
        if (l.kind == LineKind::Section)
            names.push_back(l.name);
    return names;
}

std::vector<std::string> SectionItems(const Profile& p, const std::string& section, bool withValues) {
    std::vector<std::string> items;
    long h = FindSection(p, section);
    if (h < 0)
        return items;
    for (size_t i = size_t(h) + 1; i < SectionEnd(p, size_t(h)); ++i) {
        const Line& l = p.lines[i];
        if (l.kind != LineKind::Entry)
            continue;
        items.push_back(withValues && l.hasValue ? l.name + "=" + l.value : l.name);
    }
    return items;
}

int IntOrDefault(const Profile& p, const std::string& section, const std::string& key, int def) {
    const Line* e = FindEntry(p, section, key);
    if (!e)
        return def;
    const std::string v = Unquote(e->value);
    return v.empty() ? def : TextToInt32(v);
}

} // namespace

uint32_t GetPrivateProfileString(const char* section, const char* key, const char* def, char* buf,
                                 uint32_t size, const std::string& file) {
    if (!buf || size == 0)
        return 0;
    Profile p = Load(file);
    if (!section)
        return CopyList(SectionNames(p), buf, size);
    if (!key)
        return CopyList(SectionItems(p, section, false), buf, size);
    std::string text;
    if (const Line* e = FindEntry(p, section, key)) {
        text = Unquote(e->value);
    } else if (def) {
        text = def;
        while (!text.empty() && IsBlank(text.back()))
            text.pop_back();
    }
    uint32_t n = uint32_t(std::min<size_t>(text.size(), size - 1));
    std::memcpy(buf, text.data(), n);
    buf[n] = '\0';
    return n;
}

int GetPrivateProfileInt(const char* section, const char* key, int def, const std::string& file) {
    if (!section || !key)
        return def;
    return IntOrDefault(Load(file), section, key, def);
}

uint32_t GetPrivateProfileSection(const char* section, char* buf, uint32_t size, const std::string& file) {
    if (!section)
        return 0;
    return CopyList(SectionItems(Load(file), section, true), buf, size);
}

uint32_t GetPrivateProfileSectionNames(char* buf, uint32_t size, const std::string& file) {
    return CopyList(SectionNames(Load(file)), buf, size);
}

bool WritePrivateProfileString(const char* section, const char* key, const char* value, const std::string& file) {
    // A name or value that would read back as other lines (a file name with a line break,
    // say) is refused rather than written as lines of its own.
    auto breaks = [](const char* text, const char* also) {
        return text && std::strpbrk(text, also) != nullptr;
    };
    if (!section || breaks(section, "\r\n]") || breaks(key, "\r\n=") || breaks(value, "\r\n"))
        return false;
    if (key && Trim(key).empty())
        return false;
    Profile p = Load(file);
    long h = FindSection(p, section);
    if (!key) {
        if (h < 0)
            return true;
        // Remove every copy of the section, so that no older duplicate shows through.
        while (h >= 0) {
            size_t end = SectionEnd(p, size_t(h));
            p.lines.erase(p.lines.begin() + h, p.lines.begin() + long(end));
            h = FindSection(p, section);
        }
        return Save(file, p);
    }
    std::string name = Trim(key);
    if (h < 0) {
        if (!value)
            return true;
        if (!p.lines.empty() && !Trim(p.lines.back().raw).empty())
            p.lines.push_back(ParseLine(""));
        p.lines.push_back(ParseLine("[" + std::string(section) + "]"));
        p.lines.push_back(ParseLine(name + "=" + value));
        return Save(file, p);
    }
    size_t end = SectionEnd(p, size_t(h));
    for (size_t i = size_t(h) + 1; i < end; ++i) {
        if (p.lines[i].kind != LineKind::Entry || !AsciiEqualNoCase(p.lines[i].name, name))
            continue;
        if (value) {
            Line updated = ParseLine(p.lines[i].name + "=" + value);
            // The line as it stands leaves the file as it is: nothing is written.
            if (updated.raw == p.lines[i].raw)
                return true;
            p.lines[i] = std::move(updated);
        } else {
            p.lines.erase(p.lines.begin() + long(i));
        }
        return Save(file, p);
    }
    if (!value)
        return true;
    // A new key goes after the section's last non-empty line, before blank separators.
    size_t at = end;
    while (at > size_t(h) + 1 && Trim(p.lines[at - 1].raw).empty())
        --at;
    p.lines.insert(p.lines.begin() + long(at), ParseLine(name + "=" + value));
    return Save(file, p);
}

namespace {

std::string ValueOrDefault(const Profile& p, const std::string& section, const std::string& key, const std::string& def) {
    if (const Line* e = FindEntry(p, section, key))
        return Unquote(e->value);
    std::string text = def;
    while (!text.empty() && IsBlank(text.back()))
        text.pop_back();
    return text;
}

// What tells one state of a file from another: the file itself, its size and its change times.
struct FileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{}, changed{};

    static FileIdentity Of(const std::string& file) {
        FileIdentity id;
        struct stat st {};
        if (::stat(CHostPath(file).c_str(), &st) != 0)
            return id;
        id.exists = true;
        id.device = st.st_dev;
        id.inode = st.st_ino;
        id.size = st.st_size;
        id.modified = st.st_mtim;
        id.changed = st.st_ctim;
        return id;
    }
    bool operator==(const FileIdentity& o) const {
        return exists == o.exists && device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
               changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

} // namespace

std::string GetPrivateProfileString(const std::string& section, const std::string& key, const std::string& def,
                                    const std::string& file) {
    return ValueOrDefault(Load(file), section, key, def);
}

struct CKeptProfile::Kept {
    std::mutex lock;
    bool loaded = false;
    FileIdentity identity;
    Profile profile;

    // The kept copy, taken again when the file is not the one that was read. Under the lock.
    const Profile& Current(const std::string& file) {
        const FileIdentity now = FileIdentity::Of(file);
        if (!loaded || !(now == identity)) {
            profile = Load(file);
            identity = now;
            loaded = true;
        }
        return profile;
    }
};

CKeptProfile::CKeptProfile(std::string file) : m_file(std::move(file)), m_kept(std::make_unique<Kept>()) {}

CKeptProfile::~CKeptProfile() = default;

std::string CKeptProfile::GetString(const std::string& section, const std::string& key, const std::string& def) {
    std::lock_guard<std::mutex> hold(m_kept->lock);
    return ValueOrDefault(m_kept->Current(m_file), section, key, def);
}

int CKeptProfile::GetInt(const std::string& section, const std::string& key, int def) {
    std::lock_guard<std::mutex> hold(m_kept->lock);
    return IntOrDefault(m_kept->Current(m_file), section, key, def);
}

bool CKeptProfile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    std::lock_guard<std::mutex> hold(m_kept->lock);
    m_kept->loaded = false;
    return WritePrivateProfileString(section.c_str(), key.c_str(), value.c_str(), m_file);
}

std::vector<std::string> GetPrivateProfileSectionLines(const std::string& section, const std::string& file) {
    return SectionItems(Load(file), section, true);
}

std::vector<std::string> GetPrivateProfileSectionNames(const std::string& file) { return SectionNames(Load(file)); }

CProfileSection::CProfileSection(const std::string& section, const std::string& file) {
    ETextFileForm form;
    std::string reason;
    if (!ReadText(file, m_text, form, reason)) {
        if (errno != ENOENT && errno != ENOTDIR)
            m_failure = reason;
        return;
    }
    // Only the first section of the name is read: first its extent is found from the headers
    // alone, then its lines are split in place into entries counted beforehand.
    const std::string_view all(m_text);
    size_t begin = std::string_view::npos, end = all.size();
    ForEachLine(all, [&](std::string_view raw) {
        const std::string_view t = TrimView(raw);
        if (t.empty() || t[0] != '[')
            return true;
        const size_t offset = size_t(raw.data() - all.data());
        if (begin != std::string_view::npos) {
            end = offset;
            return false;
        }
        if (AsciiEqualNoCase(SplitLine(t).name, section))
            begin = offset + raw.size();
        return true;
    });
    if (begin == std::string_view::npos)
        return;
    const std::string_view body = all.substr(begin, end - begin);
    m_entries.reserve(size_t(std::count_if(body.begin(), body.end(), [](char c) { return c == '\n' || c == '\r'; })) + 1);
    ForEachLine(body, [this](std::string_view raw) {
        const LineParts parts = SplitLine(raw);
        if (parts.kind == LineKind::Entry)
            m_entries.push_back({parts.name, UnquoteView(parts.value), parts.hasValue});
        return true;
    });
}

} // namespace vrk
