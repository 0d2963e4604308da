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

// Converts all of in with a fresh conversion; false when a character does not convert.
bool ConvertAll(CHostConversion& conversion, std::string_view in, std::string& out) {
    const char* from = in.data();
    size_t left = in.size();
    char buffer[64];
    for (;;) {
        char* to = buffer;
        size_t room = sizeof buffer;
        const CHostConversion::EStop stop =
            left ? conversion.Convert(from, left, to, room) : conversion.Finish(to, room);
        out.append(buffer, sizeof buffer - room);
        if (stop == CHostConversion::EStop::Full)
            continue;
        if (stop != CHostConversion::EStop::Done)
            return false;
        if (!left && to == buffer)
            return true;
    }
}

// The program text before `written`, as far as a message shows it.
std::string Preceding(const std::string& text, size_t written) {
    return text.substr(written > 120 ? written - 120 : 0, written > 120 ? 120 : written);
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
    std::string decoded, encoded;
    if (!ConvertAll(decoding, kMarkup, decoded) || decoded != Utf32(kMarkup) ||
        !ConvertAll(encoding, Utf32(kMarkup), encoded) || encoded != kMarkup) {
        refusal = named + "whose bytes do not hold XML's markup as ASCII does, so the file is not read.";
        return false;
    }
    // Each character of the text alone, from the initial state: an encoding that has to shift
    // back after it cannot be written a piece at a time.
    for (unsigned b = 0; b < 256; ++b) {
        const char32_t character = CharFromText(char(b));
        const char* from = reinterpret_cast<const char*>(&character);
        size_t left = sizeof character;
        char buffer[32];
        char* to = buffer;
        size_t room = sizeof buffer;
        m_toFile[b].clear();
        if (encoding.Convert(from, left, to, room) != CHostConversion::EStop::Done) {
            encoding.Finish(to, room);
            continue;
        }
        const size_t written = sizeof buffer - room;
        if (encoding.Finish(to, room) != CHostConversion::EStop::Done || sizeof buffer - room != written) {
            refusal = named + "which shifts between character sets, so the file is not read.";
            return false;
        }
        m_toFile[b].assign(buffer, written);
    }
    m_name = name;
    return true;
}

bool CDeclaredEncoding::Decode(std::string& bytes, uint64_t offset, std::string& message) const {
    return DecodeFrom(bytes, 0, offset, &message);
}

bool CDeclaredEncoding::Decode(std::string& text, size_t from) const { return DecodeFrom(text, from, 0, nullptr); }

bool CDeclaredEncoding::DecodeFrom(std::string& text, size_t from, uint64_t offset, std::string* message) const {
    CHostConversion conversion(kCharacters, m_name);
    if (!conversion.IsOpen())
        return false;
    // Every character takes a byte at least, so the text written never overtakes the bytes read.
    size_t read = from, written = from;
    char32_t characters[4096];
    char mapped[4096];
    for (bool finished = false; !finished;) {
        const size_t start = read;
        const char* in = text.data() + read;
        size_t left = text.size() - read;
        char* out = reinterpret_cast<char*>(characters);
        size_t room = sizeof characters;
        finished = left == 0;
        const CHostConversion::EStop stop = finished ? conversion.Finish(out, room) : conversion.Convert(in, left, out, room);
        read = text.size() - left;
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
        if (stop == CHostConversion::EStop::Full)
            finished = false;
        else if (stop != CHostConversion::EStop::Done) {
            if (message)
                *message = Refusal(text, Preceding(text, written), read, offset - from);
            return false;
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
    for (const char c : text)
        out += m_toFile[uint8_t(c)];
}
