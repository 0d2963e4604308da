#include "common/TextFormatting.h"

#include "common/QNStringSearchReplace.h"
#include "platform/TextCase.h"

#include <cinttypes>
#include <cstdio>

namespace {

// Inserts "," between groups of three digits, counted from the right; a leading minus sign
// is kept out of the grouping so that it never gets a separator of its own.
std::string GroupDigits(std::string digits) {
    std::string sign;
    if (!digits.empty() && digits[0] == '-') {
        sign = "-";
        digits.erase(0, 1);
    }
    std::string grouped;
    while (digits.size() >= 3) {
        grouped = "," + digits.substr(digits.size() - 3) + grouped;
        digits.resize(digits.size() - 3);
    }
    grouped = digits + grouped;
    if (!grouped.empty() && grouped[0] == ',')
        grouped.erase(0, 1);
    return sign + grouped;
}

std::string Replaced(const std::string& text, const std::string& find, const std::string& replace) {
    return CQNStringSearchReplace().ReplaceAll(text, find, replace, true);
}

} // namespace

std::string FormatNumberWithGroups(uint32_t value) {
    return GroupDigits(std::to_string(value));
}

std::string FormatNumberWithGroups(uint64_t value) {
    return GroupDigits(std::to_string(value));
}

std::string FormatNumberWithGroups(double value) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.0f", value);
    return GroupDigits(buffer);
}

std::string FormatNumberWithGroups(long double value) {
    // A long double can have thousands of digits; ask for the length first.
    const int length = std::snprintf(nullptr, 0, "%.0Lf", value);
    std::string buffer(size_t(length > 0 ? length : 0) + 1, '\0');
    std::snprintf(buffer.data(), buffer.size(), "%.0Lf", value);
    buffer.resize(buffer.size() - 1);
    return GroupDigits(buffer);
}

std::string FormatFileSize(uint64_t bytes) {
    constexpr uint64_t kKilo = 1024;
    constexpr uint64_t kMega = 1024 * 1024;
    char buffer[64];
    if (bytes < kKilo)
        return "1 K";
    if (bytes < kMega) {
        std::snprintf(buffer, sizeof buffer, "%" PRIu64 " K", bytes / kKilo);
        return buffer;
    }
    const uint64_t whole = bytes / kMega;
    const uint64_t tenth = (bytes % kMega) * 10 / kMega;
    if (bytes < 99 * kMega)
        std::snprintf(buffer, sizeof buffer, "%" PRIu64 ".%" PRIu64 " MB", whole, tenth);
    else
        std::snprintf(buffer, sizeof buffer, "%" PRIu64 " MB", whole);
    return buffer;
}

std::string TrimWhiteSpace(const std::string& text) {
    constexpr const char* kWhiteSpace = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
}

std::string TruncateWithEllipsis(const std::string& text, int maximum) {
    if (maximum >= 0 && text.size() <= size_t(maximum))
        return text;
    return text.substr(0, size_t(maximum > 3 ? maximum - 3 : 0)) + "...";
}

bool ReplaceFirst(std::string& text, const std::string& search, const std::string& replacement) {
    const size_t found = text.find(search);
    if (found == std::string::npos)
        return false;
    text.replace(found, search.size(), replacement);
    return true;
}

// Replacing every occurrence at once gives the same text as replacing the first one again
// and again (no replacement contains a backslash or a line break that could form a new
// occurrence), in linear time.
void AppendEscapedControlCharacters(std::string& out, std::string_view text) {
    // Runs of plain characters are copied whole; only a control character is written apart.
    size_t plain = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != 0x7F)
            continue;
        out.append(text.substr(plain, i - plain));
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += "\\n";
            ++i;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else {
            // Any other control character (an escape sequence's ESC, a bell) as its code, so
            // that the text never acts on a terminal that shows it.
            static const char kHex[] = "0123456789ABCDEF";
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
        plain = i + 1;
    }
    out.append(text.substr(std::min(plain, text.size())));
}

std::string EscapeControlCharacters(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    AppendEscapedControlCharacters(out, text);
    return out;
}

void ConvertEscapes(std::string& text, bool escape) {
    if (escape)
        text = EscapeControlCharacters(text);
    else
        text = Replaced(Replaced(Replaced(text, "\\r\\n", "\r\n"), "\\n", "\r\n"), "\\t", "\t");
}

std::string LineBreaksToSpaces(const std::string& text) {
    return Replaced(Replaced(text, "\r\n", " "), "\n", " ");
}

std::string SpacesToUnderscores(const std::string& text) {
    return Replaced(text, " ", "_");
}

bool IsDigitText(const std::string& text, bool allowSign) {
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9')
            continue;
        if (i == 0 && allowSign && (c == '+' || c == '-'))
            continue;
        return false;
    }
    return true;
}

bool IsWebAddress(const std::string& text) {
    for (const char* scheme : {"http", "ftp", "mailto"}) {
        if (AsciiStartsWithNoCase(text, scheme))
            return true;
    }
    return false;
}

std::string SeparatorsToQuery(const std::string& text) {
    std::string result(text);
    bool equals = true;
    for (char& c : result) {
        if (c == '\x01') {
            c = equals ? '=' : '&';
            equals = !equals;
        }
    }
    return result;
}

int GetRtfFontNames(const std::string& richText, std::vector<std::string>& names) {
    const size_t table = richText.find("{\\fonttbl");
    if (table == std::string::npos)
        return 0;
    // Names are taken only inside the font table's own group: the colour table and the text
    // that follow it also hold blanks and ";" but no font names.
    size_t end = richText.size();
    int depth = 0;
    for (size_t i = table; i < richText.size(); ++i) {
        const char c = richText[i];
        if (c == '\\') {
            ++i;
        } else if (c == '{') {
            ++depth;
        } else if (c == '}' && --depth == 0) {
            end = i;
            break;
        }
    }
    size_t space = richText.find(' ', table);
    while (space != std::string::npos && space < end) {
        const size_t semicolon = richText.find(';', space);
        if (semicolon == std::string::npos || semicolon >= end)
            break;
        names.push_back(richText.substr(space + 1, semicolon - space - 1));
        space = richText.find(' ', semicolon);
    }
    return 0;
}

std::string XorText(const std::string& text, uint8_t key) {
    std::string result(text);
    for (char& c : result)
        c = char(static_cast<uint8_t>(c) ^ key);
    return result;
}

bool IsListedCode(int code) {
    static constexpr int kRanges[][2] = {{2, 14}, {17, 22}, {28, 38}, {42, 46}, {50, 63},
                                         {70, 80}, {100, 105}, {200, 201}};
    for (const auto& range : kRanges)
        if (code >= range[0] && code <= range[1])
            return true;
    return false;
}

std::string EscapeHtml(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}
