#include "importers/registry/ImportREGFile.h"

#include "common/FileInfo.h"
#include "importers/WorkProgress.h"
#include "platform/TextCase.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>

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

bool CREGImportDelimitedString::LoadFile(const std::string& path) {
    m_lines.clear();
    m_countedBytes = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return false;
    const bool wide = bytes.size() >= 2 && ((uint8_t(bytes[0]) == 0xFF && uint8_t(bytes[1]) == 0xFE) ||
                                            (uint8_t(bytes[0]) == 0xFE && uint8_t(bytes[1]) == 0xFF));
    std::string line;
    bool pending = false;
    auto endLine = [&] {
        TrimRight(line, "\r \t");
        OnFieldParsed(line);
        m_lines.push_back(line);
        line.clear();
        pending = false;
    };
    const size_t step = wide ? 2 : 1;
    for (size_t i = 0; i + step <= bytes.size(); i += step) {
        const char c = bytes[i]; // the low byte of a 16-bit unit
        const bool lineFeed = c == '\n' && (!wide || bytes[i + 1] == 0);
        if (lineFeed) {
            endLine();
            continue;
        }
        line += c;
        pending = true;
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

bool CImportREGFile::Import(const std::string& path) {
    m_strError.clear();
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
    if (!m_lines.LoadFile(path)) {
        m_strError = "Failed to read file: " + path;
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
    for (int i = 1; i < m_lines.GetFieldCount() && result; ++i) {
        if (!GoesOn())
            result = false;
        else if (IsSectionHeader(i))
            result = ImportSections(i);
    }
    m_sink.InsertTextAtCaret("\r\n");
    return result;
}

bool CImportREGFile::IsSectionHeader(int index) const {
    const std::string line = m_lines.GetField(index);
    return !line.empty() && line.front() == '[' && line.back() == ']';
}

bool CImportREGFile::ImportSections(int s) {
    const std::string sectionLine = m_lines.GetField(s);
    std::string section = sectionLine;
    TrimRight(section, "]");
    TrimLeft(section, "[");
    const size_t slash = section.find('\\');
    const std::string written = section.substr(0, slash);
    const std::string keyPath = slash == std::string::npos ? std::string() : section.substr(slash + 1);
    std::string root;
    if (!CanonicalRoot(written, root)) {
        m_strError = "Unknown registry root key \"" + EscapeControls(written) + "\" in the section " +
                     EscapeControls(sectionLine);
        return false;
    }

    std::string pending;
    bool wroteLine = false;
    bool goesOn = true;
    const int count = m_lines.GetFieldCount();
    for (int j = s + 1; j <= count && goesOn; ++j) {
        goesOn = GoesOn();
        if (IsSectionHeader(j))
            break;
        std::string line = m_lines.GetField(j);
        TrimRight(line, "\\");
        TrimLeft(line, " ");
        if (!line.empty() && (line[0] == '"' || line[0] == '@' || line[0] == ';')) {
            if (!pending.empty()) {
                WriteScriptLines(root, keyPath, pending);
                wroteLine = true;
            }
            pending = line;
            Status("Importing: " + std::to_string(int(double(j) / count * 100)) + "%\r\nSection: " + sectionLine +
                   "\r\nLine: " + line);
        } else {
            pending += line;
        }
    }
    if (!pending.empty())
        WriteScriptLines(root, keyPath, pending);
    else if (!wroteLine)
        WriteScriptLines(root, keyPath, std::string());
    return goesOn;
}

void CImportREGFile::WriteScriptLines(const std::string& root, const std::string& keyPath, const std::string& text) {
    const size_t equals = text.find('=');
    if (equals != std::string::npos) {
        std::string name = text.substr(0, equals);
        if (name == "@")
            name.clear();
        TrimLeft(name, "\"");
        TrimRight(name, "\"");
        std::string type, data;
        ParseValue(text.substr(equals + 1), type, data);
        m_sink.InsertTextAtCaret("\r\nRegistry.SetValue(" + root + ",\"" + EscapeLuaString(UpToZero(keyPath)) +
                                 "\",\"" + EscapeLuaString(UpToZero(name)) + "\",\"" +
                                 EscapeLuaString(UpToZero(data)) + "\"," + type + ");");
    } else if (text.empty()) {
        m_sink.InsertTextAtCaret("\r\nRegistry.CreateKey(" + root + ",\"" + EscapeLuaString(UpToZero(keyPath)) +
                                 "\");");
    }
}

void CImportREGFile::ParseValue(const std::string& text, std::string& type, std::string& data) const {
    data.clear();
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
        return;
    }
    if (text.size() >= 4 && StartsWithNoCase(text, "hex")) {
        const size_t colon = text.find(':');
        const std::string bytes = colon == std::string::npos ? text : text.substr(colon + 1);
        const bool expand = text.size() >= 7 && StartsWithNoCase(text, "hex(2):");
        const bool multi = text.size() >= 7 && StartsWithNoCase(text, "hex(7):");
        if (expand || multi) {
            type = expand ? "REG_EXPAND_SZ" : "REG_MULTI_SZ";
            // Version 5 files hold UTF-16 units: the low byte of each pair makes the character.
            size_t index = 0, start = 0;
            while (start <= bytes.size()) {
                size_t end = bytes.find(',', start);
                if (end == std::string::npos)
                    end = bytes.size();
                if (!m_bUnicodeData || index % 2 == 0) {
                    const unsigned value = ParseHexDigits(bytes.substr(start, end - start)) & 0xFF;
                    data += multi && value == 0 ? '|' : char(value);
                }
                ++index;
                start = end + 1;
            }
            return;
        }
        type = "REG_BINARY";
        for (char c : bytes)
            data += c == ',' ? ' ' : AsciiUpper(c);
        return;
    }
    type = "REG_SZ";
    if (!text.empty() && text[0] == '"') {
        // A quoted string: \\ and \" stand for \ and ".
        for (size_t i = 1; i < text.size() && text[i] != '"'; ++i) {
            if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '\\' || text[i + 1] == '"'))
                ++i;
            data += text[i];
        }
        return;
    }
    data = text;
    TrimRight(data, "\"");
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
