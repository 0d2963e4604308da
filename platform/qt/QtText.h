// Text crosses into Qt as the characters of code page 1252, the form the program keeps its text
// in (platform/HostText.h).
#pragma once

#include "platform/HostText.h"

#include <QString>
#include <string>

// Bytes 80-9F are the only ones whose character differs from their number.
inline bool HoldsOnlyLatin1Characters(const std::string& text) {
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 && b <= 0x9F)
            return false;
    }
    return true;
}

inline QString ToQt(const std::string& text) {
    if (HoldsOnlyLatin1Characters(text))
        return QString::fromLatin1(text.data(), qsizetype(text.size()));
    QString out;
    out.reserve(qsizetype(text.size()));
    for (const char c : text)
        out += QChar(char16_t(CharFromText(c)));
    return out;
}

// Qt text as program text. False, with the first character the code page cannot hold (its
// code point; a character above U+FFFF whole), when the text cannot be kept; `out` then holds
// what came before it. Use it wherever a user's words are kept.
inline bool FromQtExact(const QString& text, std::string& out, char32_t* unheld = nullptr) {
    out.clear();
    out.reserve(size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
        const int byte = TextByteForChar(c);
        if (byte < 0) {
            if (unheld != nullptr)
                *unheld = c;
            return false;
        }
        out += char(byte);
    }
    return true;
}

// Qt text as program text, a character the code page cannot hold as "?". Only for text the
// program made itself or that only selects among known names.
inline std::string FromQt(const QString& text) {
    // One byte a character, written in place: a clipboard of many records is tens of megabytes.
    std::string out(size_t(text.size()), '\0');
    char* next = out.data();
    for (const QChar ch : text) {
        const int byte = TextByteForChar(ch.unicode());
        *next++ = byte < 0 ? '?' : char(byte);
    }
    return out;
}
