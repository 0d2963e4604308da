// Text crosses into Qt byte for byte: the bytes 0-255 of our 8-bit strings are the code
// points U+0000-U+00FF.
#pragma once

#include <QString>
#include <string>

inline QString ToQt(const std::string& text) {
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

inline std::string FromQt(const QString& text) {
    const QByteArray bytes = text.toLatin1();
    return std::string(bytes.constData(), size_t(bytes.size()));
}
