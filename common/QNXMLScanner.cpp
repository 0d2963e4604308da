// The node scanner of the XML document, and escaping and unescaping of texts. One byte is one
// character; all decisions look at single bytes.
#include "common/QNXMLDocument.h"
#include "platform/HostText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstring>

namespace {

bool IsSpace(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsNameStart(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x7B;
}

bool IsNameEnd(unsigned char c) {
    return IsSpace(c) || c == '/' || c == '>';
}

// Character classes for the hot loops; NUL (the end of the text) is in every stop class.
enum : uint8_t { CC_SPACE = 1, CC_NAME_END = 2, CC_TEXT_END = 4, CC_GT = 8 };

struct CharClasses {
    uint8_t c[256] = {};
    constexpr CharClasses() {
        c[0] = CC_NAME_END | CC_TEXT_END | CC_GT;
        for (unsigned char s : {' ', '\t', '\n', '\r'})
            c[s] = CC_SPACE | CC_NAME_END;
        c[uint8_t('/')] = CC_NAME_END;
        c[uint8_t('>')] = CC_NAME_END | CC_TEXT_END | CC_GT;
        c[uint8_t('<')] = CC_TEXT_END;
    }
};
constexpr CharClasses kClasses;

// The first offset from p whose character is in the stop classes, or the text length.
uint32_t SkipUntil(const XMLTokenReader& r, uint32_t p, uint8_t stop) {
    const unsigned char* d = reinterpret_cast<const unsigned char*>(r.m_text.data());
    const size_t n = r.m_text.size();
    while (p < n && !(kClasses.c[d[p]] & stop))
        ++p;
    return p;
}

// A bit set in the high bit of every byte of w that is zero; the lowest one set marks the
// first zero byte exactly.
constexpr uint64_t ZeroBytes(uint64_t w) {
    return (w - 0x0101010101010101ull) & ~w & 0x8080808080808080ull;
}

// SkipUntil for the end of a name, eight bytes at a time up to the first byte below 0x3F: every
// character that ends a name lies below it.
uint32_t SkipName(const XMLTokenReader& r, uint32_t p) {
    if constexpr (std::endian::native == std::endian::little) {
        const char* d = r.m_text.data();
        const size_t n = r.m_text.size();
        while (p + 8 <= n) {
            uint64_t w;
            std::memcpy(&w, d + p, 8);
            if (const uint64_t low = (w - 0x3F3F3F3F3F3F3F3Full) & ~w & 0x8080808080808080ull) {
                p += uint32_t(std::countr_zero(low) >> 3);
                break;
            }
            p += 8;
        }
    }
    return SkipUntil(r, p, CC_NAME_END);
}

// SkipUntil for the end of a text run ('<', '>' or NUL), eight bytes at a time: most of a
// document's bytes are texts.
uint32_t SkipText(const XMLTokenReader& r, uint32_t p) {
    if constexpr (std::endian::native != std::endian::little)
        return SkipUntil(r, p, CC_TEXT_END);
    const char* d = r.m_text.data();
    const size_t n = r.m_text.size();
    constexpr uint64_t kLess = 0x3C3C3C3C3C3C3C3Cull, kGreater = 0x3E3E3E3E3E3E3E3Eull;
    while (p + 8 <= n) {
        uint64_t w;
        std::memcpy(&w, d + p, 8);
        if (const uint64_t hit = ZeroBytes(w) | ZeroBytes(w ^ kLess) | ZeroBytes(w ^ kGreater))
            return p + uint32_t(std::countr_zero(hit) >> 3);
        p += 8;
    }
    return SkipUntil(r, p, CC_TEXT_END);
}

std::string Format(const char* format, const char* what, uint32_t offset) {
    char buf[128];
    std::snprintf(buf, sizeof buf, format, what, unsigned(offset));
    return buf;
}

// Node kinds while scanning markup.
enum class Kind {
    StartTag,
    EndTag,
    ProcessingInstruction,
    Comment,
    CData,
    Doctype,
    Declaration,
    Bad
};

const char* UnterminatedWhat(Kind kind) {
    switch (kind) {
    case Kind::StartTag:
        return "Element tag";
    case Kind::EndTag:
        return "Element end tag";
    case Kind::ProcessingInstruction:
        return "Processing instruction";
    case Kind::Comment:
        return "Comment";
    case Kind::CData:
        return "CDATA Section";
    case Kind::Doctype:
    case Kind::Declaration:
        return "Doctype";
    case Kind::Bad:
        break;
    }
    return "tag";
}

// True when the characters before offset p (a '>') complete the sequence.
bool EndsWith(const XMLTokenReader& r, uint32_t p, const char* seq, uint32_t seqLen) {
    if (p + 1 < seqLen || p < 2)
        return false;
    for (uint32_t i = 0; i + 1 < seqLen; ++i)
        if (r.At(p - (seqLen - 1) + i) != uint8_t(seq[i]))
            return false;
    return true;
}

// Scans a markup declaration ("<!ELEMENT" and the like) from p to its '>' outside quotes;
// returns the offset of that '>' or the text length when the text ends first.
uint32_t ScanDeclaration(const XMLTokenReader& r, uint32_t p) {
    bool inSingle = false, inDouble = false;
    for (;; ++p) {
        unsigned char c = r.At(p);
        if (c == 0)
            return p;
        if (c == '\'' && !inDouble)
            inSingle = !inSingle;
        else if (c == '"' && !inSingle)
            inDouble = !inDouble;
        else if (c == '>' && !inSingle && !inDouble)
            return p;
    }
}

// Scans from p to the '>' that completes seq; returns its offset or the end of the text.
uint32_t ScanTo(const XMLTokenReader& r, uint32_t p, const char* seq, uint32_t seqLen) {
    for (;; ++p) {
        unsigned char c = r.At(p);
        if (c == 0)
            return p;
        if (c == '>' && EndsWith(r, p, seq, seqLen))
            return p;
    }
}

// A document type declaration from p (after "<!D"); returns the offset of its closing '>' or
// the end of the text.
uint32_t ScanDoctype(const XMLTokenReader& r, uint32_t p) {
    for (;; ++p) {
        unsigned char c = r.At(p);
        if (c == 0)
            return p;
        if (c == '>')
            return p;
        if (c != '<')
            continue;
        unsigned char c1 = r.At(p + 1);
        unsigned char c2 = r.At(p + 2);
        uint32_t end;
        if (c1 == '!' && c2 == '-' && r.At(p + 3) == '-')
            end = ScanTo(r, p + 4, "-->", 3);
        else if (c1 == '!' && (c2 == 'E' || c2 == 'A' || c2 == 'N'))
            end = ScanDeclaration(r, p + 2);
        else if (c1 == '?')
            end = ScanTo(r, p + 2, "?>", 2);
        else if (IsNameStart(c1))
            end = ScanDeclaration(r, p + 1);
        else
            continue;
        if (r.At(end) == 0)
            return end;
        p = end;
    }
}

// A start tag from p (the first name character); fills the name and the empty-element flag and
// returns the offset of the closing '>' or the end of the text. A closing "/>" marks an empty
// element unless its '/' ends an unquoted attribute value (as in <a b=1/>).
uint32_t ScanStartTag(const XMLTokenReader& r, uint32_t p, uint32_t& nameEnd, bool& empty) {
    p = SkipName(r, p);
    nameEnd = p;
    bool valuePending = false;
    uint32_t unquotedEnd = 0; // one past the last unquoted value
    for (;; ++p) {
        unsigned char c = r.At(p);
        if (c == 0)
            return p;
        if (valuePending && c != '>') {
            if (IsSpace(c))
                continue;
            valuePending = false;
            if (c == '"' || c == '\'') {
                unsigned char quote = c;
                for (++p; r.At(p) && r.At(p) != quote; ++p) {
                }
                if (r.At(p) == 0)
                    return p;
                continue;
            }
            while (r.At(p + 1) && !IsSpace(r.At(p + 1)) && r.At(p + 1) != '>')
                ++p;
            unquotedEnd = p + 1;
            continue;
        }
        valuePending = false;
        if (c == '=' && r.At(p - 1) != '=') {
            valuePending = true;
        } else if (c == '>') {
            empty = r.At(p - 1) == '/' && unquotedEnd != p;
            return p;
        }
    }
}

constexpr std::array<bool, 256> kEscaped = [] {
    std::array<bool, 256> t{};
    for (unsigned char c : {'<', '>', '&', '\'', '"'})
        t[c] = true;
    return t;
}();

size_t NextEscaped(std::string_view text, size_t from) {
    while (from < text.size() && !kEscaped[uint8_t(text[from])])
        ++from;
    return from;
}

// The length of a well-formed reference ("&name;" or "&#...;") at the start of text, or 0.
size_t ReferenceLength(std::string_view text) {
    auto startOk = [](unsigned char b) {
        return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == '#' || b == ':' ||
               b == '_' || b >= 0x80;
    };
    auto bodyOk = [](unsigned char b) {
        return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
               b == '-' || b == '.' || b == ':' || b == '_' || b >= 0x80;
    };
    size_t j = 1;
    if (j >= text.size() || !startOk(uint8_t(text[j])))
        return 0;
    for (++j; j < text.size() && bodyOk(uint8_t(text[j])); ++j) {
    }
    return j < text.size() && text[j] == ';' ? j + 1 : 0;
}

// Moves the reader past the text and whitespace nodes at its next position, as scanning them
// one by one would.
void SkipTextNodes(XMLTokenReader& r) {
    // Text and whitespace nodes end only where markup begins or the text ends ('<' or NUL);
    // a '>' between them splits nodes but starts none.
    const char* d = r.m_text.data();
    const size_t n = r.m_text.size();
    uint32_t p = r.m_nNext;
    if (p >= n || d[p] == '<')
        return;
    if constexpr (std::endian::native == std::endian::little) {
        constexpr uint64_t kLess = 0x3C3C3C3C3C3C3C3Cull;
        while (p + 8 <= n) {
            uint64_t w;
            std::memcpy(&w, d + p, 8);
            if (const uint64_t hit = ZeroBytes(w) | ZeroBytes(w ^ kLess)) {
                r.m_nNext = p + uint32_t(std::countr_zero(hit) >> 3);
                return;
            }
            p += 8;
        }
    }
    while (p < n && d[p] != '<' && d[p] != 0)
        ++p;
    r.m_nNext = p;
}

} // namespace

int ParseNextXMLNode(XMLTokenReader& r, XMLTagStackEntry& e) {
    const uint32_t s = r.m_nNext;
    e.nStart = s;
    e.nNodeFlags = 0;
    e.strMessage.clear();
    unsigned char c = r.At(s);
    if (c == 0) {
        e.nNodeType = 0;
        e.nLength = 0;
        return XML_SCAN_END_OF_TEXT;
    }

    uint32_t last; // offset of the node's last character
    int type;
    if (c != '<') {
        // Whitespace, turning into text at the first other character; ends before a '<' or
        // just after a '>'.
        uint32_t p = s;
        const unsigned char* d = reinterpret_cast<const unsigned char*>(r.m_text.data());
        const size_t n = r.m_text.size();
        while (p < n && (kClasses.c[d[p]] & CC_SPACE))
            ++p;
        type = CQNXMLDocument::MNT_WHITESPACE;
        if (p < n && !(kClasses.c[d[p]] & CC_TEXT_END)) {
            type = CQNXMLDocument::MNT_TEXT;
            p = SkipText(r, p);
        }
        if (r.At(p) == '>') {
            type = CQNXMLDocument::MNT_TEXT;
            last = p;
        } else {
            last = p - 1;
        }
        e.nNodeType = type;
        e.nLength = last - s + 1;
        r.m_nNext = last + 1;
        return type;
    }

    Kind kind;
    uint32_t end; // offset of the closing character, or the text end when unterminated
    const char* badWhat = nullptr;
    unsigned char c1 = r.At(s + 1);
    if (c1 == '/') {
        kind = Kind::EndTag;
        uint32_t p = s + 2;
        r.m_nNameStart = p;
        p = SkipName(r, p);
        r.m_nNameEnd = int64_t(p) - 1;
        end = SkipUntil(r, p, CC_GT);
    } else if (c1 == '?') {
        kind = Kind::ProcessingInstruction;
        uint32_t p = s + 2;
        r.m_nNameStart = p;
        while (r.At(p) && !IsNameEnd(r.At(p)) && r.At(p) != '?')
            ++p;
        r.m_nNameEnd = int64_t(p) - 1;
        end = ScanTo(r, s + 2, "?>", 2);
    } else if (c1 == '!') {
        unsigned char c2 = r.At(s + 2);
        if (c2 == '-') {
            if (r.At(s + 3) == '-') {
                kind = Kind::Comment;
                end = ScanTo(r, s + 4, "-->", 3);
            } else {
                kind = Kind::Bad;
                badWhat = "comment tag";
                end = s + 3;
            }
        } else if (c2 == '[') {
            if (r.At(s + 3) == 'C') {
                kind = Kind::CData;
                end = ScanTo(r, s + 3, "]]>", 3);
            } else {
                kind = Kind::Bad;
                badWhat = "tag";
                end = s + 3;
            }
        } else if (c2 == 'D') {
            kind = Kind::Doctype;
            end = ScanDoctype(r, s + 3);
        } else if (c2 == 'E' || c2 == 'A' || c2 == 'N') {
            kind = Kind::Declaration;
            end = ScanDeclaration(r, s + 2);
        } else {
            kind = Kind::Bad;
            badWhat = "! tag";
            end = s + 2;
        }
    } else if (IsNameStart(c1)) {
        kind = Kind::StartTag;
        uint32_t nameEnd = 0;
        bool empty = false;
        end = ScanStartTag(r, s + 1, nameEnd, empty);
        r.m_nNameStart = s + 1;
        r.m_nNameEnd = int64_t(nameEnd) - 1;
        if (empty)
            e.nNodeFlags |= XMLTagStackEntry::FLAG_EMPTY_ELEMENT;
    } else {
        kind = Kind::Bad;
        badWhat = "tag name character";
        end = s + 1;
    }

    if (kind == Kind::Bad) {
        // Ill-formed markup runs to the next '>' or stops before the next '<'.
        uint32_t p = end;
        while (r.At(p) && r.At(p) != '>' && !(r.At(p) == '<' && p > s))
            ++p;
        e.strMessage = Format("Incorrect %s at offset %d", badWhat, s);
        if (r.At(p) == '<') {
            end = p - 1;
            e.nNodeType = XML_SCAN_ILL_FORMED;
            e.nLength = end - s + 1;
            r.m_nNext = end + 1;
            return XML_SCAN_ILL_FORMED;
        }
        end = p;
    }

    if (r.At(end) == 0) {
        // The text ended inside the node.
        e.strMessage = Format("%s at offset %d unterminated", UnterminatedWhat(kind), s);
        e.nNodeFlags = 0;
        e.nNodeType = XML_SCAN_ILL_FORMED;
        e.nLength = end - s;
        r.m_nNext = end;
        return XML_SCAN_ILL_FORMED;
    }

    switch (kind) {
    case Kind::StartTag:
        type = CQNXMLDocument::MNT_ELEMENT;
        break;
    case Kind::EndTag:
        type = XML_SCAN_END_TAG;
        break;
    case Kind::ProcessingInstruction:
        type = CQNXMLDocument::MNT_PROCESSING_INSTRUCTION;
        break;
    case Kind::Comment:
        type = CQNXMLDocument::MNT_COMMENT;
        break;
    case Kind::CData:
        type = CQNXMLDocument::MNT_CDATA_SECTION;
        break;
    case Kind::Doctype:
    case Kind::Declaration:
        type = CQNXMLDocument::MNT_DOCUMENT_TYPE;
        break;
    default:
        type = XML_SCAN_ILL_FORMED;
        break;
    }
    e.nNodeType = type;
    e.nLength = end - s + 1;
    r.m_nNext = end + 1;
    return type;
}

void AppendEscapedXMLText(std::string& out, std::string_view text, uint32_t flags) {
    const bool quotes = (flags & CQNXMLDocument::MNF_ESCAPEQUOTES) != 0;
    const bool refs = (flags & CQNXMLDocument::MNF_WITHREFS) != 0;
    for (size_t i = 0; i < text.size();) {
        const size_t special = NextEscaped(text, i);
        out.append(text.substr(i, special - i));
        if (special == text.size())
            break;
        i = special + 1;
        switch (text[special]) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            // With references allowed, a well-formed one is kept as it stands.
            if (const size_t length = refs ? ReferenceLength(text.substr(special)) : 0) {
                out.append(text.substr(special, length));
                i = special + length;
            } else {
                out += "&amp;";
            }
            break;
        case '\'':
            out += quotes ? "&apos;" : "'";
            break;
        default:
            out += quotes ? "&quot;" : "\"";
            break;
        }
    }
}

std::string EscapeXMLText(std::string_view text, uint32_t flags) {
    if (NextEscaped(text, 0) == text.size())
        return std::string(text);
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    AppendEscapedXMLText(out, text, flags);
    return out;
}

size_t CharacterReferenceAt(std::string_view text, size_t at, char32_t& character) {
    // "&#" decimal or "&#x" hexadecimal, at most 7 characters before the ';'.
    if (at + 2 >= text.size() || text[at] != '&' || text[at + 1] != '#')
        return 0;
    size_t j = at + 2;
    const bool hex = text[j] == 'x';
    if (hex)
        ++j;
    const size_t digitsStart = j;
    unsigned long code = 0;
    while (j < text.size() && j - at <= 8) {
        const unsigned char d = uint8_t(text[j]);
        int v;
        if (d >= '0' && d <= '9')
            v = d - '0';
        else if (hex && d >= 'a' && d <= 'f')
            v = d - 'a' + 10;
        else if (hex && d >= 'A' && d <= 'F')
            v = d - 'A' + 10;
        else
            break;
        code = code * (hex ? 16 : 10) + unsigned(v);
        ++j;
    }
    if (j == digitsStart || j >= text.size() || text[j] != ';' || j - at - 1 > 7 || code < 1 || code > 0x10FFFF)
        return 0;
    character = char32_t(code);
    return j + 1 - at;
}

namespace {

// The byte of program text a reference's code stands for, or -1 when it has none: codes 1 to
// 255 are the byte of that value, as files written for this program's 8-bit text hold them
// ("&#128;" is "€"); a higher code is its character in code page 1252 ("&#8364;" is 80 too).
int ReferenceByte(char32_t code) { return code <= 0xFF ? int(code) : TextByteForChar(code); }

} // namespace

size_t FindUnheldReference(std::string_view text, size_t& length, char32_t& character) {
    constexpr size_t npos = std::string_view::npos;
    size_t markup = text.find("<!"); // the next comment, CDATA section or declaration
    size_t at = text.find("&#");
    while (at != npos) {
        if (markup < at) {
            const bool comment = text.compare(markup, 4, "<!--") == 0;
            const bool cdata = !comment && text.compare(markup, 9, "<![CDATA[") == 0;
            const size_t end = comment ? text.find("-->", markup + 4) : cdata ? text.find("]]>", markup + 9) : markup + 2;
            if (end == npos)
                return npos;
            markup = text.find("<!", end);
            // A reference inside a comment or CDATA section is plain text.
            if (end > at)
                at = text.find("&#", end);
            continue;
        }
        length = CharacterReferenceAt(text, at, character);
        if (length != 0 && ReferenceByte(character) < 0)
            return at;
        at = text.find("&#", at + 1);
    }
    return npos;
}

std::string UnescapeXMLText(std::string_view text) {
    static const struct {
        const char* entity;
        size_t length;
        char c;
    } kEntities[] = {{"&lt;", 4, '<'},
                     {"&amp;", 5, '&'},
                     {"&gt;", 4, '>'},
                     {"&apos;", 6, '\''},
                     {"&quot;", 6, '"'}};
    size_t i = text.find('&');
    if (i == std::string_view::npos)
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    out.append(text.substr(0, i));
    while (i < text.size()) {
        if (text[i] != '&') {
            const size_t amp = std::min(text.find('&', i), text.size());
            out.append(text.substr(i, amp - i));
            i = amp;
            continue;
        }
        bool done = false;
        for (const auto& ent : kEntities) {
            if (text.compare(i, ent.length, ent.entity) == 0) {
                out += ent.c;
                i += ent.length;
                done = true;
                break;
            }
        }
        if (done)
            continue;
        char32_t character = 0;
        const size_t length = CharacterReferenceAt(text, i, character);
        if (length != 0) {
            // A reference is its byte where it has one; one without stays as written (a
            // project file that holds one is refused when it is read).
            const int byte = ReferenceByte(character);
            if (byte >= 0) {
                out += char(byte);
                i += length;
                continue;
            }
        }
        out += '&';
        ++i;
    }
    return out;
}

int ParseNextXMLMarkup(XMLTokenReader& r, XMLTagStackEntry& e) {
    SkipTextNodes(r);
    return ParseNextXMLNode(r, e);
}
