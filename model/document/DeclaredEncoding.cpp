#include "model/document/DeclaredEncoding.h"

#include "common/QNXMLDocument.h"
#include "platform/HostEncoding.h"
#include "platform/HostText.h"

#include <cstring>
#include <string_view>

namespace {

// What markup is written with: each must be its ASCII byte for the file to be read at all.
constexpr std::string_view kMarkup = "<>/?!=&#;:\"'-._ \t\r\n"
                                     "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr const char* kCharacters = "UTF-32LE";
constexpr char32_t kNoCharacter = 0xFFFFFFFF;

// Converts all of in from the conversion's initial state, finished, and leaves it there again;
// false when a character does not convert.
bool ConvertAll(CHostConversion& conversion, std::string_view in, std::string& out) {
    out.clear();
    const char* from = in.data();
    size_t left = in.size();
    char buffer[256];
    for (bool finishing = false;;) {
        char* to = buffer;
        size_t room = sizeof buffer;
        finishing = finishing || !left;
        const CHostConversion::EStop stop = finishing ? conversion.Finish(to, room) : conversion.Convert(from, left, to, room);
        out.append(buffer, sizeof buffer - room);
        if (stop == CHostConversion::EStop::Full)
            continue;
        if (stop != CHostConversion::EStop::Done) {
            if (!finishing) {
                to = buffer;
                room = sizeof buffer;
                conversion.Finish(to, room);
            }
            return false;
        }
        if (finishing)
            return true;
    }
}

// The program text before `written`, as far as a message shows it.
std::string Preceding(const std::string& text, size_t written) {
    return text.substr(written > 120 ? written - 120 : 0, written > 120 ? 120 : written);
}

std::string Utf32Of(char32_t character) {
    return std::string(reinterpret_cast<const char*>(&character), sizeof character);
}

std::string Utf32(std::string_view ascii) {
    std::string out;
    for (const char c : ascii)
        out.append({c, '\0', '\0', '\0'});
    return out;
}

} // namespace

bool CDeclaredEncoding::Find(const std::string& name, std::string& refusal) {
    const std::string named = "The file declares the encoding \"" + name + "\", ";
    CHostConversion decoding(kCharacters, name), encoding(name, kCharacters);
    if (!decoding.IsOpen() || !encoding.IsOpen()) {
        refusal = named + "which this machine's converter does not know, so the file is not read.";
        return false;
    }
    // Each character of the text alone, from the initial state and finished (a letter the
    // converter holds back for a combining mark that may follow comes out at the finish).
    std::string run, written;
    for (unsigned b = 0; b < 256; ++b) {
        const std::string character = Utf32Of(CharFromText(char(b)));
        if (ConvertAll(encoding, character, m_toFile[b])) {
            run += character;
            written += m_toFile[b];
        } else {
            m_toFile[b].clear();
        }
    }
    // An encoding that shifts between character sets writes a whole run otherwise than its
    // characters one by one (it shifts once, or announces itself once, as ISO-2022-JP and
    // ISO-2022-KR do), so a text cannot be written a piece at a time.
    std::string whole;
    if (!ConvertAll(encoding, run, whole) || whole != written) {
        refusal = named + "which shifts between character sets, so the file is not read.";
        return false;
    }
    std::string decoded, encoded;
    if (!ConvertAll(decoding, kMarkup, decoded) || decoded != Utf32(kMarkup) ||
        !ConvertAll(encoding, Utf32(kMarkup), encoded) || encoded != kMarkup) {
        refusal = named + "whose bytes do not hold XML's markup as ASCII does, so the file is not read.";
        return false;
    }
    // Every printable ASCII byte is a character of its own, read alone: one that starts a shift
    // (HZ's "~{") is none.
    for (char b = ' '; b < '\x7F'; ++b)
        if (!ConvertAll(decoding, std::string_view(&b, 1), decoded) || decoded.size() != sizeof(char32_t)) {
            refusal = named + "which shifts between character sets, so the file is not read.";
            return false;
        }
    // A byte above 127 that takes markup's byte after it into one character (JOHAB's symbols
    // end in "<", ">" or "=") hides markup that a reader of the bytes sees: the file's elements
    // would not be the ones it means.
    for (unsigned lead = 0x80; lead < 0x100; ++lead)
        for (const char markup : std::string_view("<>&\"'=")) {
            const char pair[] = {char(lead), markup};
            if (ConvertAll(decoding, std::string_view(pair, 2), decoded) && decoded.size() == sizeof(char32_t)) {
                refusal = named + "whose characters can end in the byte of \"" + std::string(1, markup) +
                          "\", which XML's markup is written with, so the file is not read.";
                return false;
            }
        }
    // A character whose bytes read back as another (the yen sign, which Shift_JIS writes as the
    // backslash's byte; a cent sign that code page 932 reads as the full-width one) is written
    // as a reference, so that every save reads back as it was written.
    if (!ConvertAll(decoding, written, decoded) || decoded != run) {
        run.clear();
        written.clear();
        for (unsigned b = 0; b < 256; ++b) {
            if (m_toFile[b].empty())
                continue;
            const std::string character = Utf32Of(CharFromText(char(b)));
            if (!ConvertAll(decoding, m_toFile[b], decoded) || decoded != character) {
                m_toFile[b].clear();
                continue;
            }
            run += character;
            written += m_toFile[b];
        }
        if (!ConvertAll(decoding, written, decoded) || decoded != run) {
            refusal = named + "whose characters this machine's converter does not read back as it writes them, so "
                              "the file is not read.";
            return false;
        }
    }
    // Each byte alone: its byte of program text where it is a character the text holds.
    m_singleByte = true;
    for (unsigned b = 0; b < 256; ++b) {
        const char byte = char(b);
        const char* in = &byte;
        size_t left = 1;
        char32_t characters[2] = {};
        char* out = reinterpret_cast<char*>(characters);
        size_t room = sizeof characters;
        const CHostConversion::EStop stop = decoding.Convert(in, left, out, room);
        // A byte that starts a longer character makes the encoding multi-byte.
        m_singleByte = m_singleByte && stop != CHostConversion::EStop::Incomplete;
        const bool read = stop == CHostConversion::EStop::Done && decoding.Finish(out, room) == CHostConversion::EStop::Done;
        if (stop != CHostConversion::EStop::Done) {
            out = reinterpret_cast<char*>(characters);
            room = sizeof characters;
            decoding.Finish(out, room);
        }
        const char32_t c = characters[0];
        m_fromFile[b] = read && room == sizeof characters - sizeof(char32_t) ? (c < 0x80 && c ? int(c) : TextByteForChar(c))
                                                                             : -1;
        m_itself[b] = m_toFile[b].size() == 1 && m_toFile[b][0] == byte;
    }
    // Mac OS Cyrillic put the euro sign at FF, where the currency sign stood before. Files that
    // writers of today (Mac OS, Python) made mean the euro there, while the host's converter may
    // keep the older table. FF is read as the euro, and neither sign is written as that byte but
    // as a reference, which every reader of the file reads alike.
    if (ConvertAll(decoding, "\x80\xDF\xFF", decoded) &&
        decoded == Utf32Of(U'\u0410') + Utf32Of(U'\u044F') + Utf32Of(U'\u00A4')) {
        const int euro = TextByteForChar(U'\u20AC'), currency = TextByteForChar(U'\u00A4');
        m_fromFile[0xFF] = euro;
        m_toFile[euro].clear();
        m_toFile[currency].clear();
        m_itself[euro] = m_itself[currency] = false;
    }
    m_name = name;
    return true;
}

bool CDeclaredEncoding::Decode(std::string& bytes, uint64_t offset, std::string& message) const {
    return DecodeFrom(bytes, 0, offset, &message);
}

bool CDeclaredEncoding::Decode(std::string& text, size_t from) const { return DecodeFrom(text, from, 0, nullptr); }

bool CDeclaredEncoding::DecodeFrom(std::string& text, size_t from, uint64_t offset, std::string* message) const {
    const size_t size = text.size();
    auto* const bytes = reinterpret_cast<uint8_t*>(text.data());
    // A single-byte encoding through its table, where every byte has a byte of program text
    // (checked first, so that a text that fails is read by the converter, which names its
    // character and composes a letter with the combining mark after it).
    if (m_singleByte) {
        bool mapped = true;
        for (size_t i = from; i < size && mapped; ++i)
            mapped = m_fromFile[bytes[i]] >= 0;
        if (mapped) {
            for (size_t i = from; i < size; ++i)
                bytes[i] = uint8_t(m_fromFile[bytes[i]]);
            return true;
        }
    }
    CHostConversion conversion(kCharacters, m_name);
    if (!conversion.IsOpen())
        return false;
    // Every character takes a byte at least, so the text written never overtakes the bytes read.
    // In a multi-byte encoding a run of ASCII bytes that starts after a character is ASCII's
    // characters (the bytes of a longer character start above 127), each its table's byte; the
    // runs between go through the converter, each with the ASCII byte after a byte above 127,
    // which may belong to it. A single-byte text that its table cannot read goes through the
    // converter whole: a letter there may take the combining mark after it.
    size_t read = from, written = from;
    char32_t characters[4096];
    char mapped[4096];
    while (read < size) {
        while (!m_singleByte && read < size && bytes[read] < 0x80 && m_fromFile[bytes[read]] >= 0)
            bytes[written++] = uint8_t(m_fromFile[bytes[read++]]);
        if (read == size)
            break;
        size_t end = m_singleByte ? size : read + 1;
        while (end < size && (bytes[end] >= 0x80 || bytes[end - 1] >= 0x80 || m_fromFile[bytes[end]] < 0))
            ++end;
        for (bool finished = false; !finished;) {
            const size_t start = read;
            const char* in = text.data() + read;
            size_t left = end - read;
            char* out = reinterpret_cast<char*>(characters);
            size_t room = sizeof characters;
            finished = left == 0;
            CHostConversion::EStop stop = finished ? conversion.Finish(out, room) : conversion.Convert(in, left, out, room);
            read = end - left;
            const size_t count = (sizeof characters - room) / sizeof(char32_t);
            // Mapped apart first: the bytes they came from are read again to name one that fails.
            for (size_t k = 0; k < count; ++k) {
                const char32_t c = characters[k];
                const int byte = c < 0x80 && c ? int(c) : TextByteForChar(c);
                if (byte < 0) {
                    if (message)
                        *message = Refusal(text, Preceding(text, written) + std::string(mapped, k), start, offset - from);
                    return false;
                }
                mapped[k] = char(byte);
            }
            std::memcpy(text.data() + written, mapped, count);
            written += count;
            // A character that goes on past the run (no encoding the converter knows has one
            // that does) is read with the rest of the text.
            if (stop == CHostConversion::EStop::Incomplete && end < size) {
                end = size;
                stop = CHostConversion::EStop::Full;
            }
            if (stop == CHostConversion::EStop::Full)
                finished = false;
            else if (stop != CHostConversion::EStop::Done) {
                if (message)
                    *message = Refusal(text, Preceding(text, written), read, offset - from);
                return false;
            }
        }
    }
    text.resize(written);
    return true;
}

std::string CDeclaredEncoding::Refusal(const std::string& bytes, const std::string& before, size_t at,
                                       uint64_t offset) const {
    // The character that fails is found again one at a time from `at`, where the conversion
    // that failed started; then the run around it, up to the nearest markup, so that a name is
    // shown whole: what is before it is program text already, what follows is read as it will
    // be where it can.
    CHostConversion conversion(kCharacters, m_name);
    // The next character from i: true with it and its first byte's place (kNoCharacter for a
    // byte that is none), i moved past it; false at the end.
    auto next = [&](size_t& i, size_t& place, char32_t& character) {
        for (;;) {
            character = 0;
            const char* in = bytes.data() + i;
            size_t left = bytes.size() - i;
            const bool finishing = left == 0;
            char* out = reinterpret_cast<char*>(&character);
            size_t room = sizeof character;
            const CHostConversion::EStop stop =
                finishing ? conversion.Finish(out, room) : conversion.Convert(in, left, out, room);
            const size_t stoppedAt = bytes.size() - left;
            if (room == 0) {
                place = i;
                i = stoppedAt;
                return true;
            }
            if (stop == CHostConversion::EStop::Done) {
                if (finishing)
                    return false;
                i = stoppedAt; // all read, a character held back: finished next
                continue;
            }
            place = stoppedAt;
            i = stoppedAt + 1;
            character = kNoCharacter;
            return true;
        }
    };
    size_t i = at, place = at;
    char32_t character = kNoCharacter;
    while (next(i, place, character))
        if (character == kNoCharacter || TextByteForChar(character) < 0)
            break;
    size_t start = before.size();
    while (start > 0 && before.size() - start < 120 && !EndsMessageRun(before[start - 1]))
        --start;
    std::string context = before.substr(start);
    auto show = [&](char32_t c, size_t first) {
        if (c == kNoCharacter)
            context += "<" + std::string(1, "0123456789ABCDEF"[uint8_t(bytes[first]) >> 4]) +
                       "0123456789ABCDEF"[uint8_t(bytes[first]) & 15] + ">";
        else if (TextByteForChar(c) < 0)
            context += "<" + CharacterLabel(c) + ">";
        else
            context += char(TextByteForChar(c));
    };
    show(character, place);
    for (size_t k = i, count = 0, first = 0; k < bytes.size() && count < 120 && !EndsMessageRun(bytes[k]); ++count) {
        char32_t c = 0;
        if (!next(k, first, c))
            break;
        show(c, first);
    }
    const uint64_t where = offset + place;
    return character == kNoCharacter ? m_name + " file holds a byte that is no character of that encoding at byte offset " +
                                           std::to_string(where) + ": \"" + context + "\""
                                     : UnholdableCharacterMessage(m_name, character, where, context);
}

std::bitset<256> CDeclaredEncoding::Unheld() const {
    std::bitset<256> unheld;
    for (unsigned b = 0; b < 256; ++b)
        if (m_toFile[b].empty())
            unheld.set(b);
    return unheld;
}

void CDeclaredEncoding::Encode(std::string_view text, std::string& out) const {
    out.reserve(out.size() + text.size());
    for (size_t i = 0; i < text.size();) {
        size_t same = i;
        while (same < text.size() && m_itself[uint8_t(text[same])])
            ++same;
        out.append(text.data() + i, same - i);
        if (same < text.size())
            out += m_toFile[uint8_t(text[same++])];
        i = same;
    }
}
