// Loading and saving the XML document: byte-order marks, UTF-8 and UTF-16LE conversions to and
// from the 8-bit text, the declared encoding, and Base64 for element texts.
#include "common/QNXMLDocument.h"
#include "common/XMLOpenedFileText.h"
#include "platform/AtomicWrite.h"
#include "platform/FileDescriptor.h"
#include "platform/HostEncoding.h"
#include "platform/HostPath.h"
#include "platform/OpenedFile.h"
#include "platform/TextCase.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <nettle/base64.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::string_view_literals;

namespace {

// Cuts the system's text for `err` at its first CR or LF, so that it can stand inside a one-line
// message.
std::string SystemMessage(int err) {
    std::string msg = std::strerror(err);
    size_t cut = msg.find_first_of("\r\n");
    return cut == std::string::npos ? msg : msg.substr(0, cut);
}

// `format` must take a string and then one or two longs; with a single %ld, `b` is passed but not
// printed. Longer output is cut to 159 characters.
std::string Printf(const char* format, const char* prefix, long a, long b = 0) {
    char buf[160];
    std::snprintf(buf, sizeof buf, format, prefix, a, b);
    return buf;
}

// Text without a declaration yields an empty encoding name, which DeclaresUTF8 counts as UTF-8, so
// undeclared text is converted as well.
bool ConvertsFromUTF8(std::string_view text) { return DeclaresUTF8(GetDeclaredXMLEncoding(text)); }

// Number of bytes of 0x80 and above, eight at a time.
size_t CountHighBytes(std::string_view text) {
    size_t n = 0, i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        uint64_t w;
        std::memcpy(&w, text.data() + i, 8);
        // The mask keeps only the top bit of each byte, so the number of bits left is the number
        // of bytes of 0x80 and above in the word.
        if (w & 0x8080808080808080ull)
            n += size_t(__builtin_popcountll(w & 0x8080808080808080ull));
    }
    for (; i < text.size(); ++i)
        n += uint8_t(text[i]) >> 7;
    return n;
}

// The run around a character at `at` of UTF-8 input whose first `done` bytes of program text
// are already in `text` (converted in place before `at`).
std::string Utf8Context(const std::string& text, size_t done, size_t at) {
    constexpr size_t kMost = 120;
    // The part before the character is taken from the converted text, because conversion has
    // already overwritten the input there. The bytes between `done` and `at` are leftovers and are
    // skipped.
    size_t start = done;
    while (start > 0 && done - start < kMost && !EndsMessageRun(text[start - 1]))
        --start;
    // Starts at the character itself, so the run includes it. This half is still raw UTF-8, which
    // is why only it goes through HostNameForMessage.
    size_t end = at;
    while (end < text.size() && end - at < kMost && !EndsMessageRun(text[end]))
        ++end;
    return text.substr(start, done - start) + HostNameForMessage(std::string_view(text).substr(at, end - at));
}

// UTF-16LE units (after the mark, which is `mark` bytes long) to the 8-bit text, in place; the
// text ends at a unit of 0. A unit that code page 1252 cannot hold fails the whole load with
// its offset in the file.
bool UTF16ToTextInPlace(std::string& bytes, size_t mark, std::string& message) {
    // An odd last byte makes no unit and is dropped: 7 bytes give 3 units.
    const size_t units = bytes.size() / 2;
    auto unitAt = [&](size_t k) {
        return uint32_t(uint8_t(bytes[2 * k])) | uint32_t(uint8_t(bytes[2 * k + 1])) << 8;
    };
    size_t i = 0;
    for (; i < units; ++i) {
        uint32_t unit = unitAt(i);
        if (unit == 0)
            break;
        const int byte = TextByteForChar(unit);
        if (byte < 0) {
            // A surrogate pair is named by the character it makes.
            if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < units) {
                const uint32_t low = unitAt(i + 1);
                // Each half carries ten bits. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
                // 0x1F600.
                if (low >= 0xDC00 && low < 0xE000)
                    unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            }
            // Everything before index i has already become 8-bit text, one byte a unit, so the
            // context is read at i while the offset in the file is still counted as mark + 2 * i.
            size_t start = i;
            while (start > 0 && i - start < 120 && !EndsMessageRun(bytes[start - 1]))
                --start;
            message = UnholdableCharacterMessage("UTF-16LE", unit, mark + 2 * i, bytes.substr(start, i - start));
            return false;
        }
        // Unit i lies at bytes 2i and 2i + 1 and has been read by now, so writing byte i cannot
        // overwrite a unit that is still to come.
        bytes[i] = char(byte);
    }
    bytes.resize(i);
    return true;
}

} // namespace

// Only the characters of code page 1252 can be held (platform/HostText.h): any other character,
// and any sequence that is not UTF-8 (a stray continuation byte, an overlong form, a sequence cut
// short), fails the whole load with its offset in the file.
bool UTF8ToTextInPlace(std::string& text, size_t from, size_t offset, std::string& message) {
    // `offset` is the place in the file of text[from]. For a file with a three-byte mark, the
    // caller passes from = 0 and offset = 3, so an error at text[10] is reported at 13.
    const size_t mark = offset - from; // the file offset of text[0]
    size_t i = from;
    const size_t n = text.size();
    // A leading stretch of pure ASCII is already in its final form and is passed over eight bytes
    // at a time without being written. The first word with a high byte ends this, and the loop
    // below takes over from its start.
    while (i + 8 <= n) {
        uint64_t w;
        std::memcpy(&w, text.data() + i, 8);
        if (w & 0x8080808080808080ull)
            break;
        i += 8;
    }
    // Output index. It never passes i, since each sequence of two to four bytes shrinks to one, so
    // no unread input is overwritten. On failure the text is left partly converted, and the caller
    // must discard it.
    size_t o = i;
    auto fail = [&](const char* what, size_t at) {
        char buf[128];
        std::snprintf(buf, sizeof buf, "%s at byte offset %zu", what, mark + at);
        message = buf;
        return false;
    };
    while (i < n) {
        const unsigned char b = uint8_t(text[i]);
        if (b < 0x80) {
            text[o++] = char(b);
            ++i;
            continue;
        }
        size_t follow;
        // `least` is the smallest value that needs a sequence of this length; anything lower is an
        // overlong form. C0 80 gives 0, below 0x80, and is refused that way although C0 is
        // accepted as a lead byte.
        uint32_t value, least;
        if (b >= 0xC0 && b <= 0xDF) {
            follow = 1;
            value = b & 0x1F;
            least = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            follow = 2;
            value = b & 0x0F;
            least = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            follow = 3;
            value = b & 0x07;
            least = 0x10000;
        } else {
            return fail(b < 0xC0 ? "UTF-8 continuation byte without a lead byte"
                                 : "Byte that never occurs in UTF-8",
                        i);
        }
        for (size_t k = 1; k <= follow; ++k) {
            // A sequence that breaks off is reported at its lead byte, not at the byte where it
            // stopped.
            if (i + k >= n)
                return fail("UTF-8 sequence cut short by the end of the file", i);
            const unsigned char c = uint8_t(text[i + k]);
            if ((c & 0xC0) != 0x80)
                return fail("UTF-8 sequence cut short", i);
            // Each continuation byte adds six bits. E2 82 AC goes 0x2, 0x82, 0x20AC, the euro
            // sign, which code page 1252 holds as the single byte 0x80.
            value = (value << 6) | (c & 0x3F);
        }
        if (value < least)
            return fail("Overlong UTF-8 sequence", i);
        // Refuses values past the end of Unicode, such as F4 90 80 80 for 0x110000, and
        // surrogates, which UTF-8 may not carry.
        if (value > 0x10FFFF || (value >= 0xD800 && value < 0xE000))
            return fail("UTF-8 sequence of no character", i);
        const int byte = TextByteForChar(value);
        if (byte < 0) {
            message = UnholdableCharacterMessage("UTF-8", value, mark + i, Utf8Context(text, o, i));
            return false;
        }
        text[o++] = char(byte);
        i += follow + 1;
    }
    text.resize(o);
    return true;
}

// Copies `error`, replacing each "offset N" or "byte offset N" with what `place` returns for N.
// `inFile` tells the callback which of the two wordings stood there. The replacements themselves
// are not scanned again.
std::string WithFilePlaces(std::string_view error, const std::function<std::string(uint64_t offset, bool inFile)>& place) {
    constexpr std::string_view kPlace = "offset ", kInFile = "byte offset ", kLine = ", line ";
    std::string out;
    size_t from = 0;
    for (size_t at = error.find(kPlace); at != std::string_view::npos; at = error.find(kPlace, from)) {
        size_t digits = at + kPlace.size();
        uint64_t offset = 0;
        while (digits < error.size() && error[digits] >= '0' && error[digits] <= '9')
            offset = offset * 10 + uint64_t(error[digits++] - '0');
        // "offset " is also the tail of "byte offset ", five characters in, so the longer wording
        // is recognised by looking back five. The replacement then starts at "byte", so the word
        // is not left behind.
        const bool inFile = at >= 5 && error.substr(at - 5, kInFile.size()) == kInFile;
        const size_t start = inFile ? at - 5 : at;
        out.append(error.substr(from, start - from));
        // A phrase with no number, or one already followed by ", line ", is copied unchanged, so
        // text built by FilePlaceText passes through intact.
        if (digits == at + kPlace.size() || error.substr(digits, kLine.size()) == kLine)
            out.append(error.substr(start, digits - start)); // no number, or a place named whole already
        else
            out += place(offset, inFile);
        from = digits;
    }
    out.append(error.substr(from));
    return out;
}

// WithFilePlaces recognises a finished place by the ", line " directly after the number, so the
// two wordings must stay in step.
std::string FilePlaceText(uint64_t byteOffset, uint64_t line) {
    return "byte offset " + std::to_string(byteOffset) + ", line " + std::to_string(line);
}

// Tags, quotes and line ends bound the excerpts shown in messages, which keeps an excerpt on one
// line and within one text or attribute value.
bool EndsMessageRun(char c) { return c == '<' || c == '>' || c == '"' || c == '\'' || c == '\n' || c == '\r'; }

// `offset` is counted in bytes of the file, mark included. With an empty `context` the sentence
// ends without the colon and the quoted excerpt.
std::string UnholdableCharacterMessage(const std::string& form, char32_t character, uint64_t offset,
                                       const std::string& context) {
    const std::string sentence = form + " file holds character " + CharacterLabel(character) + " at byte offset " +
                                 std::to_string(offset) + ", which the 8-bit text cannot hold";
    return context.empty() ? sentence : sentence + ": \"" + context + "\"";
}

// `in` must hold 2 * count bytes and `out` must have room for `count`. Unlike the in-place
// conversion for files, a unit of 0 is a failure here and not the end of the text. After a false
// result the contents of `out` are not usable.
bool UTF16LEToText(const char* in, size_t count, char* out) {
    auto one = [&](size_t k) {
        const char32_t unit = char32_t(uint8_t(in[2 * k]) | uint8_t(in[2 * k + 1]) << 8);
        // -1 marks a unit that cannot be held. ASCII is answered here without a call to
        // TextByteForChar.
        const int byte = unit == 0 ? -1 : unit < 0x80 ? int(unit) : TextByteForChar(unit);
        out[k] = char(byte);
        return byte >= 0;
    };
    size_t i = 0;
#if defined(__SSE2__)
    // Sixteen units at a time where they are ASCII, the bulk of a project; others one by one.
    const __m128i high = _mm_set1_epi16(short(0xFF80)), zero = _mm_setzero_si128();
    // Sets a lane to all ones where the unit is 1 to 0x7F: no bit of 0xFF80 is set and the unit is
    // not zero. Zero has to be excluded, or the fast path would accept what `one` refuses.
    auto ascii = [&](__m128i units) {
        return _mm_andnot_si128(_mm_cmpeq_epi16(units, zero), _mm_cmpeq_epi16(_mm_and_si128(units, high), zero));
    };
    for (; i + 16 <= count; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 2 * i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 2 * i + 16));
        if (_mm_movemask_epi8(_mm_and_si128(ascii(a), ascii(b))) == 0xFFFF) {
            // Packing saturates, but every unit is known to be below 0x80 here, so each narrows to
            // exactly its own value.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(a, b));
            continue;
        }
        // One unit outside ASCII sends the whole block of sixteen through `one`; the next block
        // tries the fast path again.
        for (size_t k = i; k < i + 16; ++k)
            if (!one(k))
                return false;
    }
#endif
    for (; i < count; ++i)
        if (!one(i))
            return false;
    return true;
}

// A character reference stands for its character, so one the 8-bit text cannot hold fails the
// whole load as that character written out would.
bool RefusesUnheldReference(std::string_view text, size_t mark, size_t unit, bool utf8, std::string& message) {
    size_t length = 0;
    char32_t character = 0;
    // A true result means the load is refused and `message` is set; false means no such reference
    // was found and `message` is untouched.
    const size_t at = FindUnheldReference(text, length, character);
    if (at == std::string_view::npos)
        return false;
    // UTF-8 input is still unconverted when this runs, while input from UTF-16 is already 8-bit
    // text and can be shown as it is.
    const auto forMessage = [utf8](std::string_view run) {
        return utf8 ? HostNameForMessage(run) : std::string(run);
    };
    // The run grows outwards from both ends of the reference, so the reference's own characters
    // are not tested as delimiters. The limit of 120 ahead is counted from `at` and so includes
    // the reference.
    size_t start = at, end = at + length;
    while (start > 0 && at - start < 120 && !EndsMessageRun(text[start - 1]))
        --start;
    while (end < text.size() && end - at < 120 && !EndsMessageRun(text[end]))
        ++end;
    std::string shown;
    AppendUtf8(shown, character);
    // The excerpt shows the character in place of its reference, while the message quotes the
    // reference as written.
    const std::string context = forMessage(text.substr(start, at - start)) + Utf8ToTextForMessage(shown) +
                                forMessage(text.substr(at + length, end - at - length));
    // `unit` is the number of file bytes behind each byte of `text`. In a UTF-16 file with a
    // two-byte mark, index 10 lies at 2 + 10 * 2 = 22.
    message = "XML file holds character " + CharacterLabel(character) + " (as \"" + std::string(text.substr(at, length)) +
              "\") at byte offset " + std::to_string(mark + at * unit) + ", which the 8-bit text cannot hold: \"" +
              context + "\"";
    return true;
}

// `read` counts 16-bit units for a UTF-16 file and bytes otherwise, in both cases without the
// mark. `textBytes` is used only for UTF-16.
std::string XMLFileReadSummary(uint32_t docFlags, size_t read, size_t textBytes) {
    if (docFlags & CQNXMLDocument::MDF_UTF16LEFILE)
        return Printf("%s%ld wide chars to %ld bytes", "UTF-16LE BOM + ", long(read), long(textBytes));
    return Printf("%s%ld bytes", docFlags & CQNXMLDocument::MDF_UTF8PREAMBLE ? "UTF-8 BOM + " : "", long(read));
}

// `text` and `docFlags` change only when the whole read and conversion succeed; `message` is the
// summary on success and the reason on failure.
bool ReadXMLTextFile(const std::string& path, std::string& text, std::string& message,
                     uint32_t& docFlags) {
    COpenedFile file;
    return file.Open(path, message) && ReadXMLTextOfOpenedFile(file, text, message, docFlags);
}

bool ReadXMLTextOfOpenedFile(const COpenedFile& file, std::string& text, std::string& message, uint32_t& docFlags) {
    // The mark decides where the text starts; the text is then read once, into a buffer of its
    // own size, and converted where it lies.
    char head[4] = {};
    const ssize_t headLength = file.ReadAt(head, sizeof head, 0);
    size_t skip = 0;
    // Works on a copy, so that a load that fails later leaves the caller's flags as they were.
    uint32_t flags = docFlags;
    // A Unicode form this reader does not take would otherwise fail in the parser, for a reason
    // that is not the reason.
    if (const std::string form = UnreadUnicodeForm(std::string_view(head, size_t(std::max<ssize_t>(headLength, 0))));
        !form.empty()) {
        message = "The file is " + form +
                  ", which is not read: save it as UTF-8, or as UTF-16 little-endian with its byte-order mark FF FE";
        return false;
    }
    // UTF-32 little-endian starts with the same two bytes, but the check above has already refused
    // FF FE 00 00, so what remains is UTF-16. The two flags exclude each other; setting one clears
    // the other.
    if (headLength >= 2 && head[0] == '\xFF' && head[1] == '\xFE') {
        skip = 2;
        flags = (flags | CQNXMLDocument::MDF_UTF16LEFILE) & ~CQNXMLDocument::MDF_UTF8PREAMBLE;
    } else if (headLength >= 3 && head[0] == '\xEF' && head[1] == '\xBB' && head[2] == '\xBF') {
        skip = 3;
        flags = (flags | CQNXMLDocument::MDF_UTF8PREAMBLE) & ~CQNXMLDocument::MDF_UTF16LEFILE;
    } else {
        // Without a mark both flags are cleared, so a later save with these flags writes no mark
        // either.
        flags &= ~(CQNXMLDocument::MDF_UTF16LEFILE | CQNXMLDocument::MDF_UTF8PREAMBLE);
    }
    std::string body;
    if (headLength < 0) {
        message = SystemMessage(errno);
        return false;
    }
    if (!file.ReadRest(skip, body, message))
        return false;

    if (flags & CQNXMLDocument::MDF_UTF16LEFILE) {
        const size_t units = body.size() / 2;
        // Conversion comes first here, so that the search for references sees 8-bit text. Each
        // unit has become one byte, so a position times 2 still gives the place in the file.
        if (!UTF16ToTextInPlace(body, skip, message) || RefusesUnheldReference(body, skip, 2, false, message))
            return false;
        message = XMLFileReadSummary(flags, units, body.size());
    } else {
        const size_t length = body.size();
        const bool utf8 = ConvertsFromUTF8(body);
        // The order is the reverse of the UTF-16 case: references are looked for before
        // conversion, because shrinking the sequences would shift positions away from the file's
        // offsets. Text that declares another encoding keeps its bytes unchanged.
        if (RefusesUnheldReference(body, skip, 1, utf8, message) || (utf8 && !UTF8ToTextInPlace(body, 0, skip, message)))
            return false;
        // `length` was taken before conversion, so the summary gives the bytes in the file and not
        // the size of the resulting text.
        message = XMLFileReadSummary(flags, length, length);
    }
    text = std::move(body);
    docFlags = flags;
    return true;
}

bool WriteXMLTextFile(const std::string& path, const std::string& text, std::string& message,
                      uint32_t& docFlags) {
    std::string out, converted;
    // A view into `out`, `converted` or `text`, so both buffers are declared at function level to
    // live until the write is done.
    std::string_view bytes; // what goes into the file
    std::string result;
    if (docFlags & CQNXMLDocument::MDF_UTF16LEFILE) {
        out = "\xFF\xFE" + TextToUTF16LE(text);
        bytes = out;
        char buf[160];
        std::snprintf(buf, sizeof buf, "%ld bytes to %s%ld wide chars", long(text.size()),
                      "UTF-16LE BOM + ", long(text.size()));
        result = buf;
    } else {
        std::string_view body = text;
        // ASCII text is the same in UTF-8, so the declaration is parsed only when there are high
        // bytes. Text that declares an encoding other than UTF-8 is written byte for byte.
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

// Returns an empty string when the first "<" does not open a processing instruction, when that is
// not closed, or when it has no encoding.
std::string GetDeclaredXMLEncoding(std::string_view text) {
    size_t lt = text.find('<');
    if (lt == std::string_view::npos || lt + 1 >= text.size() || text[lt + 1] != '?')
        return std::string();
    size_t end = text.find("?>");
    if (end == std::string_view::npos || end < lt)
        return std::string();
    // Only the instruction itself is given to the parser, so the cost does not grow with the
    // document and errors further on do not matter.
    CQNXMLDocument fragment{std::string(text.substr(lt, end + 2 - lt))};
    if (fragment.FindNextNode(0) != CQNXMLDocument::MNT_PROCESSING_INSTRUCTION)
        return std::string();
    return fragment.GetAttribute("encoding");
}

// False means the file must be refused, with the reason in `refusal`. Text without a declaration
// is accepted with `declared` false, and a declaration that names no encoding is accepted with
// `encoding` empty.
bool ReadXMLDeclaration(std::string_view text, bool& declared, std::string& encoding, std::string& refusal) {
    encoding.clear();
    // White space must follow the name, so "<?xml-stylesheet" does not count. The NUL test is
    // needed because strchr also finds the terminator of its own string.
    declared = text.starts_with("<?xml") && text.size() > 5 && std::strchr(" \t\r\n", text[5]) && text[5] != '\0';
    if (!declared)
        return true;
    const std::string_view bounded = text.substr(0, kXMLDeclarationBound);
    const size_t end = bounded.find("?>");
    const std::string bound = std::to_string(kXMLDeclarationBound);
    // A name as a message shows it: bytes that are no printable ASCII as their hex value.
    auto shown = [](std::string_view name) {
        // At most 64 bytes are shown. A byte such as 0x93 appears as <93>, so the message stays
        // printable whatever the file holds.
        std::string out;
        for (const char c : name.substr(0, 64))
            out += c >= ' ' && c < '\x7F' ? std::string(1, c)
                                          : "<" + std::string(1, "0123456789ABCDEF"[uint8_t(c) >> 4]) +
                                                "0123456789ABCDEF"[uint8_t(c) & 15] + ">";
        return name.size() > 64 ? out + "..." : out;
    };
    // What lies between "<?xml" and "?>", or everything up to the bound when no "?>" was found
    // within it.
    const std::string_view body = bounded.substr(5, end == std::string_view::npos ? std::string_view::npos : end - 5);
    // The pseudo-attributes, name = "value", until one is not.
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    size_t i = 0;
    for (;;) {
        while (i < body.size() && isSpace(body[i]))
            ++i;
        const size_t nameStart = i;
        while (i < body.size() && ((body[i] >= 'a' && body[i] <= 'z') || (body[i] >= 'A' && body[i] <= 'Z')))
            ++i;
        const std::string_view name = body.substr(nameStart, i - nameStart);
        while (i < body.size() && isSpace(body[i]))
            ++i;
        // Anything that is not a name followed by "=" ends the scan without a refusal of its own;
        // the check after the loop still requires the declaration to end.
        if (name.empty() || i >= body.size() || body[i] != '=')
            break;
        ++i;
        while (i < body.size() && isSpace(body[i]))
            ++i;
        if (i >= body.size() || (body[i] != '"' && body[i] != '\''))
            break;
        const size_t valueStart = i + 1;
        // The value ends at the same kind of quote that opened it, so the other kind may stand
        // inside.
        const size_t valueEnd = body.find(body[i], valueStart);
        if (valueEnd == std::string_view::npos) {
            if (name == "encoding" && end == std::string_view::npos) {
                refusal = "The file declares an encoding whose name does not end within the first " + bound +
                          " bytes of the file (\"" + shown(body.substr(valueStart)) +
                          "\"), which is no encoding name, so the file is not read.";
                return false;
            }
            // A value that runs into the declaration's end has lost its closing quote: what
            // follows the name is not known to be what the file means.
            if (end != std::string_view::npos) {
                refusal = "The file's XML declaration gives " + std::string(name) + " the value \"" +
                          shown(body.substr(valueStart)) + "?>\" without its closing quote, so the file is not read.";
                return false;
            }
            // Reached only when the declaration has no end within the bound, so the check after
            // the loop refuses the file.
            break;
        }
        if (name == "encoding") {
            encoding = std::string(body.substr(valueStart, valueEnd - valueStart));
            // An encoding name is a letter followed by letters, digits, ".", "_" or "-"; an empty
            // value is refused too.
            bool encName = !encoding.empty() && ((encoding[0] >= 'A' && encoding[0] <= 'Z') ||
                                                 (encoding[0] >= 'a' && encoding[0] <= 'z'));
            for (const char c : encoding)
                encName = encName && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                      c == '.' || c == '_' || c == '-');
            if (!encName) {
                refusal = "The file declares the encoding \"" + shown(encoding) +
                          "\", which is no encoding name, so the file is not read.";
                return false;
            }
        }
        i = valueEnd + 1;
    }
    if (end == std::string_view::npos) {
        refusal = "The file's XML declaration does not end within the first " + bound +
                  " bytes of the file, so the file is not read.";
        return false;
    }
    return true;
}

EUnicodeForm UnicodeFormOfEncoding(const std::string& name) {
    if (AsciiEqualNoCase(name, "utf-8"))
        return EUnicodeForm::Utf8;
    // What the converter writes for "<", U+00E9 and U+4E00 tells the form whatever the spelling:
    // only UTF-8 writes these bytes, a UTF-16 form two bytes a character (after its mark, where
    // it writes one), a UTF-32 form four, UTF-7 "<" as "+ADw".
    CHostConversion conversion(name, "UTF-32LE");
    if (!conversion.IsOpen())
        return EUnicodeForm::None;
    const char32_t probe[] = {U'<', U'\u00E9', U'\u4E00'};
    const char* in = reinterpret_cast<const char*>(probe);
    size_t inLeft = sizeof probe;
    char bytes[32];
    char* out = bytes;
    size_t outLeft = sizeof bytes;
    // An encoding that cannot write all three characters stops short and is none of the Unicode
    // forms. Finish may still add bytes, so the length is taken only after it.
    if (conversion.Convert(in, inLeft, out, outLeft) != CHostConversion::EStop::Done ||
        conversion.Finish(out, outLeft) != CHostConversion::EStop::Done)
        return EUnicodeForm::None;
    std::string_view written(bytes, sizeof bytes - outLeft);
    if (written == "<\xC3\xA9\xE4\xB8\x80")
        return EUnicodeForm::Utf8;
    if (written.starts_with("+ADw"))
        return EUnicodeForm::Utf7;
    // The four-byte marks come first because FF FE is also the start of FF FE 00 00. At least six
    // bytes must remain, the size of three UTF-16 units, the shortest form compared below.
    for (const std::string_view mark : {"\xFF\xFE\0\0"sv, "\0\0\xFE\xFF"sv, "\xFF\xFE"sv, "\xFE\xFF"sv})
        if (written.size() > mark.size() && written.starts_with(mark) && written.size() - mark.size() >= 6) {
            written.remove_prefix(mark.size());
            break;
        }
    // The literals carry the sv suffix because they contain NULs, at which a plain C string would
    // end. The first of each pair is little-endian, the second big-endian.
    if (written == "<\0\xE9\0\0\x4E"sv || written == "\0<\0\xE9\x4E\0"sv)
        return EUnicodeForm::Utf16;
    if (written == "<\0\0\0\xE9\0\0\0\0\x4E\0\0"sv || written == "\0\0\0<\0\0\0\xE9\0\0\x4E\0"sv)
        return EUnicodeForm::Utf32;
    return EUnicodeForm::None;
}

// No declared encoding counts as UTF-8, the default XML gives a document without a mark or
// declaration.
bool DeclaresUTF8(const std::string& encoding) {
    return encoding.empty() || UnicodeFormOfEncoding(encoding) == EUnicodeForm::Utf8;
}

// Returns the description of a form the reader refuses, or an empty string when the head shows
// none. Four bytes of head are enough, and a shorter head is valid input.
std::string UnreadUnicodeForm(std::string_view head) {
    // Markup starts with "<", so a NUL among the first bytes tells the width and the order.
    constexpr const char* kForms[][2] = {
        {"\xFF\xFE\0\0", "UTF-32 text, little-endian, with its byte-order mark FF FE 00 00"},
        {"\0\0\xFE\xFF", "UTF-32 text, big-endian, with its byte-order mark 00 00 FE FF"},
        {"<\0\0\0", "UTF-32 text, little-endian, without a byte-order mark"},
        {"\0\0\0<", "UTF-32 text, big-endian, without a byte-order mark"},
        {"+ADw", "UTF-7 text"},
    };
    // The four-byte patterns are tested before the two-byte ones, as UTF-32 would otherwise pass
    // for UTF-16: "<" NUL NUL NUL also starts with "<" NUL. The length 4 is given outright because
    // the patterns contain NULs.
    for (const auto& [start, form] : kForms)
        if (head.starts_with(std::string_view(start, 4)))
            return form;
    // FF FE is the UTF-16 form that is read, so it is let through here.
    if (head.size() < 2 || (head[0] == '\xFF' && head[1] == '\xFE'))
        return std::string();
    if (head[0] == '\xFE' && head[1] == '\xFF')
        return "UTF-16 text, big-endian, with its byte-order mark FE FF";
    if (head[0] == '\0' && head[1] != '\0')
        return "UTF-16 text, big-endian, without a byte-order mark";
    if (head[0] != '\0' && head[1] == '\0')
        return "UTF-16 text, little-endian, without a byte-order mark";
    return std::string();
}

// The lenient counterpart of UTF8ToTextInPlace: it does not fail but writes "?" for what it cannot
// convert and counts these in `unconvertible`, which may be null.
std::string UTF8ToANSI(std::string_view text, int* unconvertible) {
    if (unconvertible)
        *unconvertible = 0;
    if (CountHighBytes(text) == 0)
        return std::string(text);
    // The input's size is enough, since each byte written uses up at least one byte read.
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
            // For C3 41 the result is "?" and then "A": the 41 ends the sequence early and is read
            // again as a character of its own, with one failure counted.
            if (i >= text.size() || !(uint8_t(text[i]) & 0x80)) {
                valid = false; // the byte that ends the sequence is not consumed
                break;
            }
            value = (value << 6) | (uint8_t(text[i++]) & 0x3F);
        }
        const int byte = valid ? TextByteForChar(value) : -1;
        if (byte >= 0) {
            out[o++] = char(byte);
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
    return CountHighBytes(text) == 0 ? std::string(text) : TextToUtf8(text);
}

std::string TextToUTF16LE(std::string_view text) {
    std::string out;
    AppendTextAsUTF16LE(text, out);
    return out;
}

// Adds to what `out` already holds. `text` must not point into `out`, as the resize may move its
// buffer.
void AppendTextAsUTF16LE(std::string_view text, std::string& out) {
    // Each byte's unit, its two bytes in file order, looked up from a table made once.
    static const std::array<std::array<char, 2>, 256> kUnits = [] {
        std::array<std::array<char, 2>, 256> units{};
        for (unsigned b = 0; b < 256; ++b) {
            const char32_t unit = CharFromText(char(b));
            // Low byte first: the euro sign, 0x20AC, is stored as AC 20.
            units[b] = {char(unit & 0xFF), char(unit >> 8)};
        }
        return units;
    }();
    const size_t at = out.size();
    out.resize(at + text.size() * 2);
    char* to = out.data() + at;
    for (const char c : text) {
        std::memcpy(to, kUnits[uint8_t(c)].data(), 2);
        to += 2;
    }
}

std::string XMLBase64Encode(const unsigned char* data, size_t length) {
    // Lines of 48 bytes (64 characters), each ended by CR LF, as is a last line that ends in
    // padding; the text starts on a line of its own.
    constexpr size_t kLineBytes = 48;
    std::string out = "\r\n";
    out.reserve(2 + BASE64_ENCODE_RAW_LENGTH(length) + length / kLineBytes * 2 + 2);
    // 48 is a multiple of 3, so a full line encodes without padding and the lines join into one
    // continuous Base64 text.
    for (size_t i = 0; i < length; i += kLineBytes) {
        const size_t n = std::min(kLineBytes, length - i);
        const size_t at = out.size();
        out.resize(at + BASE64_ENCODE_RAW_LENGTH(n));
        base64_encode_raw(out.data() + at, n, data + i);
        // 4 bytes give 8 characters with padding and a CR LF, while 3 bytes give 4 characters and
        // no line end. Empty data gives just the opening CR LF.
        if (n == kLineBytes || n % 3 != 0)
            out += "\r\n";
    }
    return out;
}

// With `bufferSize` 0 nothing is decoded and the result is a size that is large enough: 66
// characters give 66 / 4 * 3 + 3 = 51. Otherwise the result is the number of bytes written, or 0
// when the buffer is too small, which is also the result for empty text.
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
        // Moves a short last group to the top of the 24 bits. "QQ" without padding is 0x410,
        // shifted by 12 to 0x410000, and its top byte is 0x41, the same as for "QQ==".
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
    // Text whose last group lacks its padding is still decoded.
    if (chars > 0 && !flush())
        return 0;
    return produced;
}

// A failed read changes only `m_strError`. After a successful read the old document is gone, even
// if ParseDocument then returns false.
bool CQNXMLDocument::LoadFile(const std::string& path) {
    std::string text, message;
    uint32_t flags = m_nDocFlags;
    if (!ReadXMLTextFile(path, text, message, flags)) {
        m_strError = message;
        return false;
    }
    m_strDoc = std::move(text);
    m_nDocFlags = flags;
    // Holds the read summary at this point, set before parsing starts.
    m_strError = message;
    return ParseDocument();
}

// `m_strError` receives the summary on success as well, so the return value, not an empty message,
// tells whether the save worked.
bool CQNXMLDocument::SaveFile(const std::string& path) {
    std::string message;
    uint32_t flags = m_nDocFlags;
    bool ok = WriteXMLTextFile(path, m_strDoc, message, flags);
    m_strError = message;
    return ok;
}
