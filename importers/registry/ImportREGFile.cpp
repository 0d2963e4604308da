#include "importers/registry/ImportREGFile.h"

#include "common/FileInfo.h"
#include "importers/WorkProgress.h"
#include "platform/FileDescriptor.h"
#include "platform/TextCase.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

const char* const kRoots[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_CONFIG", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE",
                              "HKEY_USERS"};
const char* const kCancelled = "Operation cancelled by user";

bool StartsWithNoCase(const std::string& text, const char* prefix) { return AsciiStartsWithNoCase(text, prefix); }

// The text as far as its first zero character, as a C string would hold it.
std::string UpToZero(const std::string& text) { return text.substr(0, text.find('\0')); }

void TrimRight(std::string& text, const char* chars) {
    const size_t end = text.find_last_not_of(chars);
    text.erase(end == std::string::npos ? 0 : end + 1);
}

void TrimLeft(std::string& text, const char* chars) {
    const size_t start = text.find_first_not_of(chars);
    text.erase(0, start == std::string::npos ? text.size() : start);
}

// A control character as a Lua decimal escape of three digits, so that a digit after it
// cannot become part of it.
std::string DecimalEscape(unsigned char c) {
    char text[8];
    std::snprintf(text, sizeof text, "\\%03u", unsigned(c));
    return text;
}

// Only the control characters of a text escaped: a path in a comment line stays readable but
// cannot end the comment.
std::string EscapeControls(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c < 32 || c == 127)
            out += DecimalEscape(c);
        else
            out += char(c);
    }
    return out;
}

// Reads the quoted text that begins at text[start] (a double quote) up to its closing quote;
// \\ and \" stand for \ and ", as the registry editor writes them in names and strings. The
// index after the closing quote, or npos when the text ends before it.
size_t ReadQuoted(const std::string& text, size_t start, std::string& out) {
    out.clear();
    for (size_t i = start + 1; i < text.size(); ++i) {
        if (text[i] == '"')
            return i + 1;
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '\\' || text[i + 1] == '"'))
            ++i;
        out += text[i];
    }
    return std::string::npos;
}

// A value entry: "@" or a quoted name, then "=", then the data. The name (empty for the default
// value) and where the data begins; false for any other text.
bool SplitEntry(const std::string& text, std::string& name, size_t& dataStart) {
    size_t end = 0;
    if (!text.empty() && text[0] == '@') {
        name.clear();
        end = 1;
    } else if (!text.empty() && text[0] == '"') {
        end = ReadQuoted(text, 0, name);
    } else {
        return false;
    }
    if (end >= text.size() || text[end] != '=')
        return false;
    dataStart = end + 1;
    return true;
}

// How a message names a value.
std::string ValueText(const std::string& name) {
    return name.empty() ? std::string("The default value") : "Value \"" + name + "\"";
}

// A line of the file as a message quotes it: long hexadecimal data shortened.
std::string ShortLine(const std::string& line) {
    constexpr size_t kShown = 60;
    return line.size() <= kShown ? line : line.substr(0, kShown) + "...";
}

const char* const kNotHeld = "it holds a character above U+00FF or a NUL, which 8-bit text cannot hold";
const char* const kNoRoot = "its key path starts with no registry root (HKEY_CLASSES_ROOT, HKEY_CURRENT_CONFIG, "
                            "HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE or HKEY_USERS)";
const char* const kKeyLeftOut = "its key was left out";

// The length of a key line's "[...]" part: the whole line, or the line up to its "]" when blanks
// and digits follow (the time stamp some registry writers put after a key); 0 for no key line.
size_t KeyLineLength(const std::string& line) {
    if (line.empty() || line.front() != '[')
        return 0;
    if (line.back() == ']')
        return line.size();
    const size_t close = line.rfind(']');
    if (close == std::string::npos || line.find_first_not_of(" \t0123456789", close + 1) != std::string::npos)
        return 0;
    return close + 1;
}

// A root as the file writes it: one of the five roots, with a deletion's "-" before it. The
// root stands unquoted in the Lua line (the names are the setup's constants).
bool CanonicalRoot(const std::string& root, std::string& out) {
    const bool deletion = !root.empty() && root[0] == '-';
    const std::string name = deletion ? root.substr(1) : root;
    for (const char* known : kRoots)
        if (AsciiEqualNoCase(name, known)) {
            out = (deletion ? "-" : "") + std::string(known);
            return true;
        }
    return false;
}

} // namespace

std::string CREGImportDelimitedString::GetField(int index) const {
    return index >= 0 && index < int(m_lines.size()) ? m_lines[size_t(index)] : std::string();
}

bool CREGImportDelimitedString::IsHeld(int index) const {
    return index < 0 || index >= int(m_shown.size()) || m_shown[size_t(index)].empty();
}

std::string CREGImportDelimitedString::GetShownField(int index) const {
    return IsHeld(index) ? GetField(index) : m_shown[size_t(index)];
}

bool CREGImportDelimitedString::LoadFile(const std::string& path, std::string& reason) {
    m_lines.clear();
    m_shown.clear();
    m_countedBytes = 0;
    std::string bytes;
    if (!ReadRegularFile(path, bytes, reason))
        return false;
    const bool wide = bytes.size() >= 2 && ((uint8_t(bytes[0]) == 0xFF && uint8_t(bytes[1]) == 0xFE) ||
                                            (uint8_t(bytes[0]) == 0xFE && uint8_t(bytes[1]) == 0xFF));
    std::string line;
    // The line as a message shows it, kept from the first character the line cannot hold.
    std::string shown;
    bool held = true;
    bool pending = false;
    auto endLine = [&] {
        TrimRight(line, "\r \t");
        OnFieldParsed(line);
        m_lines.push_back(line);
        if (!held)
            TrimRight(shown, "\r \t");
        m_shown.push_back(held ? std::string() : shown);
        line.clear();
        shown.clear();
        held = true;
        pending = false;
    };
    const size_t step = wide ? 2 : 1;
    for (size_t i = 0; i + step <= bytes.size(); i += step) {
        uint32_t unit = uint8_t(bytes[i]);
        if (wide)
            unit |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        if (unit == '\n') {
            endLine();
            continue;
        }
        pending = true;
        // The byte-order mark stays as its low byte, where the header test expects it.
        if (i == 0 && wide) {
            line += char(unit & 0xFF);
            continue;
        }
        if (unit != 0 && unit <= 0xFF) {
            line += char(unit);
            if (!held)
                shown += char(unit);
            continue;
        }
        if (held) {
            shown = line;
            held = false;
        }
        // A surrogate pair is one character.
        if (wide && unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
            const uint32_t low = uint8_t(bytes[i + 2]) | uint32_t(uint8_t(bytes[i + 3])) << 8;
            if (low >= 0xDC00 && low < 0xE000) {
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        char code[16];
        std::snprintf(code, sizeof code, "<U+%04X>", unsigned(unit));
        shown += code;
        line += char(unit & 0xFF);
    }
    if (pending)
        endLine();
    return true;
}

void CREGImportDelimitedString::OnFieldParsed(const std::string& line) {
    if (++m_dotCount > 10)
        m_dotCount = 1;
    m_countedBytes += double(line.size()) + 2;
    if (m_pStatus && m_fileSize > 0)
        m_pStatus->SetStatusText("Parsing lines: %" + std::to_string(int(m_countedBytes / m_fileSize * 100)) + " " +
                                 std::string(size_t(m_dotCount), '.'));
}

void CImportREGFile::Status(const std::string& text) {
    if (m_work)
        m_work->SetStatusText(text);
}

bool CImportREGFile::GoesOn() {
    if (m_work && m_work->PumpAndTestCancel()) {
        m_strError = kCancelled;
        return false;
    }
    return true;
}

void CImportREGFile::LeaveOut(const std::string& what, const std::string& why) {
    m_leftOut.push_back(what + " was left out: " + why + ".");
}

bool CImportREGFile::Import(const std::string& path) {
    m_strError.clear();
    m_leftOut.clear();
    m_written = 0;
    Status("Loading REG file...");
    CFileStatus status;
    if (!GetFileStatus(path, status)) {
        m_strError = "The specified file does not exist: " + path;
        return false;
    }
    if (!GoesOn())
        return false;
    m_lines.m_pStatus = m_work;
    m_lines.m_fileSize = double(status.m_size);
    std::string reason;
    if (!m_lines.LoadFile(path, reason)) {
        m_strError = "Failed to read file: " + path + " (" + reason + ")";
        return false;
    }
    if (m_lines.GetFieldCount() < 2) {
        m_strError = "Not a valid REG file.  Must have at least two lines.";
        return false;
    }
    if (!GoesOn())
        return false;

    const std::string header = m_lines.GetField(0);
    auto matches = [&header](const char* name) {
        return AsciiEqualNoCase(header, name) || header.find(name) != std::string::npos;
    };
    if (matches("REGEDIT4"))
        m_bUnicodeData = false;
    else if (matches("Windows Registry Editor Version 5.00"))
        m_bUnicodeData = true;
    else {
        m_strError = "Could not identify .REG file format.";
        return false;
    }

    m_sink.InsertTextAtCaret("\r\n--Imported from REG file: " + EscapeControls(path));
    Status("Locating sections...");
    bool result = true;
    bool inSection = false;
    for (int i = 1; i < m_lines.GetFieldCount() && result; ++i) {
        if (!GoesOn()) {
            result = false;
        } else if (IsSectionHeader(i)) {
            inSection = true;
            result = ImportSections(i);
        } else if (const std::string line = m_lines.GetShownField(i);
                   !inSection && !line.empty() && line.front() != ';') {
            // Before the first key a line belongs to none: it is named, not passed over.
            LeaveOut("Line \"" + ShortLine(line) + "\" before the first key", "it belongs to no key");
        }
    }
    m_sink.InsertTextAtCaret("\r\n");
    return result;
}

bool CImportREGFile::IsSectionHeader(int index) const { return KeyLineLength(m_lines.GetField(index)) > 0; }

bool CImportREGFile::ImportSections(int s) {
    const std::string line = m_lines.GetField(s);
    const std::string sectionLine = line.substr(0, KeyLineLength(line));
    m_shownSection = m_lines.GetShownField(s);
    m_shownSection.resize(KeyLineLength(m_shownSection));
    std::string section = sectionLine;
    TrimRight(section, "]");
    TrimLeft(section, "[");
    const size_t slash = section.find('\\');
    const std::string written = section.substr(0, slash);
    const std::string keyPath = slash == std::string::npos ? std::string() : section.substr(slash + 1);
    const bool held = m_lines.IsHeld(s);
    // A key that cannot be named, that names no registry root (nothing of the file may become
    // Lua code, and a guessed root would write elsewhere than the file says), or a deletion
    // (which no script action does) is left out, and each of its values named with it:
    // creating it or setting its values would do other than the file says.
    std::string root;
    const char* leftOutWhy = !held                           ? kNotHeld
                             : !CanonicalRoot(written, root) ? kNoRoot
                             : root[0] == '-'                ? "the Registry actions cannot delete a key"
                                                             : nullptr;
    if (leftOutWhy)
        LeaveOut("Key " + m_shownSection, leftOutWhy);

    std::string pending;
    int pendingLine = -1;
    bool pendingHeld = true;
    const size_t writtenBefore = m_written;
    auto flush = [&] {
        if (pendingLine < 0)
            return;
        if (pendingHeld && !leftOutWhy) {
            WriteScriptLines(root, keyPath, pending);
        } else {
            std::string name;
            size_t dataStart = 0;
            const std::string shown = m_lines.GetShownField(pendingLine);
            LeaveOut((SplitEntry(shown, name, dataStart) ? ValueText(name) : "Line \"" + ShortLine(shown) + "\"") +
                         " of " + m_shownSection,
                     leftOutWhy ? kKeyLeftOut : kNotHeld);
        }
        pending.clear();
        pendingLine = -1;
        pendingHeld = true;
    };
    bool goesOn = true;
    const int count = m_lines.GetFieldCount();
    for (int j = s + 1; j <= count && goesOn; ++j) {
        goesOn = GoesOn();
        if (IsSectionHeader(j))
            break;
        std::string line = m_lines.GetField(j);
        TrimRight(line, "\\");
        TrimLeft(line, " ");
        if (!line.empty() && line[0] == ';') {
            flush(); // a comment
            continue;
        }
        if (!line.empty() && (line[0] == '"' || line[0] == '@')) {
            flush();
            pending = line;
            pendingLine = j;
            pendingHeld = m_lines.IsHeld(j);
            Status("Importing: " + std::to_string(int(double(j) / count * 100)) + "%\r\nSection: " + sectionLine +
                   "\r\nLine: " + line);
        } else if (!line.empty()) {
            if (pendingLine < 0)
                pendingLine = j;
            pending += line;
            pendingHeld = pendingHeld && m_lines.IsHeld(j);
        }
    }
    flush();
    if (!leftOutWhy && m_written == writtenBefore)
        WriteScriptLines(root, keyPath, std::string());
    return goesOn;
}

void CImportREGFile::WriteScriptLines(const std::string& root, const std::string& keyPath, const std::string& text) {
    if (text.empty()) {
        m_sink.InsertTextAtCaret("\r\nRegistry.CreateKey(" + root + ",\"" + EscapeLuaString(UpToZero(keyPath)) +
                                 "\");");
        ++m_written;
        return;
    }
    std::string name;
    size_t dataStart = 0;
    if (!SplitEntry(text, name, dataStart)) {
        LeaveOut("Line \"" + ShortLine(text) + "\" of " + m_shownSection,
                 "it is no value entry (a quoted name or @, then \"=\" and the data)");
        return;
    }
    const std::string what = ValueText(name) + " of " + m_shownSection;
    const std::string dataText = text.substr(dataStart);
    if (dataText == "-") {
        LeaveOut(what, "the Registry actions cannot delete a value");
        return;
    }
    std::string type, data, why;
    if (!ParseValue(dataText, type, data, why)) {
        LeaveOut(what, why);
        return;
    }
    m_sink.InsertTextAtCaret("\r\nRegistry.SetValue(" + root + ",\"" + EscapeLuaString(UpToZero(keyPath)) + "\",\"" +
                             EscapeLuaString(name) + "\",\"" + EscapeLuaString(UpToZero(data)) + "\"," + type + ");");
    ++m_written;
}

bool CImportREGFile::ParseValue(const std::string& text, std::string& type, std::string& data,
                                std::string& why) const {
    data.clear();
    why.clear();
    if (text.size() >= 7 && StartsWithNoCase(text, "dword:")) {
        type = "REG_DWORD";
        size_t i = 6;
        while (i < text.size() && text[i] == ' ')
            ++i;
        if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X'))
            i += 2;
        uint64_t value = 0;
        for (; i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i])); ++i) {
            const char c = text[i];
            value = value * 16 + unsigned(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
            if (value > 0xFFFFFFFFull) {
                value = 0xFFFFFFFFull;
                break;
            }
        }
        data = std::to_string(value);
        return true;
    }
    if (text.size() >= 4 && StartsWithNoCase(text, "hex")) {
        const size_t colon = text.find(':');
        const std::string form = text.substr(0, colon);
        const std::string bytes = colon == std::string::npos ? text : text.substr(colon + 1);
        // The registry type: "hex" alone is raw bytes, "hex(N)" names type N in hexadecimal.
        unsigned kind = 3;
        if (form.size() != 3) {
            const std::string inside = form.size() > 5 && form[3] == '(' && form.back() == ')'
                                           ? form.substr(4, form.size() - 5)
                                           : std::string();
            const bool number = !inside.empty() && inside.size() <= 4 &&
                                inside.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
            kind = number ? ParseHexDigits(inside) : ~0u;
        }
        std::vector<unsigned> values;
        for (size_t start = 0; start <= bytes.size();) {
            size_t end = bytes.find(',', start);
            if (end == std::string::npos)
                end = bytes.size();
            values.push_back(ParseHexDigits(bytes.substr(start, end - start)) & 0xFF);
            start = end + 1;
        }
        switch (kind) {
        case 1: // a string
        case 2: // an expandable string
        case 7: // a multi-string
            type = kind == 1 ? "REG_SZ" : kind == 2 ? "REG_EXPAND_SZ" : "REG_MULTI_SZ";
            // Version 5 files hold UTF-16 units: the low byte of each pair makes the character,
            // and a high byte other than zero is a character 8-bit text cannot hold.
            for (size_t i = 0; i < values.size(); ++i) {
                if (m_bUnicodeData && i % 2 == 1) {
                    if (values[i] != 0) {
                        why = kNotHeld;
                        return false;
                    }
                    continue;
                }
                data += kind == 7 && values[i] == 0 ? '|' : char(values[i]);
            }
            return true;
        case 3:
            type = "REG_BINARY";
            for (char c : bytes)
                data += c == ',' ? ' ' : AsciiUpper(c);
            return true;
        case 4: // a little-endian 32-bit number
            if (values.size() == 4) {
                type = "REG_DWORD";
                data = std::to_string(values[0] | values[1] << 8 | values[2] << 16 | uint32_t(values[3]) << 24);
                return true;
            }
            why = "its " + form + " data is not four bytes";
            return false;
        default:
            why = "the Registry actions have no type for " + form + " data";
            return false;
        }
    }
    type = "REG_SZ";
    if (!text.empty() && text[0] == '"') {
        // A string cut short would otherwise go in as whatever its line happens to hold.
        if (ReadQuoted(text, 0, data) == std::string::npos) {
            data.clear();
            why = "its quoted string has no closing quote";
            return false;
        }
        return true;
    }
    data = text;
    TrimRight(data, "\"");
    return true;
}

unsigned CImportREGFile::ParseHexDigits(const std::string& text) {
    unsigned value = 0;
    for (size_t i = 0; i < text.size() && i < 4; ++i) {
        const char c = text[i];
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            break;
        value = value * 16 + unsigned(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    }
    return value;
}

std::string CImportREGFile::EscapeLuaString(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\'': out += "\\'"; break;
        case '\t': out += "\\t"; break;
        case 7: out += "\\a"; break;
        case 8: out += "\\b"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        default:
            if (c < 32 || c == 127)
                out += DecimalEscape(c);
            else
                out += char(c);
        }
    }
    return out;
}

void CBufferedScriptTextSink::Flush() {
    if (m_text.empty())
        return;
    std::string text;
    text.swap(m_text);
    m_target.InsertTextAtCaret(text);
}
