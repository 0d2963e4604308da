#include "model/document/DeclaredEncoding.h"

#include "common/QNXMLDocument.h"
#include "platform/HostText.h"
#include "platform/SingleByteEncoding.h"


namespace {

// What markup is written with: each must be its ASCII byte for the file to be read at all.
constexpr const char* kMarkup = "<>/?!=&#;:\"'-._ \t\r\n"
                                "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

} // namespace

bool CDeclaredEncoding::Find(const std::string& name, std::string& refusal) {
    CSingleByteEncoding encoding;
    const std::string named = "The file declares the encoding \"" + name + "\", ";
    switch (FindSingleByteEncoding(name, encoding)) {
    case EEncodingLookup::Unknown:
        refusal = named + "which this machine's converter does not know, so the file is not read.";
        return false;
    case EEncodingLookup::NotSingleByte:
        refusal = named + "which is not a single-byte encoding and does not fit the file's form, so the file "
                          "is not read.";
        return false;
    case EEncodingLookup::Found:
        break;
    }
    for (const char* c = kMarkup; *c; ++c)
        if (encoding.characters[uint8_t(*c)] != char32_t(uint8_t(*c))) {
            refusal = named + "whose bytes do not hold XML's markup as ASCII does, so the file is not read.";
            return false;
        }
    m_name = name;
    m_characters = encoding.characters;
    m_toFile.fill(-1);
    for (unsigned b = 0; b < 256; ++b) {
        const char32_t character = m_characters[b];
        m_toText[b] = int16_t(character == CSingleByteEncoding::kNoCharacter ? -1 : TextByteForChar(character));
        if (m_toText[b] >= 0 && m_toFile[size_t(m_toText[b])] < 0)
            m_toFile[size_t(m_toText[b])] = int16_t(b);
    }
    return true;
}

bool CDeclaredEncoding::Decode(const char* in, size_t count, char* out) const {
    for (size_t i = 0; i < count; ++i) {
        const int16_t byte = m_toText[uint8_t(in[i])];
        if (byte < 0)
            return false;
        out[i] = char(byte);
    }
    return true;
}

bool CDeclaredEncoding::Decode(std::string& bytes, uint64_t offset, std::string& message) const {
    for (size_t i = 0; i < bytes.size(); ++i) {
        const uint8_t b = uint8_t(bytes[i]);
        if (m_toText[b] >= 0) {
            bytes[i] = char(m_toText[b]);
            continue;
        }
        // The run around it, up to the nearest markup, so that a name is shown whole: what is
        // before it is program text already, what follows is read as it will be where it can.
        size_t start = i, end = i + 1;
        while (start > 0 && i - start < 120 && !EndsMessageRun(bytes[start - 1]))
            --start;
        while (end < bytes.size() && end - i < 120 && !EndsMessageRun(bytes[end]))
            ++end;
        std::string context = bytes.substr(start, i - start);
        for (size_t k = i; k < end; ++k) {
            const uint8_t c = uint8_t(bytes[k]);
            if (m_toText[c] >= 0)
                context += char(m_toText[c]);
            else if (m_characters[c] == CSingleByteEncoding::kNoCharacter)
                context += "<" + std::string(1, "0123456789ABCDEF"[c >> 4]) + "0123456789ABCDEF"[c & 15] + ">";
            else
                context += "<" + CharacterLabel(m_characters[c]) + ">";
        }
        const char32_t character = m_characters[b];
        message = character == CSingleByteEncoding::kNoCharacter
                      ? m_name + " file holds a byte that is no character of that encoding at byte offset " +
                            std::to_string(offset + i) + ": \"" + context + "\""
                      : UnholdableCharacterMessage(m_name, character, offset + i, context);
        return false;
    }
    return true;
}

std::bitset<256> CDeclaredEncoding::Unheld() const {
    std::bitset<256> unheld;
    for (unsigned b = 0; b < 256; ++b)
        if (m_toFile[b] < 0)
            unheld.set(b);
    return unheld;
}

void CDeclaredEncoding::Encode(std::string& text) const {
    for (char& c : text)
        c = char(m_toFile[uint8_t(c)]);
}
