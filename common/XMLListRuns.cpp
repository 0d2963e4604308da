#include "common/XMLListRuns.h"

#include "common/QNXMLDocument.h"
#include "platform/OpenedFile.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr size_t kBlockBytes = 1 << 20;

// Where needle first stands in the size bytes at data, or nullptr. A list's text is searched
// whole for its end tag, whose first byte ('<') is everywhere in it: sixteen places at a time
// are kept only where the needle's first and last bytes both match, and only those are compared
// whole (about three times as fast as memmem on a file list).
const char* FindText(const char* data, size_t size, std::string_view needle) {
    const size_t k = needle.size();
    size_t i = 0;
#if defined(__SSE2__)
    if (k >= 2) {
        const __m128i first = _mm_set1_epi8(needle.front()), last = _mm_set1_epi8(needle.back());
        for (; i + k - 1 + 16 <= size; i += 16) {
            const __m128i heads = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
            const __m128i tails = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + k - 1));
            unsigned mask = unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(heads, first), _mm_cmpeq_epi8(tails, last))));
            for (; mask; mask &= mask - 1) {
                const size_t at = i + size_t(__builtin_ctz(mask));
                if (memcmp(data + at + 1, needle.data() + 1, k - 2) == 0)
                    return data + at;
            }
        }
    }
#endif
    return static_cast<const char*>(memmem(data + i, size - i, needle.data(), k));
}

// Reads of the file the scan opened, in characters of its text.
class CReadOnlyFile {
public:
    explicit CReadOnlyFile(const std::shared_ptr<const COpenedFile>& file) : m_file(file.get()) {}

    bool IsOpen() const { return m_file && m_file->IsOpen(); }
    // Writes up to length bytes read at offset to out; the count read, or -1.
    int64_t ReadAt(char* out, uint64_t offset, size_t length) const {
        const ssize_t n = m_file->ReadAt(out, length, offset);
        return n < 0 ? -1 : int64_t(n);
    }
    // Writes up to count characters of the text from its character at offset to out; the count
    // read, or -1 (a character the encoding's decoder cannot hold counts as a failed read).
    int64_t ReadTextAt(char* out, uint64_t offset, size_t count, const CXMLListRuns::Encoding& encoding) const {
        if (!encoding.decode)
            return ReadAt(out, encoding.skip + offset, count);
        if (encoding.unit == 1) {
            const int64_t done = ReadAt(out, encoding.skip + offset, count);
            return done < 0 || encoding.decode(out, size_t(done), out) ? done : -1;
        }
        // Wider characters pass through a buffer of their own a piece at a time.
        constexpr size_t kPiece = 64 * 1024;
        std::string units(std::min(count, kPiece) * encoding.unit, '\0');
        size_t done = 0;
        while (done < count) {
            const size_t want = std::min(count - done, kPiece);
            const int64_t n = ReadAt(units.data(), encoding.skip + (offset + done) * encoding.unit, want * encoding.unit);
            if (n < 0)
                return -1;
            const size_t got = size_t(n) / encoding.unit;
            if (!encoding.decode(units.data(), got, out + done))
                return -1;
            done += got;
            if (got < want)
                break;
        }
        return int64_t(done);
    }
    // Appends up to count characters of the text from offset; the count read, or -1.
    int64_t AppendTextAt(std::string& out, uint64_t offset, size_t count, const CXMLListRuns::Encoding& encoding) const {
        const size_t old = out.size();
        out.resize(old + count);
        const int64_t done = ReadTextAt(out.data() + old, offset, count, encoding);
        out.resize(old + size_t(std::max<int64_t>(done, 0)));
        return done;
    }

private:
    const COpenedFile* m_file;
};

} // namespace

bool CXMLListRuns::Scan(std::shared_ptr<const COpenedFile> opened, const std::vector<List>& lists, size_t runBytes,
                        Encoding encoding) {
    m_file = std::move(opened);
    m_encoding = std::move(encoding);
    m_sections.clear();
    m_cut.clear();
    CReadOnlyFile file(m_file);
    if (!file.IsOpen() || m_encoding.unit == 0)
        return false;
    const uint64_t bytes = m_file->Size();
    m_nFileSize = bytes > m_encoding.skip ? (bytes - m_encoding.skip) / m_encoding.unit : 0;

    std::string window;
    uint64_t base = 0; // file offset of the window's first byte
    bool atEnd = false;
    auto refill = [&](size_t keepFrom) {
        window.erase(0, keepFrom);
        base += keepFrom;
        // A node longer than a block doubles the read, so that scanning it again stays linear.
        // Never more than the file holds: the room read into is filled first, and a small
        // project should not pay for a block it does not use.
        const uint64_t from = base + window.size();
        const uint64_t left = m_nFileSize > from ? m_nFileSize - from : 0;
        const int64_t n =
            file.AppendTextAt(window, from, size_t(std::min<uint64_t>(std::max(kBlockBytes, window.size()), left)), m_encoding);
        if (n < 0)
            return false;
        atEnd = n == 0;
        return true;
    };
    if (!refill(0))
        return false;
    // Text with a declaration only, whose bytes are the text or are converted: a file without
    // one is taken as UTF-8 or as the program's own text by the full reader.
    if (window.compare(0, 5, "<?xml") != 0)
        return false;
    const std::string declared = GetDeclaredXMLEncoding(window);
    if (declared.empty() || (!m_encoding.transcode && DeclaresUTF8(declared)))
        return false;

    std::vector<std::string> open; // names of the open elements, outermost first
    bool rootSeen = false;
    Section* section = nullptr; // the section being cut, until its end tag is scanned
    uint64_t runStart = 0;
    XMLTokenReader reader(window, 0);
    // Cuts the content of a list from runStart on into runs, each ending after the first end tag
    // of a record that lies runBytes or more into it, and leaves the reader at the list's end
    // tag (the first text that could be one). False when the file ends first.
    auto cutList = [&](const List& list) {
        const std::string listEnd = "</" + list.wrapper;
        const std::string recordEnd = "</" + list.element + ">";
        uint64_t searched = runStart; // no list end starts between runStart and this
        for (;;) {
            const char* data = window.data();
            const size_t from = size_t(runStart - base);
            const size_t markFrom = from + (runBytes > recordEnd.size() ? runBytes - recordEnd.size() : 0);
            size_t cut = std::string::npos;
            if (markFrom < window.size())
                if (const char* mark = FindText(data + markFrom, window.size() - markFrom, recordEnd))
                    cut = size_t(mark - data) + recordEnd.size();
            const size_t listFrom = size_t(searched - base), listTo = std::min(cut, window.size());
            if (listFrom < listTo)
                if (const char* mark = FindText(data + listFrom, listTo - listFrom, listEnd)) {
                    reader = XMLTokenReader(window, 0);
                    reader.m_nNext = uint32_t(mark - data);
                    return true;
                }
            if (cut != std::string::npos) {
                section->runs.push_back({runStart, base + cut - runStart});
                runStart = searched = base + cut;
                continue;
            }
            if (atEnd)
                return false;
            // A mark may go on in the next block.
            if (window.size() >= listEnd.size())
                searched = std::max(searched, base + window.size() - listEnd.size() + 1);
            if (!refill(from))
                return false;
        }
    };
    XMLTagStackEntry entry;
    for (;;) {
        const int type = ParseNextXMLMarkup(reader, entry);
        const bool reachesEnd = type == XML_SCAN_END_OF_TEXT || size_t(entry.nStart) + entry.nLength >= window.size();
        if (reachesEnd && !atEnd) {
            // The node may go on in the next block: scanned again once it is in the window.
            // Text before it is passed over for good.
            if (!refill(entry.nStart))
                return false;
            reader = XMLTokenReader(window, 0);
            continue;
        }
        if (type == XML_SCAN_END_OF_TEXT)
            break;
        const uint64_t start = base + entry.nStart, end = start + entry.nLength;
        if (type == CQNXMLDocument::MNT_ELEMENT) {
            const bool empty = (entry.nNodeFlags & XMLTagStackEntry::FLAG_EMPTY_ELEMENT) != 0;
            const std::string_view name = reader.Name();
            const List* list = nullptr;
            if (open.empty()) {
                if (rootSeen)
                    return false;
                rootSeen = true;
            } else if (open.size() == 1) {
                const auto found = std::find_if(lists.begin(), lists.end(),
                                                [&](const List& l) { return l.wrapper == name; });
                if (found != lists.end()) {
                    if (FindSection(std::string(name)))
                        return false; // a second section of that name: the full reader decides
                    m_sections.push_back({std::string(name), {}});
                    list = &*found;
                }
            }
            if (!empty)
                open.emplace_back(name);
            if (list && !empty) {
                section = &m_sections.back();
                runStart = end;
                m_cut.push_back({end, 0});
                if (!cutList(*list))
                    return false;
            }
        } else if (type == XML_SCAN_END_TAG) {
            if (open.empty() || reader.Name() != open.back())
                return false;
            open.pop_back();
            if (section && open.size() == 1) {
                if (start > runStart)
                    section->runs.push_back({runStart, start - runStart});
                m_cut.back().length = start - m_cut.back().offset;
                section = nullptr;
            }
        } else if (type < 0 || type == CQNXMLDocument::MNT_DOCUMENT_TYPE) {
            return false;
        }
    }
    return rootSeen && open.empty();
}

std::string CXMLListRuns::FirstProblem() const {
    CReadOnlyFile file(m_file);
    if (!file.IsOpen())
        return std::string();
    std::string window;
    uint64_t base = 0; // text offset of the window's first character
    bool atEnd = false;
    // Lines are counted as the scan goes: up to counted (a text offset in the window), line.
    uint64_t counted = 0, line = 1;
    auto countTo = [&](uint64_t to) {
        line += uint64_t(std::count(window.begin() + std::ptrdiff_t(counted - base),
                                    window.begin() + std::ptrdiff_t(to - base), '\n'));
        counted = to;
    };
    auto refill = [&](size_t keepFrom) {
        countTo(std::max(counted, base + keepFrom));
        window.erase(0, keepFrom);
        base += keepFrom;
        const uint64_t from = base + window.size();
        const uint64_t left = m_nFileSize > from ? m_nFileSize - from : 0;
        const int64_t n =
            file.AppendTextAt(window, from, size_t(std::min<uint64_t>(std::max(kBlockBytes, window.size()), left)), m_encoding);
        atEnd = n <= 0;
        return n >= 0;
    };
    // The place of the window's character at `at` (at or after every place asked before), as a
    // message names it.
    auto place = [&](uint64_t at) {
        countTo(std::max(counted, base + at));
        return FilePlaceText(m_encoding.skip + (base + at) * m_encoding.unit, line);
    };
    struct Open {
        std::string name;
        std::string place;
    };
    std::vector<Open> open;
    bool rootSeen = false;
    if (!refill(0))
        return std::string();
    XMLTokenReader reader(window, 0);
    XMLTagStackEntry entry;
    for (;;) {
        const int type = ParseNextXMLMarkup(reader, entry);
        // The whole file's parser ends the text at a NUL, as it ends at the text's end.
        const bool nul = type == XML_SCAN_END_OF_TEXT && entry.nStart < window.size();
        const bool reachesEnd = type == XML_SCAN_END_OF_TEXT || size_t(entry.nStart) + entry.nLength >= window.size();
        if (reachesEnd && !nul && !atEnd) {
            if (!refill(entry.nStart))
                return std::string();
            reader = XMLTokenReader(window, 0);
            continue;
        }
        if (type == XML_SCAN_END_OF_TEXT)
            break;
        if (type == XML_SCAN_ILL_FORMED)
            return WithFilePlaces(entry.strMessage, [&](uint64_t at, bool) { return place(at); });
        if (type == CQNXMLDocument::MNT_ELEMENT) {
            if (entry.nLength > XMLElementRecord::MAX_START_TAG)
                return "Element tag at " + place(entry.nStart) + " too long";
            if (open.empty() && rootSeen)
                return "Root element has sibling";
            rootSeen = true;
            if (!(entry.nNodeFlags & XMLTagStackEntry::FLAG_EMPTY_ELEMENT))
                open.push_back({std::string(reader.Name()), place(entry.nStart)});
        } else if (type == XML_SCAN_END_TAG) {
            if (entry.nLength > XMLElementRecord::MAX_END_TAG)
                return "Element end tag at " + place(entry.nStart) + " too long";
            const std::string_view name = reader.Name();
            auto found = std::find_if(open.rbegin(), open.rend(), [&](const Open& o) { return o.name == name; });
            if (found == open.rend())
                return "No start tag for end tag '" + std::string(name) + "' at " + place(entry.nStart);
            if (found != open.rbegin())
                return "End tag '" + std::string(name) + "' at " + place(entry.nStart + 1) + " does not match start tag '" +
                       open.back().name + "' at " + open.back().place;
            open.pop_back();
        }
    }
    if (!open.empty())
        return "Element '" + open.back().name + "' at " + open.back().place + " not ended";
    return rootSeen ? std::string() : "No root element";
}

const CXMLListRuns::Section* CXMLListRuns::FindSection(const std::string& wrapper) const {
    for (const Section& section : m_sections)
        if (section.wrapper == wrapper)
            return &section;
    return nullptr;
}

bool CXMLListRuns::ReadRange(uint64_t offset, uint64_t length, std::string& out) const {
    const size_t from = out.size();
    CReadOnlyFile file(m_file);
    return file.IsOpen() && file.AppendTextAt(out, offset, size_t(length), m_encoding) == int64_t(length) &&
           (!m_encoding.transcode || m_encoding.transcode(out, from));
}

std::string CXMLListRuns::RemainingText() const {
    std::string text;
    uint64_t from = 0;
    for (const Range& cut : m_cut) {
        if (!ReadRange(from, cut.offset - from, text))
            return std::string();
        from = cut.offset + cut.length;
    }
    if (!ReadRange(from, m_nFileSize - from, text))
        return std::string();
    return text;
}

bool CXMLListRuns::ReadRun(const Range& run, std::string& text) const {
    text.clear();
    return ReadRange(run.offset, run.length, text);
}

bool CXMLListRuns::ReadRunInto(const Range& run, std::string& text, size_t at) const {
    text.resize(at + size_t(run.length));
    CReadOnlyFile file(m_file);
    return file.IsOpen() && file.ReadTextAt(text.data() + at, run.offset, size_t(run.length), m_encoding) == int64_t(run.length) &&
           (!m_encoding.transcode || m_encoding.transcode(text, at));
}
