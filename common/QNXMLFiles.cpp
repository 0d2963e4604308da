// Loading and saving the XML document: byte-order marks, UTF-8 and UTF-16LE conversions to and
// from the 8-bit text, the declared encoding, and Base64 for element texts.
#include "common/QNXMLDocument.h"
#include "platform/AtomicWrite.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

std::string SystemMessage(int err) {
    std::string msg = std::strerror(err);
    size_t cut = msg.find_first_of("\r\n");
    return cut == std::string::npos ? msg : msg.substr(0, cut);
}

std::string Printf(const char* format, const char* prefix, long a, long b = 0) {
    char buf[160];
    std::snprintf(buf, sizeof buf, format, prefix, a, b);
    return buf;
}

bool ConvertsFromUTF8(std::string_view text) {
    std::string enc = GetDeclaredXMLEncoding(text);
    if (enc.empty())
        return true;
    if (enc.size() < 5)
        return false;
    static const char kUtf8[] = "utf-8";
    for (int i = 0; i < 5; ++i) {
        char c = enc[i];
        if (c >= 'A' && c <= 'Z')
            c = char(c + 32);
        if (c != kUtf8[i])
            return false;
    }
    return true;
}

// Number of bytes of 0x80 and above, eight at a time.
size_t CountHighBytes(std::string_view text) {
    size_t n = 0, i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        uint64_t w;
        std::memcpy(&w, text.data() + i, 8);
        if (w & 0x8080808080808080ull)
            n += size_t(__builtin_popcountll(w & 0x8080808080808080ull));
    }
    for (; i < text.size(); ++i)
        n += uint8_t(text[i]) >> 7;
    return n;
}

const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

} // namespace

bool ReadXMLTextFile(const std::string& path, std::string& text, std::string& message,
                     uint32_t& docFlags) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        message = SystemMessage(errno);
        return false;
    }
    std::string bytes;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        bytes.append(buf, n);
    const bool readError = std::ferror(f) != 0;
    const int err = errno;
    std::fclose(f);
    if (readError) {
        message = SystemMessage(err);
        return false;
    }

    uint32_t flags = docFlags;
    if (bytes.size() >= 2 && uint8_t(bytes[0]) == 0xFF && uint8_t(bytes[1]) == 0xFE) {
        flags = (flags | CQNXMLDocument::MDF_UTF16LEFILE) & ~CQNXMLDocument::MDF_UTF8PREAMBLE;
        const size_t units = (bytes.size() - 2) / 2;
        std::string out;
        out.reserve(units);
        size_t used = 0;
        for (; used < units; ++used) {
            unsigned unit = uint8_t(bytes[2 + 2 * used]) | (uint8_t(bytes[3 + 2 * used]) << 8);
            if (unit == 0)
                break;
            if (unit > 0xFF) {
                // The 8-bit text cannot hold it; a partial load would lose data on saving.
                message =
                    "UTF-16LE file holds a character above U+00FF at unit " + std::to_string(used);
                return false;
            }
            out += char(unit);
        }
        message = Printf("%s%ld wide chars to %ld bytes", "UTF-16LE BOM + ", long(units),
                         long(out.size()));
        text = std::move(out);
        docFlags = flags;
        return true;
    }

    const char* prefix = "";
    size_t skip = 0;
    if (bytes.size() >= 3 && uint8_t(bytes[0]) == 0xEF && uint8_t(bytes[1]) == 0xBB &&
        uint8_t(bytes[2]) == 0xBF) {
        flags = (flags | CQNXMLDocument::MDF_UTF8PREAMBLE) & ~CQNXMLDocument::MDF_UTF16LEFILE;
        prefix = "UTF-8 BOM + ";
        skip = 3;
    } else {
        flags &= ~(CQNXMLDocument::MDF_UTF16LEFILE | CQNXMLDocument::MDF_UTF8PREAMBLE);
    }
    std::string_view body = std::string_view(bytes).substr(skip);
    text = ConvertsFromUTF8(body) ? UTF8ToANSI(body) : std::string(body);
    message = Printf("%s%ld bytes", prefix, long(body.size()));
    docFlags = flags;
    return true;
}

bool WriteXMLTextFile(const std::string& path, const std::string& text, std::string& message,
                      uint32_t& docFlags) {
    std::string out, converted;
    std::string_view bytes; // what goes into the file
    std::string result;
    if (docFlags & CQNXMLDocument::MDF_UTF16LEFILE) {
        out.resize(2 + text.size() * 2);
        out[0] = '\xFF';
        out[1] = '\xFE';
        for (size_t i = 0; i < text.size(); ++i) {
            out[2 + 2 * i] = text[i];
            out[3 + 2 * i] = '\0';
        }
        bytes = out;
        char buf[160];
        std::snprintf(buf, sizeof buf, "%ld bytes to %s%ld wide chars", long(text.size()),
                      "UTF-16LE BOM + ", long(text.size()));
        result = buf;
    } else {
        std::string_view body = text;
        if (!text.empty() && CountHighBytes(text) && ConvertsFromUTF8(text)) {
            converted = ANSIToUTF8(text);
            body = converted;
        }
        const char* prefix = "";
        if (docFlags & CQNXMLDocument::MDF_UTF8PREAMBLE) {
            prefix = "UTF-8 BOM + ";
            out.reserve(3 + body.size());
            out.append("\xEF\xBB\xBF").append(body);
            bytes = out;
        } else {
            bytes = body;
        }
        result = Printf("%s%ld bytes", prefix, long(body.size()));
    }

    // Written beside the target and renamed over it, so that a failed write never leaves a
    // truncated file under the real name.
    if (int err = vrk::WriteFileAtomic(path, bytes)) {
        message = SystemMessage(err);
        return false;
    }
    message = result;
    return true;
}

std::string GetDeclaredXMLEncoding(std::string_view text) {
    size_t lt = text.find('<');
    if (lt == std::string_view::npos || lt + 1 >= text.size() || text[lt + 1] != '?')
        return std::string();
    size_t end = text.find("?>");
    if (end == std::string_view::npos || end < lt)
        return std::string();
    CQNXMLDocument fragment{std::string(text.substr(lt, end + 2 - lt))};
    if (fragment.FindNextNode(0) != CQNXMLDocument::MNT_PROCESSING_INSTRUCTION)
        return std::string();
    return fragment.GetAttribute("encoding");
}

std::string UTF8ToANSI(std::string_view text, int* unconvertible) {
    if (unconvertible)
        *unconvertible = 0;
    if (CountHighBytes(text) == 0)
        return std::string(text);
    std::string out(text.size(), '\0');
    size_t o = 0;
    int bad = 0;
    size_t i = 0;
    while (i < text.size()) {
        unsigned char b = uint8_t(text[i++]);
        if (b < 0x80) {
            out[o++] = char(b);
            continue;
        }
        int follow;
        uint32_t value;
        if (b <= 0xDF) {
            follow = 1;
            value = b & 0x1F;
        } else if (b <= 0xEF) {
            follow = 2;
            value = b & 0x0F;
        } else if (b <= 0xF7) {
            follow = 3;
            value = b & 0x07;
        } else {
            out[o++] = '?';
            ++bad;
            continue;
        }
        bool valid = true;
        for (int k = 0; k < follow; ++k) {
            if (i >= text.size() || !(uint8_t(text[i]) & 0x80)) {
                valid = false; // the byte that ends the sequence is not consumed
                break;
            }
            value = (value << 6) | (uint8_t(text[i++]) & 0x3F);
        }
        if (valid && value <= 0xFF) {
            out[o++] = char(value);
        } else {
            out[o++] = '?';
            ++bad;
        }
    }
    out.resize(o);
    if (unconvertible)
        *unconvertible = bad;
    return out;
}

std::string ANSIToUTF8(std::string_view text) {
    const size_t high = CountHighBytes(text);
    if (high == 0)
        return std::string(text);
    std::string out(text.size() + high, '\0');
    size_t o = 0;
    for (char ch : text) {
        unsigned char c = uint8_t(ch);
        if (c < 0x80) {
            out[o++] = char(c);
        } else {
            out[o++] = char(0xC0 | (c >> 6));
            out[o++] = char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string XMLBase64Encode(const unsigned char* data, size_t length) {
    std::string out = "\r\n";
    out.reserve(2 + length / 3 * 4 + length / 48 * 2 + 8);
    size_t lineChars = 0;
    for (size_t i = 0; i < length; i += 3) {
        const size_t n = length - i < 3 ? length - i : 3;
        uint32_t v = uint32_t(data[i]) << 16;
        if (n > 1)
            v |= uint32_t(data[i + 1]) << 8;
        if (n > 2)
            v |= data[i + 2];
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        out += n > 1 ? kBase64[(v >> 6) & 63] : '=';
        out += n > 2 ? kBase64[v & 63] : '=';
        lineChars += 4;
        if (lineChars == 64) {
            out += "\r\n";
            lineChars = 0;
        } else if (n < 3) {
            out += "\r\n";
        }
    }
    return out;
}

int XMLBase64Decode(std::string_view text, unsigned char* buffer, int bufferSize) {
    if (bufferSize == 0)
        return int(text.size() / 4 * 3 + 3);
    if (text.empty())
        return 0;
    auto value = [](unsigned char c) -> uint32_t {
        if (c >= 'A' && c <= 'Z')
            return c - 'A';
        if (c >= 'a' && c <= 'z')
            return c - 'a' + 26;
        if (c >= '0' && c <= '9')
            return c - '0' + 52;
        if (c == '+')
            return 62;
        if (c == '/')
            return 63;
        return 0; // characters outside the alphabet are not rejected
    };
    int produced = 0;
    uint32_t group = 0;
    int chars = 0, pads = 0;
    auto flush = [&]() -> bool {
        // A group of `chars` characters (padding included) yields chars - 1 bytes at most.
        int bytes = chars - 1 - pads;
        if (bytes <= 0)
            return true;
        group <<= 6 * (4 - chars);
        for (int k = 0; k < bytes; ++k) {
            if (produced >= bufferSize)
                return false;
            buffer[produced++] = uint8_t(group >> (16 - 8 * k));
        }
        return true;
    };
    for (char ch : text) {
        if (ch == '\r' || ch == '\n')
            continue;
        if (ch == '=')
            ++pads;
        group = (group << 6) | (ch == '=' ? 0 : value(uint8_t(ch)));
        if (++chars == 4) {
            if (!flush())
                return 0;
            group = 0;
            chars = pads = 0;
        }
    }
    if (chars > 0 && !flush())
        return 0;
    return produced;
}

bool CQNXMLDocument::LoadFile(const std::string& path) {
    std::string text, message;
    uint32_t flags = m_nDocFlags;
    if (!ReadXMLTextFile(path, text, message, flags)) {
        m_strError = message;
        return false;
    }
    m_strDoc = std::move(text);
    m_nDocFlags = flags;
    m_strError = message;
    return ParseDocument();
}

bool CQNXMLDocument::SaveFile(const std::string& path) {
    std::string message;
    uint32_t flags = m_nDocFlags;
    bool ok = WriteXMLTextFile(path, m_strDoc, message, flags);
    m_strError = message;
    return ok;
}
