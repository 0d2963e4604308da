#include "screens/HtmlPageText.h"

#include "platform/HostText.h"
#include "platform/NamedCharset.h"
#include "platform/TextCase.h"
#include "platform/TextFileForm.h"
#include "screens/WebEncodingLabels.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace {

// How much of a page a browser looks at for a declaration before it reads the page.
constexpr size_t kPrescanBytes = 1024;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::u32string Cp1252Characters(std::string_view bytes) {
    std::u32string characters;
    characters.reserve(bytes.size());
    for (const char b : bytes)
        characters += CharFromText(b);
    return characters;
}

// The page decoded by the encoding a declaration names; nothing for a name that is no web label,
// which a browser passes over. A page's declaration of a UTF-16 name was read in single bytes,
// so the page is UTF-8, and its "x-user-defined" means code page 1252, as in a browser.
std::optional<std::u32string> DecodeDeclared(const std::string& declared, std::string_view bytes, bool page) {
    std::u32string characters;
    const CWebEncoding* encoding = WebEncodingOfLabel(declared);
    if (!encoding)
        return std::nullopt;
    switch (encoding->decoder) {
    case EWebDecoder::CodePage1252: return Cp1252Characters(bytes);
    case EWebDecoder::Utf16: DecodeNamedCharset("UTF-8", bytes, characters); return characters;
    case EWebDecoder::UserDefined:
        if (page)
            return Cp1252Characters(bytes);
        characters.reserve(bytes.size());
        for (const char b : bytes)
            characters += char32_t(static_cast<unsigned char>(b) < 0x80 ? b : 0xF700 + static_cast<unsigned char>(b));
        return characters;
    case EWebDecoder::Replacement:
        if (!bytes.empty())
            characters.push_back(U'\uFFFD');
        return characters;
    case EWebDecoder::Converter:
        if (!DecodeNamedCharset(encoding->converter, bytes, characters))
            return std::nullopt;
        return characters;
    }
    return std::nullopt;
}

// The file's characters where its mark or its NUL bytes show a Unicode form, which comes before
// anything the text declares; nothing for 8-bit text.
std::optional<std::u32string> DecodeByForm(std::string_view bytes) {
    const ETextFileForm form = TextFileFormOf(bytes);
    if (form == ETextFileForm::CodePage1252 || form == ETextFileForm::Utf8)
        return std::nullopt;
    return TextFileCharacters(bytes);
}

// Reads the attributes of a tag the way a browser's prescan does.
class CTagReader {
public:
    CTagReader(std::string_view text, size_t& at) : m_text(text), m_at(at) {}

    // The next attribute's lower-case name and its value; false at the tag's end.
    bool Next(std::string& name, std::string& value) {
        name.clear();
        value.clear();
        while (m_at < m_text.size() && (IsSpace(m_text[m_at]) || m_text[m_at] == '/'))
            ++m_at;
        if (m_at >= m_text.size() || m_text[m_at] == '>')
            return false;
        for (; m_at < m_text.size(); ++m_at) {
            const char c = m_text[m_at];
            if ((c == '=' && !name.empty()) || IsSpace(c) || c == '/' || c == '>')
                break;
            name += c;
        }
        name = AsciiLowerCase(name);
        SkipSpaces();
        if (m_at >= m_text.size() || m_text[m_at] != '=')
            return true;
        ++m_at;
        SkipSpaces();
        if (m_at < m_text.size() && (m_text[m_at] == '"' || m_text[m_at] == '\'')) {
            const char quote = m_text[m_at++];
            const size_t end = m_text.find(quote, m_at);
            value = m_text.substr(m_at, end == std::string_view::npos ? std::string_view::npos : end - m_at);
            m_at = end == std::string_view::npos ? m_text.size() : end + 1;
            return true;
        }
        for (; m_at < m_text.size() && !IsSpace(m_text[m_at]) && m_text[m_at] != '>'; ++m_at)
            value += m_text[m_at];
        return true;
    }

private:
    void SkipSpaces() {
        while (m_at < m_text.size() && IsSpace(m_text[m_at]))
            ++m_at;
    }

    std::string_view m_text;
    size_t& m_at;
};

// The charset a Content-Type value names ("text/html; charset=utf-8"), or nothing.
std::string CharsetOfContentType(const std::string& content) {
    const std::string lower = AsciiLowerCase(content);
    for (size_t at = lower.find("charset"); at != std::string::npos; at = lower.find("charset", at)) {
        at += 7;
        while (at < lower.size() && IsSpace(lower[at]))
            ++at;
        if (at >= lower.size() || lower[at] != '=')
            continue;
        ++at;
        while (at < lower.size() && IsSpace(lower[at]))
            ++at;
        if (at < lower.size() && (lower[at] == '"' || lower[at] == '\'')) {
            const size_t end = lower.find(lower[at], at + 1);
            return end == std::string::npos ? std::string() : content.substr(at + 1, end - at - 1);
        }
        size_t end = at;
        while (end < lower.size() && !IsSpace(lower[end]) && lower[end] != ';')
            ++end;
        return content.substr(at, end - at);
    }
    return {};
}

// The charset one meta element declares, or nothing: its charset attribute, or the content of
// an http-equiv="Content-Type".
std::string MetaCharset(std::string_view text, size_t& at) {
    CTagReader tag(text, at);
    std::vector<std::string> seen;
    bool gotPragma = false;
    std::optional<bool> needPragma;
    std::string charset, name, value;
    while (tag.Next(name, value)) {
        bool repeated = false;
        for (const std::string& earlier : seen)
            repeated = repeated || earlier == name;
        if (repeated)
            continue;
        seen.push_back(name);
        if (name == "http-equiv") {
            gotPragma = gotPragma || AsciiLowerCase(value) == "content-type";
        } else if (name == "content" && charset.empty()) {
            charset = CharsetOfContentType(value);
            if (!charset.empty())
                needPragma = true;
        } else if (name == "charset") {
            charset = value;
            needPragma = false;
        }
    }
    if (!needPragma || (*needPragma && !gotPragma))
        return {};
    return charset;
}

// Every encoding the start of a page declares, in order.
std::vector<std::string> DeclaredCharsets(std::string_view page) {
    const std::string_view text = page.substr(0, kPrescanBytes);
    std::vector<std::string> declared;
    size_t at = 0;
    while (at < text.size()) {
        if (text.substr(at, 4) == "<!--") {
            const size_t end = text.find("-->", at + 2);
            at = end == std::string_view::npos ? text.size() : end + 3;
        } else if (AsciiStartsWithNoCase(text.substr(at), "<meta") && at + 5 < text.size() &&
                   (IsSpace(text[at + 5]) || text[at + 5] == '/')) {
            at += 5;
            if (std::string charset = MetaCharset(text, at); !charset.empty())
                declared.push_back(std::move(charset));
        } else if (text[at] == '<' && at + 1 < text.size() &&
                   (IsLetter(text[at + 1]) ||
                    (text[at + 1] == '/' && at + 2 < text.size() && IsLetter(text[at + 2])))) {
            while (at < text.size() && !IsSpace(text[at]) && text[at] != '>')
                ++at;
            std::string name, value;
            CTagReader tag(text, at);
            while (tag.Next(name, value)) {
            }
        } else if (text[at] == '<' && at + 1 < text.size() &&
                   (text[at + 1] == '!' || text[at + 1] == '/' || text[at + 1] == '?')) {
            const size_t end = text.find('>', at);
            at = end == std::string_view::npos ? text.size() : end + 1;
        } else {
            ++at;
        }
    }
    return declared;
}

} // namespace

std::u32string HtmlPageCharacters(std::string_view page) {
    if (std::optional<std::u32string> marked = DecodeByForm(page))
        return *marked;
    for (const std::string& declared : DeclaredCharsets(page))
        if (std::optional<std::u32string> characters = DecodeDeclared(declared, page, true))
            return *characters;
    return Cp1252Characters(page);
}

std::u32string StyleSheetCharacters(std::string_view sheet) {
    if (std::optional<std::u32string> marked = DecodeByForm(sheet))
        return *marked;
    // Only the exact form counts: @charset "name"; at the first byte.
    constexpr std::string_view kRule = "@charset \"";
    if (sheet.substr(0, kRule.size()) == kRule)
        if (const size_t end = sheet.find("\";", kRule.size()); end != std::string_view::npos)
            if (std::optional<std::u32string> characters =
                    DecodeDeclared(std::string(sheet.substr(kRule.size(), end - kRule.size())), sheet, false))
                return *characters;
    return Cp1252Characters(sheet);
}

std::string HtmlPageAsText(std::string_view page) {
    std::string text;
    text.reserve(page.size());
    for (const char32_t c : HtmlPageCharacters(page)) {
        const int byte = TextByteForChar(c);
        if (byte >= 0)
            text += char(byte);
        else
            text += "&#" + std::to_string(uint32_t(c)) + ";";
    }
    return text;
}
