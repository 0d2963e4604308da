/*
 * Keeps an XML document as its plain text together with a table of records that say where each
 * element starts, how long it and its tags are, and how it is linked to its relatives.
 * ParseElements fills the table in one pass; reading and searching follow the links and take
 * names, attributes and text straight from the document string. Position 0 stands for the document
 * itself and also means "none" in links and cursors. An edit changes the text first, then the
 * records and links, and last shifts the offsets of everything behind it; leaving out a step puts
 * table and text out of step. Parent, current and child cursors, plus an optional non-element
 * node, mark where the caller stands.
 */
#include "common/QNXMLDocument.h"
#include "common/XMLOpenNameIndex.h"
#include "platform/TextCase.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Counted in records, not in bytes.
constexpr uint32_t SEGMENT_SIZE = 65536;

bool IsSpace(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Built at compile time and indexed by the unsigned byte, so bytes from 0x80 up are valid indexes
// and count as part of a name.
constexpr std::array<bool, 256> kNameEnd = [] {
    std::array<bool, 256> t{};
    for (unsigned char c : {' ', '\t', '\n', '\r', '/', '>'})
        t[c] = true;
    return t;
}();

bool IsNameEnd(unsigned char c) {
    return kNameEnd[c];
}

// The length of the name at p, within max bytes: it ends at whitespace, '/' or '>'. Names are
// read for every element, so they are measured eight bytes at a time (up to `readable` bytes
// may be loaded): every byte that can end one lies below 0x3F, and the first such byte is where
// the byte-by-byte test resumes.
size_t NameLength(const char* p, size_t max, size_t readable) {
    // The expression sets the top bit of each byte below 0x3F. A borrow can spoil only bytes above
    // a true hit, so the lowest hit is exact: in "item>" the '>' at index 4 sets bit 39, and 39 >>
    // 3 is 4. Digits, '-' and '.' hit as well, which is why the byte loop has the last word.
    // Counting from the low end finds the first byte in memory only on little-endian machines.
    size_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        while (i < max && i + 8 <= readable) {
            uint64_t w;
            std::memcpy(&w, p + i, 8);
            if (const uint64_t low = (w - 0x3F3F3F3F3F3F3F3Full) & ~w & 0x8080808080808080ull) {
                i += size_t(std::countr_zero(low) >> 3);
                break;
            }
            i += 8;
        }
        // A load may reach past max as long as it stays within readable, so the index can
        // overshoot and is brought back.
        i = std::min(i, max);
    }
    while (i < max && !IsNameEnd(uint8_t(p[i])))
        ++i;
    return i;
}

// True when the text holds neither '<' nor '&', tested eight bytes at a time.
inline bool PlainText(std::string_view text) {
    // XOR turns a byte equal to '<' or '&' into zero, and the subtraction below raises a top bit
    // exactly when a zero byte exists in the word. The last loop handles the tail that does not
    // fill a word.
    size_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
        for (; i + 8 <= text.size(); i += 8) {
            uint64_t w;
            std::memcpy(&w, text.data() + i, 8);
            const uint64_t lt = w ^ (kOnes * '<'), amp = w ^ (kOnes * '&');
            if (((lt - kOnes) & ~lt & kHigh) | ((amp - kOnes) & ~amp & kHigh))
                return false;
        }
    }
    for (; i < text.size(); ++i)
        if (text[i] == '<' || text[i] == '&')
            return false;
    return true;
}

// Understands only "%s" and "%d" and copies the inserted text as data, so a '%' in an element name
// does no harm. Each "%s" in the format gets the same text.
std::string Format(const char* format, std::string_view a, uint32_t n) {
    std::string s(a);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%u", unsigned(n));
    std::string out;
    for (const char* p = format; *p; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            out += s;
            ++p;
        } else if (p[0] == '%' && p[1] == 'd') {
            out += buf;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

// A recorded name matches a given one when they agree over the recorded name's length and the
// given name ends there or goes on with one of " =/[]".
bool NameEquals(std::string_view recorded, std::string_view given, bool ignoreCase) {
    // The two sides are not interchangeable: recorded "item" matches given "item[2]" or
    // "item/name", but not "items". This lets callers pass a name that still has the rest of a
    // path behind it.
    if (given.size() < recorded.size())
        return false;
    for (size_t i = 0; i < recorded.size(); ++i) {
        const char a = recorded[i], b = given[i];
        if (a != b && !(ignoreCase && AsciiLower(a) == AsciiLower(b)))
            return false;
    }
    if (given.size() == recorded.size())
        return true;
    char c = given[recorded.size()];
    return c == ' ' || c == '=' || c == '/' || c == '[' || c == ']';
}

// Sixteen characters are enough for a 32-bit integer, whose longest form, "-2147483648", has
// eleven.
std::string IntText(int value) {
    char buf[16];
    auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}

} // namespace

// One planned splice: where the new markup goes, what the text becomes there, and how the
// parent's tags change.
struct CQNXMLDocument::Insertion {
    uint32_t flags = 0;
    std::string markup; // may be moved into text once planned
    // Taken before the markup is moved into the text, as the string is empty afterwards and the
    // new record still needs its length.
    uint32_t markupLength = 0;
    uint32_t parent = 0;
    uint32_t offset = 0; // X: where the markup lands before any line break in front of it
    // The edit in terms of Splice: at this offset `removed` bytes give way to `text`.
    uint32_t spliceAt = 0;
    uint32_t removed = 0;
    std::string text;
    // Offset of the markup itself once the splice is done, past any ">" or line break put in front
    // of it.
    uint32_t newStart = 0;
    bool parentWasEmpty = false;
    bool parentWithoutEnd = false;
};

// Parsing the empty text creates record 0, so the cursors and links have something to refer to
// from the start. The object then reports "Empty document" as its error.
CQNXMLDocument::CQNXMLDocument() {
    ParseDocument();
}

CQNXMLDocument::CQNXMLDocument(const char* text) {
    SetDocument(text);
}

CQNXMLDocument::CQNXMLDocument(const std::string& text) {
    SetDocument(text);
}

CQNXMLDocument::CQNXMLDocument(const CQNXMLDocument& other) {
    CopyFrom(other);
}

CQNXMLDocument& CQNXMLDocument::operator=(const CQNXMLDocument& other) {
    if (this != &other)
        CopyFrom(other);
    return *this;
}

CQNXMLDocument::~CQNXMLDocument() = default;

// Links are table positions rather than pointers, so the records can be copied byte for byte and
// stay valid in the new table.
void CQNXMLDocument::CopyFrom(const CQNXMLDocument& other) {
    m_strDoc = other.m_strDoc;
    m_strError = other.m_strError;
    m_iPosParent = other.m_iPosParent;
    m_iPos = other.m_iPos;
    m_iPosChild = other.m_iPosChild;
    m_iPosDeleted = other.m_iPosDeleted;
    m_nNodeType = other.m_nNodeType;
    m_nNodeOffset = other.m_nNodeOffset;
    m_nNodeLength = other.m_nNodeLength;
    m_nDocFlags = other.m_nDocFlags;
    m_savedPositions = other.m_savedPositions;
    m_iPosRunParent = other.m_iPosRunParent;
    m_siblingsBeforeRun = other.m_siblingsBeforeRun;
    m_segments.clear();
    m_nCapacity = 0;
    // The growth function compares the wanted size with this value, so it is reset before growing
    // and gets its real value only after the records are copied.
    m_iPosFree = 1;
    const uint32_t used = other.m_iPosFree;
    // One growth adds at most one segment; a large table takes several.
    while (m_nCapacity < used || m_nCapacity < 8)
        GrowPositionTable(std::max(used, 8u));
    for (size_t seg = 0; seg * SEGMENT_SIZE < used; ++seg)
        std::memcpy(m_segments[seg].get(), other.m_segments[seg].get(),
                    std::min<size_t>(used - seg * SEGMENT_SIZE, SEGMENT_SIZE) *
                        sizeof(XMLElementRecord));
    m_iPosFree = used;
}

// ---- Position table ----

// A table within one segment grows that segment, copying its records: small documents stay
// small. Beyond it the table grows by whole segments, one per growth, and no record moves
// again, however large the document.
bool CQNXMLDocument::GrowPositionTable(uint32_t size) {
    // Without a size the table grows by half, and in any case it ends with room for at least one
    // more record: 100 used positions ask for 150, while 1 asks for 1 and is raised to 2.
    if (size == 0)
        size = m_iPosFree + m_iPosFree / 2;
    if (size <= m_iPosFree)
        size = m_iPosFree + 1;
    if (m_nCapacity >= size)
        return true;
    // While the first segment is below full size its records move to a new block. A reference
    // obtained from Elem before a growth may then be dangling, so callers allocate first and take
    // references afterwards.
    if (m_nCapacity < SEGMENT_SIZE) {
        const uint32_t first = std::min(size, SEGMENT_SIZE);
        XMLTableSegment block = AllocateXMLTableSegment(first);
        if (m_segments.empty())
            m_segments.push_back(nullptr);
        else
            std::memcpy(block.get(), m_segments[0].get(), m_nCapacity * sizeof(XMLElementRecord));
        m_segments[0] = std::move(block);
        m_nCapacity = first;
    }
    if (m_nCapacity < size) {
        if (m_segments.size() == m_segments.capacity())
            m_segments.reserve(2 * m_segments.size() + 4);
        m_segments.push_back(AllocateXMLTableSegment(SEGMENT_SIZE));
        m_nCapacity += SEGMENT_SIZE;
    }
    return true;
}

// Hands out the position freed last, if there is one, before it takes a new one. The record keeps
// whatever it held before, so the caller has to set each field it relies on.
uint32_t CQNXMLDocument::AllocatePosition() {
    if (m_iPosDeleted) {
        uint32_t pos = m_iPosDeleted;
        m_iPosDeleted = Elem(pos).iElemNext;
        return pos;
    }
    if (m_iPosFree >= m_nCapacity)
        GrowPositionTable(0);
    return m_iPosFree++;
}

// Freed positions form a list through iElemNext, which destroys the sibling link; whoever walks
// the siblings must read the next one before freeing. The flag replaces all others and is how
// FreeWithDescendants recognises saved positions that have become void.
uint32_t CQNXMLDocument::FreePosition(uint32_t pos) {
    XMLElementRecord& rec = Elem(pos);
    uint32_t next = rec.iElemNext;
    rec.iElemNext = m_iPosDeleted;
    m_iPosDeleted = pos;
    rec.nFlags = XMLElementRecord::FLAG_FREED;
    return next;
}

// ---- Parsing ----

bool CQNXMLDocument::SetDocument(const char* text) {
    return SetDocument(std::string(text ? text : ""));
}

bool CQNXMLDocument::SetDocument(const std::string& text) {
    m_strDoc = text;
    // ParseDocument puts an error it finds here in front of its own, so the message about the
    // previous text must go first.
    m_strError.clear();
    return ParseDocument();
}

bool CQNXMLDocument::SetDocument(std::string&& text) {
    m_strDoc = std::move(text);
    m_strError.clear();
    return ParseDocument();
}

// The caller's string receives the previous document text, and neither text is copied.
bool CQNXMLDocument::SwapDocument(std::string& text) {
    m_strDoc.swap(text);
    m_strError.clear();
    return ParseDocument();
}

bool CQNXMLDocument::IsWellFormed() const {
    // Without a table there is no record 0 to look at.
    if (m_nCapacity == 0)
        return false;
    // Well-formed takes three things: no error flag on the document, at least one top-level
    // element, and no second one beside it.
    const XMLElementRecord& doc = Elem(0);
    return !doc.HasFlag(XMLElementRecord::FLAG_NOT_WELL_FORMED) && doc.iElemChild != 0 &&
           Elem(doc.iElemChild).iElemNext == 0;
}

bool CQNXMLDocument::ParseDocument() {
    // ParseElements clears the error text, so an error already set, for instance while the text
    // was being obtained, is put aside and joined in front of the new one at the end.
    const std::string kept = m_strError;
    m_visited.clear();
    SetCurrent(0, 0, 0);
    m_savedPositions.clear();
    m_iPosRunParent = 0;
    m_siblingsBeforeRun.clear();
    m_nNodeType = 0;
    // Position 0 is reserved for the document, so elements start at 1. Old records are simply
    // overwritten, which is why the list of freed positions is dropped as well.
    m_iPosFree = 1;
    // Guesses one element per 64 bytes of text: 6,400 bytes ask for 108 records. A wrong guess
    // only means that AllocatePosition grows the table later.
    GrowPositionTable(uint32_t(m_strDoc.size() / 64) + 8);
    m_iPosDeleted = 0;
    Elem(0) = XMLElementRecord{};
    if (m_strDoc.empty()) {
        m_strError = "Empty document";
    } else {
        XMLTokenReader reader(m_strDoc, m_nDocFlags);
        uint32_t first = ParseElements(0, reader);
        // The document's record spans the entire text, and AdjustOffsets keeps that true through
        // later edits.
        Elem(0).nLength = uint32_t(m_strDoc.size());
        if (!first) {
            m_strError = "No root element";
        } else {
            Elem(0).iElemChild = first;
            // Closing an unended root hands its children to the top level; the error that
            // explains it is kept rather than replaced by its consequence.
            if (Elem(first).iElemNext && m_strError.empty())
                m_strError = "Root element has sibling";
        }
    }
    SetCurrent(0, 0, 0);
    m_nNodeType = 0;
    if (!kept.empty())
        m_strError = m_strError.empty() ? kept : kept + ", " + m_strError;
    return IsWellFormed();
}

// Closes the open elements from `innermost` up to, but not including, `keep`, and returns how many
// there were. Each shrinks to its start tag, and its children become the siblings that follow it.
// With b in a and c in b, both left open when a ends, a is left with the children b and c.
uint32_t CQNXMLDocument::CloseUnended(uint32_t innermost, uint32_t keep, std::string_view text,
                                      CXMLOpenNameIndex& index) {
    uint32_t closed = 0;
    const bool indexed = index.Active();
    // The element closed just before: the last of the current one's own children (it was open).
    uint32_t inner = 0;
    for (uint32_t pos = innermost; pos != keep; ++closed) {
        XMLElementRecord& rec = Elem(pos);
        // Must come before nLength changes, because for an open element that field still holds the
        // length of its name.
        if (indexed)
            index.Remove(text.substr(rec.nStart + 1, rec.nLength));
        rec.SetEndTagLen(0);
        rec.SetFlag(XMLElementRecord::FLAG_NO_END_TAG);
        // A length equal to that of the start tag is how the rest of the code recognises an
        // element without content.
        rec.nLength = rec.StartTagLen();
        const uint32_t parent = rec.iElemParent;
        // The faulty markup that the flag speaks of now lies in the parent's content, so the flag
        // moves up too.
        if (rec.HasFlag(XMLElementRecord::FLAG_ILL_FORMED_INSIDE)) {
            rec.ClearFlag(XMLElementRecord::FLAG_ILL_FORMED_INSIDE);
            Elem(parent).SetFlag(XMLElementRecord::FLAG_ILL_FORMED_INSIDE);
        }
        if (const uint32_t first = rec.iElemChild) {
            // Every element moved ends under `keep`, the parent of the outermost one closed. Its
            // own children (up to the inner element) get that parent here; those the inner
            // element handed on after it got it when the inner element was closed. So each
            // moved element is touched once, and a deep run of unclosed elements costs no
            // walk along the whole run.
            for (uint32_t c = first; c;) {
                XMLElementRecord& child = Elem(c);
                child.iElemParent = keep;
                if (c == inner)
                    break;
                c = child.iElemNext;
            }
            // The children move up to the parent, right after this element (which is the
            // parent's last child while it is open).
            XMLElementRecord& firstRec = Elem(first);
            // The first child's iElemPrev holds the last child, so the end of the moved list is
            // known without walking it.
            const uint32_t lastMoved = firstRec.iElemPrev;
            firstRec.ClearFlag(XMLElementRecord::FLAG_FIRST_CHILD);
            const uint32_t next = rec.iElemNext;
            rec.iElemNext = first;
            rec.iElemChild = 0;
            firstRec.iElemPrev = pos;
            Elem(lastMoved).iElemNext = next;
            // Whatever now ends the parent's list must also be recorded as its last child, either
            // through the sibling that follows or in the first child's iElemPrev.
            if (next)
                Elem(next).iElemPrev = lastMoved;
            else
                Elem(Elem(parent).iElemChild).iElemPrev = lastMoved;
        }
        inner = pos;
        pos = parent;
    }
    return closed;
}

// Parses the reader's text into records below startPos and returns the first top-level element, or
// 0 if there is none. It does not give up on bad markup: the first error is kept as text, startPos
// is flagged as not well-formed, and the scan goes on. startPos is 0 for a whole document and a
// temporary record for inserted markup.
uint32_t CQNXMLDocument::ParseElements(uint32_t startPos, XMLTokenReader& reader) {
    reader.m_nNext = 0;
    m_strError.clear();
    uint32_t first = 0;
    // The open elements are the chain from `open` up through the parent links to startPos.
    // While an element is open its length is not known yet: the record holds the length of its
    // name instead, until it is closed.
    uint32_t open = startPos;
    uint32_t depth = 0;
    // Top-level elements of a document have level 0; below another record they start one deeper
    // than it.
    const uint32_t baseLevel = startPos ? Elem(startPos).Level() + 1 : 0;
    const std::string_view text = reader.m_text;
    const bool ignoreCase = (reader.m_nFlags & XMLTokenReader::FLAG_IGNORE_CASE) != 0;
    CXMLOpenNameIndex index(ignoreCase);
    // Holds only for open elements, whose nLength is the length of the name. Once an element is
    // closed, the same call would return its whole markup.
    auto openName = [&](uint32_t pos) {
        return text.substr(Elem(pos).nStart + 1, Elem(pos).nLength);
    };
    // The innermost open element that an end tag closes, or 0: the innermost few are compared
    // in turn, deeper ones are looked up in the index.
    auto findOpen = [&](std::string_view endName) -> uint32_t {
        // Most end tags match within a few steps. The bound keeps a document with thousands of
        // nested open elements from walking the entire chain at each end tag.
        constexpr int kCompared = 32;
        if (open != startPos && openName(open) == endName)
            return open; // the usual case: the innermost element ends
        uint32_t pos = open;
        for (int i = 0; i < kCompared && pos != startPos; ++i, pos = Elem(pos).iElemParent)
            if (NameEquals(endName, openName(pos), ignoreCase))
                return pos;
        if (pos == startPos)
            return 0;
        // The index is filled the first time the short search fails. From then on each element
        // that opens or closes has to be reported to it, which the main loop and CloseUnended do.
        if (!index.Active()) {
            std::vector<uint32_t> chain;
            for (pos = open; pos != startPos; pos = Elem(pos).iElemParent)
                chain.push_back(pos);
            index.Activate();
            // The chain was collected from the inside out. Adding it backwards gives the order in
            // which the elements were opened, the same order in which later ones are added.
            for (size_t i = chain.size(); i-- > 0;)
                index.Add(openName(chain[i]), chain[i]);
        }
        return index.Find(endName);
    };
    XMLTagStackEntry entry;

    // Flags the innermost open element as well, so that it is known which element's content is
    // faulty. Only the first message is kept, as later errors are often consequences of it.
    auto markError = [&](const std::string& message) {
        Elem(startPos).SetFlag(XMLElementRecord::FLAG_NOT_WELL_FORMED);
        Elem(open).SetFlag(XMLElementRecord::FLAG_ILL_FORMED_INSIDE);
        if (m_strError.empty())
            m_strError = message;
    };

    while (true) {
        int code = ParseNextXMLMarkup(reader, entry); // texts are passed over
        if (code == MNT_ELEMENT) {
            // A longer tag does not fit the tag length field. The element gets no record, and what
            // it contains is attached to the element around it.
            if (entry.nLength > XMLElementRecord::MAX_START_TAG) {
                markError(Format("Element tag at offset %d too long", "", entry.nStart));
                continue;
            }
            // Allocation may move the table, so the references to the record and its parent are
            // taken only after it.
            const uint32_t pos = AllocatePosition();
            if (!first)
                first = pos;
            XMLElementRecord& rec = Elem(pos);
            rec.iElemParent = open;
            rec.iElemNext = 0;
            rec.iElemChild = 0;
            XMLElementRecord& par = Elem(open);
            // Siblings form a list in which the first child's iElemPrev points to the last one.
            // Appending therefore needs no walk, and an only child points to itself.
            if (!par.iElemChild) {
                par.iElemChild = pos;
                rec.iElemPrev = pos;
                rec.nFlags = XMLElementRecord::FLAG_FIRST_CHILD;
            } else {
                XMLElementRecord& firstChild = Elem(par.iElemChild);
                Elem(firstChild.iElemPrev).iElemNext = pos;
                rec.iElemPrev = firstChild.iElemPrev;
                firstChild.iElemPrev = pos;
                rec.nFlags = 0;
            }
            rec.SetLevel(baseLevel + depth);
            rec.nStart = entry.nStart;
            rec.nTagLengths = 0;
            rec.SetStartTagLen(entry.nLength);
            // An empty element is complete at once and never becomes the open one.
            if (entry.nNodeFlags & XMLTagStackEntry::FLAG_EMPTY_ELEMENT) {
                rec.nLength = entry.nLength;
            } else {
                // The scanner found a name of at least one character.
                rec.nLength = uint32_t(reader.m_nNameEnd + 1 - reader.m_nNameStart);
                if (index.Active())
                    index.Add(reader.Name(), pos);
                open = pos;
                ++depth;
            }
        } else if (code == XML_SCAN_ILL_FORMED) {
            markError(entry.strMessage);
        } else if (code == XML_SCAN_END_TAG) {
            const std::string_view name = reader.Name();
            // The end tag is ignored, so its element stays open until an outer end tag or the end
            // of the text closes it.
            if (entry.nLength > XMLElementRecord::MAX_END_TAG) {
                markError(Format("Element end tag at offset %d too long", "", entry.nStart));
                continue;
            }
            const uint32_t pos = findOpen(name);
            // The stray tag remains in the text without a record; FindNextNode can still stop on
            // it as a lone end tag.
            if (!pos) {
                markError(Format("No start tag for end tag '%s' at offset %d", name, entry.nStart));
                continue;
            }
            // The end tag belongs to an element further out, so those inside it were never ended
            // and are closed first.
            if (pos != open) {
                Elem(startPos).SetFlag(XMLElementRecord::FLAG_NOT_WELL_FORMED);
                // Named after the innermost element, the first to be closed.
                if (m_strError.empty())
                    m_strError =
                        Format("End tag '%s' at offset %d does not match ", name,
                               entry.nStart + 1) +
                        Format("start tag '%s' at offset %d", openName(open), Elem(open).nStart);
                // Comes after the message is built, because closing the elements overwrites the
                // name lengths that openName depends on.
                depth -= CloseUnended(open, pos, text, index);
            }
            // The name has to be read before the next lines replace its length with that of the
            // element.
            if (index.Active())
                index.Remove(openName(pos));
            XMLElementRecord& rec = Elem(pos);
            // From the start tag's '<' to the end tag's '>': a start at 10 and an end tag of 4
            // bytes at 25 give 25 + 4 - 10 = 19.
            rec.nLength = entry.nStart + entry.nLength - rec.nStart;
            rec.SetEndTagLen(entry.nLength);
            open = rec.iElemParent;
            --depth;
        } else if (code == XML_SCAN_END_OF_TEXT) {
            if (open != startPos) {
                Elem(startPos).SetFlag(XMLElementRecord::FLAG_NOT_WELL_FORMED);
                if (m_strError.empty())
                    m_strError = Format("Element '%s' at offset %d not ended", openName(open),
                                        Elem(open).nStart);
                // What is still open passes its children up to startPos, so a root without an end
                // tag can leave several elements at the top level.
                CloseUnended(open, startPos, text, index);
            }
            return first;
        }
    }
}

// ---- Cursors ----

void CQNXMLDocument::ClearNode() {
    // A node length of 0 means that no node is current; the methods test the length, not the
    // offset.
    m_nNodeOffset = 0;
    m_nNodeLength = 0;
}

// Sets the three element cursors together and drops any current node. While visits are tracked,
// each position named here counts as visited, the parent and child included.
void CQNXMLDocument::SetCurrent(uint32_t parent, uint32_t current, uint32_t child) {
    if (!m_visited.empty())
        for (uint32_t pos : {parent, current, child})
            if (pos < m_visited.size())
                m_visited[pos] = 1;
    m_iPosParent = parent;
    m_iPos = current;
    m_iPosChild = child;
    m_nNodeOffset = 0;
    m_nNodeLength = 0;
    m_nNodeType = current ? uint32_t(MNT_ELEMENT) : 0u;
}

void CQNXMLDocument::TrackVisits() {
    // One byte per position allocated so far. A list that is not empty is what switches tracking
    // on; ParseDocument empties it again.
    m_visited.assign(std::max<uint32_t>(m_iPosFree, 1), 0);
    m_visited[0] = 1; // the document itself
}

// Lists the elements that no cursor reached, in document order. Below an unvisited element nothing
// more is listed, so one entry stands for its whole subtree.
std::vector<uint32_t> CQNXMLDocument::UnvisitedElements() const {
    std::vector<uint32_t> found;
    if (m_visited.empty() || m_segments.empty())
        return found;
    // A reader that took everything leaves no position unvisited: no walk through the table.
    if (m_iPosFree <= m_visited.size() && !std::memchr(m_visited.data(), 0, m_iPosFree))
        return found;
    auto visited = [&](uint32_t pos) { return pos < m_visited.size() && m_visited[pos]; };
    uint32_t pos = Elem(0).iElemChild;
    while (pos) {
        if (!visited(pos))
            found.push_back(pos);
        // Into a visited element's children; past an unvisited one's.
        if (visited(pos) && Elem(pos).iElemChild) {
            pos = Elem(pos).iElemChild;
            continue;
        }
        // Climbs until an ancestor has a following sibling. From a top-level element the climb
        // reaches position 0, which ends the walk.
        while (pos && !Elem(pos).iElemNext)
            pos = Elem(pos).iElemParent;
        pos = pos ? Elem(pos).iElemNext : 0;
    }
    return found;
}

// The name begins right after '<' and is measured within the start tag. The view points into the
// document text, so it holds only until the next edit.
std::string_view CQNXMLDocument::TagNameView(uint32_t pos) const {
    const XMLElementRecord& rec = Elem(pos);
    const size_t b = size_t(rec.nStart) + 1;
    const size_t stop = std::min(size_t(rec.nStart) + rec.StartTagLen(), m_strDoc.size());
    if (b >= stop)
        return std::string_view();
    return std::string_view(m_strDoc).substr(
        b, NameLength(m_strDoc.data() + b, stop - b, m_strDoc.size() - b));
}

// No name, an empty name and "*" match every element. Otherwise the given name may go on with a
// delimiter after the element's name, as in NameEquals.
bool CQNXMLDocument::NameMatches(uint32_t pos, const char* name) const {
    if (!name || !*name || (name[0] == '*' && name[1] == 0))
        return true;
    if (m_nDocFlags & MDF_IGNORECASE)
        return NameEquals(TagNameView(pos), name, true);
    // The rules of NameEquals, compared in place: searches for one name among many siblings
    // pass over the others at their first differing letter.
    const XMLElementRecord& rec = Elem(pos);
    const size_t end = std::min(size_t(rec.nStart) + rec.StartTagLen(), m_strDoc.size());
    const char* given = name;
    for (size_t p = size_t(rec.nStart) + 1; p < end && !IsNameEnd(uint8_t(m_strDoc[p]));
         ++p, ++given)
        if (*given == 0 || *given != m_strDoc[p])
            return false;
    // The element's name is used up here, so the given one must end or go on with a delimiter:
    // looking for "items" does not find "item".
    const char c = *given;
    return c == 0 || c == ' ' || c == '=' || c == '/' || c == '[' || c == ']';
}

// The search includes pos itself, so callers that want to move on pass the next sibling.
uint32_t CQNXMLDocument::FindSibling(uint32_t pos, const char* name) const {
    for (; pos; pos = Elem(pos).iElemNext)
        if (NameMatches(pos, name))
            return pos;
    return 0;
}

uint32_t CQNXMLDocument::LastChild(uint32_t parent) const {
    uint32_t first = Elem(parent).iElemChild;
    return first ? Elem(first).iElemPrev : 0;
}

// Children come first, then the next sibling, then the next sibling of the nearest ancestor that
// has one; 0 after the last element.
uint32_t CQNXMLDocument::NextInDocument(uint32_t pos) const {
    if (Elem(pos).iElemChild)
        return Elem(pos).iElemChild;
    while (pos && !Elem(pos).iElemNext)
        pos = Elem(pos).iElemParent;
    return pos ? Elem(pos).iElemNext : 0;
}

// Tests what stands between the brackets of a path step: "@id" asks for the attribute, "@id='7'"
// also for its value with or without quotes, and any other text for a child of that name. An empty
// predicate holds for every element.
bool CQNXMLDocument::StepPredicateHolds(uint32_t pos, std::string_view predicate) const {
    if (predicate.empty())
        return true;
    if (predicate[0] == '@') {
        std::string_view attr = predicate.substr(1);
        std::string_view value;
        const size_t eq = attr.find('=');
        const bool withValue = eq != std::string_view::npos;
        if (withValue) {
            value = attr.substr(eq + 1);
            attr = attr.substr(0, eq);
            if (value.size() >= 2 && (value[0] == '\'' || value[0] == '"') &&
                value.back() == value[0])
                value = value.substr(1, value.size() - 2);
        }
        uint32_t tagStart, tagEnd, vs, ve, insertAt;
        bool isNode, hasValue;
        const std::string name(attr);
        if (!TagBounds(pos, tagStart, tagEnd, isNode) || isNode ||
            !LocateAttribute(tagStart, tagEnd, false, name.c_str(), vs, ve, hasValue, insertAt))
            return false;
        // Both sides are compared with their references decoded. An attribute written without a
        // value reads as its own name, so "@checked=checked" holds for it.
        return !withValue || GetAttributeAt(pos, name.c_str()) == UnescapeXMLText(value);
    }
    // A child name: the element has such a child.
    const std::string child(predicate);
    return FindSibling(Elem(pos).iElemChild, child.c_str()) != 0;
}

// Takes the first step off the path, tries it on the siblings from start onwards and resolves the
// rest below each match. If the rest fails under one match the next sibling is tried, so "a/b"
// finds a b in the second a when the first has none.
uint32_t CQNXMLDocument::ResolvePath(uint32_t start, std::string_view path, bool onlyStart) const {
    const size_t slash = path.find('/');
    std::string_view step = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    std::string_view predicate;
    const size_t bracket = step.find('[');
    if (bracket != std::string_view::npos) {
        predicate = step.substr(bracket + 1);
        if (!predicate.empty() && predicate.back() == ']')
            predicate.remove_suffix(1);
        step = step.substr(0, bracket);
    }
    const bool any = step == "*";
    const bool ignoreCase = (m_nDocFlags & MDF_IGNORECASE) != 0;
    long nth = 0;
    if (!predicate.empty() && predicate[0] >= '0' && predicate[0] <= '9') {
        // Counting starts at 1, so "[0]" finds nothing.
        nth = std::strtol(std::string(predicate).c_str(), nullptr, 10);
        if (nth < 1)
            return 0;
    }
    for (uint32_t pos = start; pos; pos = onlyStart ? 0 : Elem(pos).iElemNext) {
        if (!any && !NameEquals(TagNameView(pos), step, ignoreCase))
            continue;
        // "[3]" passes over two matches, and the third brings nth down to 0.
        if (nth) {
            // The n-th matching sibling, this one counting as the first.
            if (--nth > 0)
                continue;
        } else if (!StepPredicateHolds(pos, predicate)) {
            continue;
        }
        if (slash == std::string_view::npos)
            return pos;
        if (uint32_t found = ResolvePath(Elem(pos).iElemChild, rest))
            return found;
        // A number names one sibling only. When the rest of the path is not found under it, no
        // later sibling may take its place.
        if (!predicate.empty() && nth == 0 && predicate[0] >= '0' && predicate[0] <= '9')
            return 0;
    }
    return 0;
}

// Plain names take the short way through FindSibling. A path starting with "/" begins at the top
// of the document whatever the cursor, "//" searches in document order, and any other path is
// resolved from start.
uint32_t CQNXMLDocument::LocateElement(uint32_t start, uint32_t scope, const char* name) const {
    if (!name || !*name || !std::strpbrk(name, "/[*"))
        return FindSibling(start, name);
    std::string_view path(name);
    if (path.starts_with("//")) {
        // Anywhere after the cursor in document order; a further step is not supported.
        path.remove_prefix(2);
        if (path.find('/') != std::string_view::npos)
            return 0;
        // Begins with the children of scope, if it has any, and otherwise with start.
        // NextInDocument also climbs out of the starting element, so the search runs on to the end
        // of the document.
        for (uint32_t pos = scope && Elem(scope).iElemChild ? Elem(scope).iElemChild : start; pos;
             pos = NextInDocument(pos))
            // Each element is tested alone: testing its later siblings too would make the
            // search quadratic in a long list.
            if (ResolvePath(pos, path, true) == pos)
                return pos;
        return 0;
    }
    if (path.starts_with("/")) {
        path.remove_prefix(1);
        start = Elem(0).iElemChild;
    }
    return ResolvePath(start, path);
}

bool CQNXMLDocument::FindElement(const char* name) {
    // With a current element the search goes on behind it; without one it starts at the parent's
    // first child. Repeated calls thus step through the matches, and a failed call leaves the
    // cursors alone.
    const uint32_t start = m_iPos ? Elem(m_iPos).iElemNext : Elem(m_iPosParent).iElemChild;
    // Without a name the next element is the one found.
    const uint32_t found = name && *name ? LocateElement(start, m_iPos, name) : start;
    if (!found)
        return false;
    // The parent is taken from the record, because a path may have led to another level.
    SetCurrent(Elem(found).iElemParent, found, 0);
    return true;
}

// Without a current element the next one is made current first, and that move stays even when no
// child is found.
bool CQNXMLDocument::FindChildElement(const char* name) {
    if (!m_iPos && !FindElement(nullptr))
        return false;
    uint32_t start = m_iPosChild ? Elem(m_iPosChild).iElemNext : Elem(m_iPos).iElemChild;
    uint32_t found = LocateElement(start, 0, name);
    // An absolute path can lead to a top-level element. It has no element around it that could
    // become current, so it is refused.
    if (!found || !Elem(found).iElemParent)
        return false;
    // The parent of the element found becomes current: the path "a/b" leaves a as the current
    // element and b as the child.
    uint32_t current = Elem(found).iElemParent;
    SetCurrent(Elem(current).iElemParent, current, found);
    return true;
}

// Moves all cursors one level down: the current element becomes the parent and the child becomes
// current. LeaveElement is the reverse, so entering and leaving restores the position.
bool CQNXMLDocument::EnterElement() {
    if (!m_iPos || m_nNodeLength)
        return false;
    SetCurrent(m_iPos, m_iPosChild, 0);
    return true;
}

bool CQNXMLDocument::LeaveElement() {
    if (!m_iPosParent)
        return false;
    SetCurrent(Elem(m_iPosParent).iElemParent, m_iPosParent, m_iPos);
    return true;
}

void CQNXMLDocument::RestartLevel() {
    SetCurrent(m_iPosParent, 0, 0);
}

void CQNXMLDocument::ResetToTop() {
    SetCurrent(0, 0, 0);
}

// Zero is accepted as "none". Each position is checked by itself; that the three really are
// parent, current and child of one another is up to the caller.
bool CQNXMLDocument::SetPositions(uint32_t parent, uint32_t current, uint32_t child) {
    for (uint32_t pos : {parent, current, child})
        if (pos && !ValidPos(pos))
            return false;
    SetCurrent(parent, current, child);
    return true;
}

// Moves to the next piece of content at this level whose type is in the mask, 0 meaning any type,
// and returns the type or 0. The table knows only elements, so the text behind the cursor is
// scanned again and the elements met are matched with their records. Without a hit the cursors
// stay as they were.
uint32_t CQNXMLDocument::FindNextNode(uint32_t typeMask) {
    const uint32_t parent = m_iPosParent;
    uint32_t from;
    uint32_t contentEnd = uint32_t(m_strDoc.size());
    if (parent) {
        const XMLElementRecord& par = Elem(parent);
        // A parent that consists of one tag has no content.
        if (par.StartTagLen() == par.nLength)
            return 0;
        contentEnd = par.nStart + par.nLength - par.EndTagLen();
    }
    // The scan resumes behind the current node, else behind the current element, else at the start
    // of the parent's content.
    if (m_nNodeLength)
        from = m_nNodeOffset + m_nNodeLength;
    else if (m_iPos)
        from = Elem(m_iPos).nStart + Elem(m_iPos).nLength;
    else if (parent)
        from = Elem(parent).nStart + Elem(parent).StartTagLen();
    else
        from = 0;

    XMLTokenReader reader(m_strDoc, m_nDocFlags);
    reader.m_nNext = from;
    XMLTagStackEntry entry;
    uint32_t lastElem = m_iPos;
    while (true) {
        int code = ParseNextXMLNode(reader, entry);
        // The reader runs over the whole document, so the end of the parent's content has to be
        // checked here.
        if (code == XML_SCAN_END_OF_TEXT || entry.nStart >= contentEnd)
            return 0;
        uint32_t type;
        if (code == MNT_ELEMENT) {
            // The next recorded sibling must start exactly where the scanner found a tag. If it
            // does not, text and table disagree about this markup and the walk ends.
            uint32_t next = lastElem ? Elem(lastElem).iElemNext : Elem(parent).iElemChild;
            if (!next || Elem(next).nStart != entry.nStart)
                return 0;
            if (typeMask == 0 || (typeMask & MNT_ELEMENT)) {
                SetCurrent(parent, next, 0);
                return MNT_ELEMENT;
            }
            // An unwanted element is stepped over as a whole, so that its content is not taken for
            // content of this level.
            lastElem = next;
            reader.m_nNext = Elem(next).nStart + Elem(next).nLength;
            continue;
        }
        if (code == XML_SCAN_END_TAG)
            type = MNT_LONE_END_TAG;
        else if (code == XML_SCAN_ILL_FORMED)
            type = MNT_NODE_ERROR;
        else
            type = uint32_t(code);
        if (typeMask == 0 || (typeMask & type)) {
            // While a node is current, m_iPos holds the element before it, or 0. Later edits at
            // the node rely on this to know which records come after it.
            m_iPos = lastElem;
            m_iPosChild = 0;
            m_nNodeOffset = entry.nStart;
            m_nNodeLength = entry.nLength;
            m_nNodeType = type;
            return type;
        }
    }
}

// ---- Reading ----

std::string CQNXMLDocument::GetElementNameAt(uint32_t pos) const {
    return ValidPos(pos) ? std::string(TagNameView(pos)) : std::string();
}

std::string_view CQNXMLDocument::GetElementNameViewAt(uint32_t pos) const {
    return ValidPos(pos) ? TagNameView(pos) : std::string_view();
}

// Compares in place without building a string, and minds letter case whatever the document flags
// say.
bool CQNXMLDocument::ElementNameIs(uint32_t pos, std::string_view name) const {
    if (!ValidPos(pos))
        return name.empty();
    const XMLElementRecord& rec = Elem(pos);
    const size_t b = size_t(rec.nStart) + 1;
    const size_t stop = std::min(size_t(rec.nStart) + rec.StartTagLen(), m_strDoc.size());
    if (b >= stop)
        return name.empty();
    if (name.size() > stop - b || m_strDoc.compare(b, name.size(), name) != 0)
        return false;
    // The tag's name must end here too, so "item" is not taken for "items".
    return b + name.size() == stop || IsNameEnd(uint8_t(m_strDoc[b + name.size()]));
}

std::string CQNXMLDocument::GetNodeName() const {
    if (!m_nNodeLength)
        return GetElementNameAt(m_iPos);
    std::string_view node = std::string_view(m_strDoc).substr(m_nNodeOffset, m_nNodeLength);
    // Returns the word at or after p and where it ends. Starting at 2 skips "<?", "</" or "<!";
    // for a document type the first word is the keyword and the second the name.
    auto word = [&](size_t p) {
        while (p < node.size() && IsSpace(uint8_t(node[p])))
            ++p;
        size_t b = p;
        while (p < node.size() && !IsNameEnd(uint8_t(node[p])) && node[p] != '?' && node[p] != '[')
            ++p;
        return std::pair<std::string_view, size_t>(node.substr(b, p - b), p);
    };
    switch (m_nNodeType) {
    case MNT_TEXT:
    case MNT_WHITESPACE:
        return "#text";
    case MNT_CDATA_SECTION:
        return "#cdata-section";
    case MNT_COMMENT:
        return "#comment";
    case MNT_PROCESSING_INSTRUCTION:
        return std::string(word(2).first);
    case MNT_LONE_END_TAG:
        return std::string(word(2).first);
    case MNT_DOCUMENT_TYPE:
        return std::string(word(word(2).second).first);
    default:
        return std::string();
    }
}

std::string CQNXMLDocument::NodeText() const {
    std::string_view node = std::string_view(m_strDoc).substr(m_nNodeOffset, m_nNodeLength);
    // Cuts the delimiters off, for example four characters before and three after a comment. A
    // node too short to hold both gives an empty string.
    auto inner = [&](size_t open, size_t close) {
        return node.size() >= open + close
                   ? std::string(node.substr(open, node.size() - open - close))
                   : std::string();
    };
    switch (m_nNodeType) {
    case MNT_COMMENT:
        return inner(4, 3);
    case MNT_PROCESSING_INSTRUCTION:
        return inner(2, 2);
    case MNT_CDATA_SECTION:
        return inner(9, 3);
    case MNT_TEXT:
    case MNT_WHITESPACE:
        return UnescapeXMLText(node);
    case MNT_LONE_END_TAG:
        return inner(2, 1);
    default:
        return std::string(node);
    }
}

// Without a '<' there is nothing but text and references to decode. Otherwise text is decoded,
// CDATA is taken as it stands, and comments and instructions contribute nothing.
void CQNXMLDocument::DecodeContent(std::string_view content, std::string& out) const {
    if (content.find('<') == std::string_view::npos) {
        out = UnescapeXMLText(content);
        return;
    }
    // Text mixed with comments, processing instructions or CDATA sections.
    out.clear();
    XMLTokenReader reader(content, m_nDocFlags);
    XMLTagStackEntry entry;
    while (true) {
        int code = ParseNextXMLNode(reader, entry);
        if (code == XML_SCAN_END_OF_TEXT)
            break;
        std::string_view node = content.substr(entry.nStart, entry.nLength);
        if (code == MNT_TEXT)
            out += UnescapeXMLText(node);
        else if (code == MNT_CDATA_SECTION && node.size() >= 12)
            out.append(node.substr(9, node.size() - 12));
    }
}

std::string CQNXMLDocument::GetElementTextAt(uint32_t pos) const {
    const std::string_view content = ElementContentView(pos);
    // Most texts hold neither markup nor references and are taken as they stand.
    if (PlainText(content))
        return std::string(content);
    std::string out;
    DecodeContent(content, out);
    return out;
}

// The result points into the document when nothing has to be decoded, else into `decoded`. It is
// valid only while both strings stay unchanged.
std::string_view CQNXMLDocument::GetElementTextViewAt(uint32_t pos, std::string& decoded) const {
    const std::string_view content = ElementContentView(pos);
    if (PlainText(content))
        return content;
    DecodeContent(content, decoded);
    return decoded;
}

std::string CQNXMLDocument::GetElementText() const {
    return m_nNodeLength ? NodeText() : GetElementTextAt(m_iPos);
}

std::string CQNXMLDocument::GetOuterMarkupAt(uint32_t pos) const {
    if (!ValidPos(pos))
        return std::string();
    const XMLElementRecord& rec = Elem(pos);
    // The whitespace after the element is included, the same range that RemoveAt deletes.
    uint32_t end = WhitespaceRunEnd(rec.nStart + rec.nLength);
    return m_strDoc.substr(rec.nStart, end - rec.nStart);
}

std::string CQNXMLDocument::GetInnerMarkupAt(uint32_t pos) const {
    if (!ValidPos(pos))
        return std::string();
    const XMLElementRecord& rec = Elem(pos);
    const uint32_t b = rec.nStart + rec.StartTagLen();
    const uint32_t e = rec.nStart + rec.nLength - rec.EndTagLen();
    return e > b ? m_strDoc.substr(b, e - b) : std::string();
}

// Whitespace counts as layout only when markup or the end of the document follows. In front of
// other text it belongs to that text, and the offset comes back unchanged.
uint32_t CQNXMLDocument::WhitespaceRunEnd(uint32_t offset) const {
    size_t p = offset;
    while (p < m_strDoc.size() && IsSpace(uint8_t(m_strDoc[p])))
        ++p;
    return (p == m_strDoc.size() || m_strDoc[p] == '<') ? uint32_t(p) : offset;
}

// Walks the attributes of a start tag (or a processing instruction) between tagStart (just after
// "<" or "<?") and tagEnd. Calls visit(nameStart, nameEnd, valueStart, valueEnd, hasValue) for
// each; visit returns true to stop. Returns where a new attribute would be inserted.
template <class Visit>
static uint32_t WalkAttributes(std::string_view doc, uint32_t tagStart, uint32_t tagEnd,
                               bool instruction, Visit visit) {
    // Reads 0 at and beyond the end of the tag, so the loops below need no bounds checks of their
    // own.
    auto at = [&](uint32_t p) { return p < tagEnd && p < doc.size() ? uint8_t(doc[p]) : 0; };
    uint32_t p = tagStart;
    while (IsSpace(at(p)))
        ++p;
    // The tag name ends where the scanner ends it; an instruction's target also ends at '?'.
    while (at(p) && !IsNameEnd(at(p)) && !(instruction && at(p) == '?'))
        ++p;
    // End of the tag name or of the last attribute so far. A new attribute goes there, ahead of
    // any closing whitespace or '/'.
    uint32_t lastEnd = p;
    while (true) {
        while (IsSpace(at(p)))
            ++p;
        unsigned char c = at(p);
        if (!c || c == '/' || c == '>' || c == '?')
            return lastEnd;
        const uint32_t nameStart = p;
        while (at(p) && at(p) != '=' && !IsSpace(at(p)) && at(p) != '>' && at(p) != '/' &&
               at(p) != '?')
            ++p;
        const uint32_t nameEnd = p;
        lastEnd = p;
        // Looks ahead for '=' without moving p, since whitespace may stand before it. If none
        // comes, the walk resumes at the end of the name.
        uint32_t q = p;
        while (IsSpace(at(q)))
            ++q;
        // Without a value the "value" range is the name itself.
        uint32_t valueStart = nameStart, valueEnd = nameEnd;
        bool hasValue = false;
        if (at(q) == '=') {
            ++q;
            while (IsSpace(at(q)))
                ++q;
            valueStart = q;
            unsigned char quote = at(q);
            // The range passed on includes the quotes. A quote that is never closed runs to the
            // end of the tag.
            if (quote == '"' || quote == '\'') {
                ++q;
                while (at(q) && at(q) != quote)
                    ++q;
                if (at(q) == quote)
                    ++q;
            } else {
                // An unquoted value ends at whitespace or '>', so a '/' in it is kept as part of
                // the value.
                while (at(q) && !IsSpace(at(q)) && at(q) != '>')
                    ++q;
            }
            valueEnd = q;
            hasValue = true;
            p = q;
            lastEnd = q;
        }
        if (visit(nameStart, nameEnd, valueStart, valueEnd, hasValue))
            return lastEnd;
    }
}

// Finds the first attribute of that name. The value range and hasValue are written only on
// success, whereas insertAt is set in both cases.
bool CQNXMLDocument::LocateAttribute(uint32_t tagStart, uint32_t tagEnd, bool isNode,
                                     const char* name, uint32_t& valueStart, uint32_t& valueEnd,
                                     bool& hasValue, uint32_t& insertAt) const {
    bool found = false;
    const bool ignoreCase = (m_nDocFlags & MDF_IGNORECASE) != 0;
    const std::string_view doc(m_strDoc);
    insertAt = WalkAttributes(doc, tagStart, tagEnd, isNode,
                              [&](uint32_t ns, uint32_t ne, uint32_t vs, uint32_t ve, bool v) {
                                  if (!NameEquals(doc.substr(ns, ne - ns), name, ignoreCase))
                                      return false;
                                  hasValue = v;
                                  valueStart = vs;
                                  valueEnd = ve;
                                  found = true;
                                  return true;
                              });
    return found;
}

bool CQNXMLDocument::TagBounds(uint32_t pos, uint32_t& tagStart, uint32_t& tagEnd,
                               bool& isNode) const {
    // While a processing instruction is current, its pseudo-attributes are addressed with the
    // position of the current element. Passing m_iPos then means the instruction, any other
    // position an element.
    isNode = m_nNodeLength && m_nNodeType == MNT_PROCESSING_INSTRUCTION && pos == m_iPos;
    if (isNode) {
        // Both kinds of range start at the name: two characters past the instruction's start, one
        // past that of an element.
        tagStart = m_nNodeOffset + 2;
        tagEnd = m_nNodeOffset + m_nNodeLength;
        return true;
    }
    if (!ValidPos(pos))
        return false;
    tagStart = Elem(pos).nStart + 1;
    tagEnd = Elem(pos).nStart + Elem(pos).StartTagLen();
    return true;
}

// A missing attribute and one with an empty value both give an empty string.
std::string CQNXMLDocument::GetAttributeAt(uint32_t pos, const char* name) const {
    uint32_t tagStart, tagEnd, vs = 0, ve = 0, insertAt;
    bool isNode, hasValue = false;
    if (!name || !TagBounds(pos, tagStart, tagEnd, isNode) ||
        !LocateAttribute(tagStart, tagEnd, isNode, name, vs, ve, hasValue, insertAt))
        return std::string();
    if (!hasValue) {
        // Present without a value: reads as its own name.
        return m_strDoc.substr(vs, ve - vs);
    }
    std::string_view value = std::string_view(m_strDoc).substr(vs, ve - vs);
    if (!value.empty() && (value[0] == '"' || value[0] == '\'')) {
        value.remove_prefix(1);
        // Only a closing quote equal to the opening one is removed, because an unterminated value
        // has none.
        if (!value.empty() && value.back() == m_strDoc[vs])
            value.remove_suffix(1);
    }
    return UnescapeXMLText(value);
}

std::string CQNXMLDocument::GetAttribute(const char* name) const {
    return GetAttributeAt(m_iPos, name);
}

// Counts from 0 in the order of the tag; an index past the last attribute gives an empty name.
std::string CQNXMLDocument::GetAttributeNameAt(uint32_t pos, int index) const {
    uint32_t tagStart, tagEnd;
    bool isNode;
    if (index < 0 || !TagBounds(pos, tagStart, tagEnd, isNode))
        return std::string();
    std::string result;
    int i = 0;
    const std::string_view doc(m_strDoc);
    WalkAttributes(doc, tagStart, tagEnd, isNode,
                   [&](uint32_t ns, uint32_t ne, uint32_t, uint32_t, bool) {
                       if (i++ != index)
                           return false;
                       result.assign(doc.substr(ns, ne - ns));
                       return true;
                   });
    return result;
}

// Builds the path from the element upwards. A step gets a number only when siblings of the same
// name come before it: the first item is "/list/item", the third "/list/item[3]".
std::string CQNXMLDocument::GetElementPath(uint32_t pos) const {
    if (!ValidPos(pos))
        return std::string();
    std::string path;
    for (; pos; pos = Elem(pos).iElemParent) {
        std::string_view name = TagNameView(pos);
        int before = 0;
        for (uint32_t s = Elem(Elem(pos).iElemParent).iElemChild; s && s != pos;
             s = Elem(s).iElemNext)
            if (TagNameView(s) == name)
                ++before;
        // Siblings counted in m_siblingsBeforeRun are not among the records walked above, so they
        // are added to keep the number right.
        if (m_iPosRunParent && Elem(pos).iElemParent == m_iPosRunParent) {
            const auto earlier = m_siblingsBeforeRun.find(name);
            if (earlier != m_siblingsBeforeRun.end())
                before += earlier->second;
        }
        std::string step = "/" + std::string(name);
        if (before)
            step += "[" + IntText(before + 1) + "]";
        path = step + path;
    }
    return path;
}

// ---- Editing ----

void CQNXMLDocument::Splice(uint32_t offset, uint32_t removed, const std::string& insert) {
    const size_t newLength = m_strDoc.size() - removed + insert.size();
    // Reserving half as much again keeps a long series of small insertions from copying the
    // document each time.
    if (newLength > m_strDoc.capacity())
        m_strDoc.reserve(newLength + newLength / 2 + 128);
    m_strDoc.replace(offset, removed, insert);
    m_nDocFlags |= MDF_MODIFIED;
}

// Repairs the offsets after a splice of delta bytes: elements behind the edit are shifted, and the
// ancestors of pos, the document included, change their length. With afterPos the splice lay at or
// behind the end of pos; without it, in its start tag or before its children, so these move as
// well. The start and length of pos itself are left to the caller.
void CQNXMLDocument::AdjustOffsets(uint32_t pos, int32_t delta, bool afterPos) {
    // A negative delta works through unsigned wrap-around: adding uint32_t(-5) subtracts 5.
    const uint32_t d = uint32_t(delta);
    if (pos == 0) {
        Elem(0).nLength += d;
        return;
    }
    uint32_t p = pos;
    bool descend = !afterPos;
    // Levels entered below the starting element's ancestors: those parents moved whole and
    // keep their length; only the ancestors of the splice grow.
    uint32_t depth = 0;
    while (true) {
        if (descend && Elem(p).iElemChild) {
            p = Elem(p).iElemChild;
            Elem(p).nStart += d;
            ++depth;
            continue;
        }
        while (true) {
            uint32_t next = Elem(p).iElemNext;
            if (next) {
                p = next;
                Elem(p).nStart += d;
                descend = true;
                break;
            }
            p = Elem(p).iElemParent;
            // This parent was itself shifted on the way down, so it lies wholly behind the splice
            // and its length is right.
            if (depth) {
                --depth;
                continue;
            }
            Elem(p).nLength += d;
            if (p == 0)
                return;
        }
    }
}

// The counterpart for edits that have no element record of their own. prevElem is the last sibling
// before the edit, or 0 when the edit comes before all children.
void CQNXMLDocument::AdjustForNode(uint32_t parent, uint32_t prevElem, int32_t delta) {
    if (prevElem) {
        AdjustOffsets(prevElem, delta, true);
    } else if (uint32_t first = Elem(parent).iElemChild) {
        // AdjustOffsets never moves its starting element, so the first child is shifted by hand
        // before the rest.
        Elem(first).nStart += uint32_t(delta);
        AdjustOffsets(first, delta, false);
    } else {
        // A parent without child elements is the starting point of the walk, so its own length has
        // to be changed here. For the document nothing more remains to be done.
        Elem(parent).nLength += uint32_t(delta);
        if (parent)
            AdjustOffsets(parent, delta, true);
    }
}

// Puts a record behind `after`, or first when that is 0, and keeps the first child's iElemPrev
// pointing to the last child. Only the level of this record is set. The links must be in place
// before AdjustOffsets runs, since that walk follows them.
void CQNXMLDocument::LinkAfter(uint32_t pos, uint32_t parent, uint32_t after) {
    XMLElementRecord& rec = Elem(pos);
    rec.iElemParent = parent;
    if (after) {
        rec.ClearFlag(XMLElementRecord::FLAG_FIRST_CHILD);
        const uint32_t next = Elem(after).iElemNext;
        rec.iElemNext = next;
        if (next)
            Elem(next).iElemPrev = pos;
        else
            Elem(Elem(parent).iElemChild).iElemPrev = pos;
        Elem(after).iElemNext = pos;
        rec.iElemPrev = after;
    } else {
        rec.SetFlag(XMLElementRecord::FLAG_FIRST_CHILD);
        const uint32_t old = Elem(parent).iElemChild;
        rec.iElemNext = old;
        if (old) {
            Elem(old).ClearFlag(XMLElementRecord::FLAG_FIRST_CHILD);
            // The new first child takes over the link to the last one, and the former first gets
            // an ordinary link to its predecessor.
            rec.iElemPrev = Elem(old).iElemPrev;
            Elem(old).iElemPrev = pos;
        } else {
            rec.iElemPrev = pos;
        }
        Elem(parent).iElemChild = pos;
    }
    rec.SetLevel(parent ? Elem(parent).Level() + 1 : 0);
}

// Takes the element out of its sibling list and frees it with all its descendants. The text is
// untouched; RemoveAt deletes it afterwards.
void CQNXMLDocument::Unlink(uint32_t pos) {
    XMLElementRecord& rec = Elem(pos);
    const uint32_t parent = rec.iElemParent;
    const uint32_t first = Elem(parent).iElemChild;
    const uint32_t next = rec.iElemNext;
    if (pos == first) {
        Elem(parent).iElemChild = next;
        if (next) {
            Elem(next).SetFlag(XMLElementRecord::FLAG_FIRST_CHILD);
            // The next sibling becomes first and inherits the link to the last child. If it is the
            // only one left, that link points to itself.
            Elem(next).iElemPrev = rec.iElemPrev;
        }
    } else {
        const uint32_t prev = rec.iElemPrev;
        Elem(prev).iElemNext = next;
        if (next)
            Elem(next).iElemPrev = prev;
        else
            Elem(first).iElemPrev = prev;
    }
    FreeWithDescendants(pos);
}

void CQNXMLDocument::FreeWithDescendants(uint32_t pos) {
    // An explicit stack is used so that deep nesting does not use up the call stack. The children
    // are collected before their parent is freed, while the links are still intact.
    std::vector<uint32_t> pending{pos};
    while (!pending.empty()) {
        uint32_t p = pending.back();
        pending.pop_back();
        for (uint32_t c = Elem(p).iElemChild; c; c = Elem(c).iElemNext)
            pending.push_back(c);
        FreePosition(p);
    }
    // A freed position will be given to some new element. Names saved for it must go now, or they
    // would later restore a place in a different element.
    for (auto it = m_savedPositions.begin(); it != m_savedPositions.end();) {
        if (it->second.pos && Elem(it->second.pos).HasFlag(XMLElementRecord::FLAG_FREED))
            it = m_savedPositions.erase(it);
        else
            ++it;
    }
}

// Works out the splice without changing the document, so a caller can still give up after a false
// result. That happens when the parent would need an end tag too long to record.
bool CQNXMLDocument::PlanInsertion(Insertion& ins, uint32_t parent, uint32_t ref, bool refIsNode) {
    const uint32_t flags = ins.flags;
    const bool noLines = (flags & MNF_WITHNOLINES) != 0;
    const bool before = (flags & MNF_INSERT) != 0;
    const bool replace = (flags & MNF_REPLACE) != 0;
    const std::string_view lineBreak = noLines ? "" : "\r\n";
    ins.markupLength = uint32_t(ins.markup.size());
    ins.parent = parent;
    const XMLElementRecord* par = parent ? &Elem(parent) : nullptr;
    ins.parentWasEmpty = par && par->StartTagLen() == par->nLength;

    if (ins.parentWasEmpty) {
        // "<p/>" or "<p>" without end tag becomes "<p>", the markup, "</p>".
        const std::string name(TagNameView(parent));
        if (name.size() + 3 > XMLElementRecord::MAX_END_TAG)
            return false;
        ins.parentWithoutEnd = par->HasFlag(XMLElementRecord::FLAG_NO_END_TAG);
        // The parent's final '>' stays in the text and ends the new end tag. For "<p/>" at 0 with
        // "<b/>" and no line breaks, the '/' at 2 is replaced by "><b/></p", giving "<p><b/></p>"
        // with the markup at 3.
        ins.text.append(">").append(lineBreak).append(ins.markup).append(lineBreak);
        ins.text.append("</").append(name);
        if (ins.parentWithoutEnd) {
            ins.offset = par->nStart + par->StartTagLen();
            ins.spliceAt = ins.offset - 1;
            ins.removed = 0;
        } else {
            // The '/' before the final '>' goes; so does any run of '/' before it, which would
            // otherwise still end the start tag in "/>".
            ins.offset = par->nStart + par->nLength - 1;
            ins.spliceAt = ins.offset - 1;
            while (ins.spliceAt > par->nStart + 1 && m_strDoc[ins.spliceAt - 1] == '/')
                --ins.spliceAt;
            ins.removed = ins.offset - ins.spliceAt;
        }
        ins.newStart = ins.spliceAt + 1 + uint32_t(lineBreak.size());
        return true;
    }

    if (replace) {
        // Everything between the parent's tags is replaced, or the entire text when there is no
        // parent.
        const uint32_t b = par ? par->nStart + par->StartTagLen() : 0;
        const uint32_t e =
            par ? par->nStart + par->nLength - par->EndTagLen() : uint32_t(m_strDoc.size());
        ins.offset = ins.spliceAt = b;
        ins.removed = e - b;
        ins.text.swap(ins.markup);
        ins.text.append(lineBreak);
        ins.newStart = b;
        return true;
    }

    uint32_t x;
    if (refIsNode) {
        // The place is sought in this order: the current node, the reference element, the start or
        // end of the parent's content, the start or end of the document.
        x = before ? m_nNodeOffset : m_nNodeOffset + m_nNodeLength;
    } else if (ref) {
        x = before ? Elem(ref).nStart : Elem(ref).nStart + Elem(ref).nLength;
    } else if (par) {
        x = before ? par->nStart + par->StartTagLen()
                   : par->nStart + par->nLength - par->EndTagLen();
    } else {
        x = before ? 0 : uint32_t(m_strDoc.size());
    }
    // Moving past the whitespace keeps the existing line break in front of the new markup, which
    // then brings its own break behind it.
    if (!noLines)
        x = WhitespaceRunEnd(x);
    ins.offset = x;
    ins.spliceAt = x;
    ins.removed = 0;
    if (par && par->StartTagLen() + par->EndTagLen() == par->nLength) {
        // Nothing between the tags: the markup goes on a line of its own.
        ins.text.append(lineBreak).append(ins.markup).append(lineBreak);
        ins.newStart = x + uint32_t(lineBreak.size());
    } else {
        ins.text.swap(ins.markup);
        ins.text.append(lineBreak);
        ins.newStart = x;
    }
    return true;
}

// Carries out the plan and returns by how much the text grew. The parent's tag lengths are
// corrected here, but its total length is not: the caller's adjustment of offsets does that.
int32_t CQNXMLDocument::ApplyInsertion(Insertion& ins) {
    if (ins.flags & MNF_REPLACE && !ins.parentWasEmpty) {
        for (uint32_t c = Elem(ins.parent).iElemChild; c;) {
            // The next sibling is read first because freeing overwrites the link.
            uint32_t next = Elem(c).iElemNext;
            FreeWithDescendants(c);
            c = next;
        }
        Elem(ins.parent).iElemChild = 0;
    }
    Splice(ins.spliceAt, ins.removed, ins.text);
    const int32_t delta = int32_t(ins.text.size()) - int32_t(ins.removed);
    if (ins.parentWasEmpty) {
        XMLElementRecord& par = Elem(ins.parent);
        // The tag lost nothing but gained an end tag, so the flag goes. Otherwise the removed
        // slashes are taken off the start tag's length.
        if (ins.parentWithoutEnd)
            par.ClearFlag(XMLElementRecord::FLAG_NO_END_TAG);
        else
            par.SetStartTagLen(par.StartTagLen() - ins.removed);
        par.SetEndTagLen(uint32_t(TagNameView(ins.parent).size()) + 3);
    }
    return delta;
}

// Turns flags and cursors into a place: the parent, the element or node to insert beside, and the
// sibling after which the new record is linked. Text and links must agree on this place, so both
// are decided together.
CQNXMLDocument::Placement CQNXMLDocument::PlaceNew(uint32_t flags) const {
    Placement place;
    const bool child = (flags & MNF_CHILD) != 0;
    place.parent = child ? m_iPos : m_iPosParent;
    if (child)
        place.ref = m_iPosChild;
    else if (m_nNodeLength)
        place.refIsNode = true;
    else
        place.ref = m_iPos;
    const bool before = (flags & MNF_INSERT) != 0;
    if (flags & MNF_REPLACE) {
        place.ref = 0;
        place.refIsNode = false;
        place.after = 0;
    } else if (place.refIsNode) {
        // m_iPos is the element before the current node, and it precedes the new element whether
        // that goes before or behind the node.
        place.after = m_iPos;
    } else if (place.ref) {
        const XMLElementRecord& ref = Elem(place.ref);
        // The first child's iElemPrev names the last sibling, so the flag has to be checked before
        // it is taken for a predecessor.
        place.after = before ? (ref.HasFlag(XMLElementRecord::FLAG_FIRST_CHILD) ? 0 : ref.iElemPrev)
                             : place.ref;
    } else {
        place.after = before ? 0 : LastChild(place.parent);
    }
    return place;
}

// Writes the element's markup, splices it in and creates its record directly, without parsing. It
// returns false before any change when a child is wanted but no element is current, when text is
// given for an element without an end tag, or when a tag would be too long to record.
bool CQNXMLDocument::AddElementWithFlags(const char* name, const char* text, uint32_t flags) {
    const bool child = (flags & MNF_CHILD) != 0;
    const bool hasText = text && *text;
    if (!name || (child && !m_iPos) || ((flags & MNF_WITHNOEND) && hasText))
        return false;
    const std::string_view tag(name);
    Insertion ins;
    ins.flags = flags;
    std::string& m = ins.markup;
    uint32_t startTagLen, endTagLen = 0, recFlags = 0;
    if (hasText) {
        std::string value;
        if (flags & MNF_WITHCDATA) {
            std::string_view t(text);
            value = "<![CDATA[";
            for (size_t p = 0;;) {
                // "]]>" would end the section early, so it is divided between two: "a]]>b" becomes
                // one section with "a]]" and another with ">b", which read back as the original
                // text.
                size_t hit = t.find("]]>", p);
                if (hit == std::string_view::npos) {
                    value.append(t.substr(p));
                    break;
                }
                value.append(t.substr(p, hit - p));
                value += "]]]]><![CDATA[>";
                p = hit + 3;
            }
            value += "]]>";
        } else {
            value = EscapeXMLText(text, flags);
        }
        m.reserve(2 * tag.size() + value.size() + 5);
        m.append("<").append(tag).append(">").append(value).append("</").append(tag).append(">");
        // Name plus brackets: "item" gives a start tag of 6 and an end tag of 7 characters.
        startTagLen = uint32_t(tag.size()) + 2;
        endTagLen = uint32_t(tag.size()) + 3;
    } else if (flags & MNF_WITHNOEND) {
        m.append("<").append(tag).append(">");
        startTagLen = uint32_t(tag.size()) + 2;
        recFlags = XMLElementRecord::FLAG_NO_END_TAG;
    } else if (flags & MNF_WITHXHTMLSPACE) {
        m.append("<").append(tag).append(" />");
        startTagLen = uint32_t(tag.size()) + 4;
    } else {
        m.append("<").append(tag).append("/>");
        startTagLen = uint32_t(tag.size()) + 3;
    }
    // The tag-length word cannot record longer tags.
    if (tag.size() + 4 > XMLElementRecord::MAX_START_TAG ||
        endTagLen > XMLElementRecord::MAX_END_TAG)
        return false;

    const Placement place = PlaceNew(flags);
    const uint32_t parent = place.parent;
    const uint32_t after = place.after;
    if (!PlanInsertion(ins, parent, place.ref, place.refIsNode))
        return false;

    const int32_t delta = ApplyInsertion(ins);
    // Allocated after the splice has freed any replaced children, whose positions may be used
    // again. nStart is already the final offset, and AdjustOffsets leaves it alone.
    const uint32_t pos = AllocatePosition();
    XMLElementRecord& rec = Elem(pos);
    rec.nStart = ins.newStart;
    rec.nLength = ins.markupLength;
    rec.nTagLengths = 0;
    rec.SetStartTagLen(startTagLen);
    rec.SetEndTagLen(endTagLen);
    rec.nFlags = recFlags;
    rec.iElemChild = 0;
    // Links come first, offsets second: the adjustment finds the following siblings and the
    // ancestors through the links just made.
    LinkAfter(pos, parent, after);
    AdjustOffsets(pos, delta, true);
    if (child)
        SetCurrent(m_iPosParent, m_iPos, pos);
    else
        SetCurrent(parent, pos, 0);
    return true;
}

bool CQNXMLDocument::AddElement(const char* name, int value, uint32_t flags) {
    return AddElementWithFlags(name, IntText(value).c_str(), flags);
}

bool CQNXMLDocument::AddChildElement(const char* name, int value, uint32_t flags) {
    return AddElementWithFlags(name, IntText(value).c_str(), flags | MNF_CHILD);
}

// Inserts a node beside the current one and makes it current. Only an element gets a record; any
// other node exists in the text and is held by the node cursor. Unknown types and empty markup
// change nothing and still return true.
bool CQNXMLDocument::InsertNode(uint32_t nodeType, const char* text, uint32_t flags) {
    const std::string t(text ? text : "");
    Insertion ins;
    switch (nodeType) {
    case MNT_ELEMENT:
        ins.markup = "<" + t + "/>";
        if (ins.markup.size() > XMLElementRecord::MAX_START_TAG)
            return false;
        break;
    case MNT_TEXT:
    case MNT_WHITESPACE:
        ins.markup = EscapeXMLText(t, 0);
        break;
    case MNT_CDATA_SECTION:
        if (t.find("]]>") != std::string::npos)
            return false;
        ins.markup = "<![CDATA[" + t + "]]>";
        break;
    case MNT_PROCESSING_INSTRUCTION:
        ins.markup = "<?" + t + "?>";
        break;
    case MNT_COMMENT:
        ins.markup = "<!--" + t + "-->";
        break;
    case MNT_DOCUMENT_TYPE:
        ins.markup = t;
        break;
    case MNT_LONE_END_TAG:
        return false;
    default:
        return true;
    }
    if (ins.markup.empty())
        return true;
    // The node goes beside the cursor and never replaces anything, so these two flags have no say
    // here.
    flags &= ~(MNF_CHILD | MNF_REPLACE);
    // Line breaks around text or CDATA would become part of the content, so only instructions,
    // comments and document types get them.
    if (nodeType != MNT_PROCESSING_INSTRUCTION && nodeType != MNT_COMMENT &&
        nodeType != MNT_DOCUMENT_TYPE)
        flags |= MNF_WITHNOLINES;
    ins.flags = flags;

    const uint32_t parent = m_iPosParent;
    const bool refIsNode = m_nNodeLength != 0;
    // The 1 is a mere filler: PlanInsertion looks at refIsNode first and then takes the place from
    // the node cursor.
    const uint32_t ref = refIsNode ? 1 : m_iPos;
    const bool before = (flags & MNF_INSERT) != 0;
    uint32_t prevElem;
    if (refIsNode)
        prevElem = m_iPos;
    else if (ref)
        prevElem =
            before
                ? (Elem(ref).HasFlag(XMLElementRecord::FLAG_FIRST_CHILD) ? 0 : Elem(ref).iElemPrev)
                : ref;
    else
        prevElem = before ? 0 : LastChild(parent);
    if (!PlanInsertion(ins, parent, ref, refIsNode))
        return false;
    const int32_t delta = ApplyInsertion(ins);
    if (nodeType == MNT_ELEMENT) {
        const uint32_t pos = AllocatePosition();
        XMLElementRecord& rec = Elem(pos);
        rec.nStart = ins.newStart;
        rec.nLength = ins.markupLength;
        rec.nTagLengths = 0;
        // The whole markup is one tag, which marks the element as empty for later insertions.
        rec.SetStartTagLen(rec.nLength);
        rec.nFlags = 0;
        rec.iElemChild = 0;
        LinkAfter(pos, parent, prevElem);
        AdjustOffsets(pos, delta, true);
        SetCurrent(parent, pos, 0);
        return true;
    }
    AdjustForNode(parent, prevElem, delta);
    // Keeps the rule that beside a current node m_iPos is the element before it.
    m_iPos = prevElem;
    m_iPosChild = 0;
    m_nNodeOffset = ins.newStart;
    m_nNodeLength = ins.markupLength;
    m_nNodeType = nodeType;
    return true;
}

// Replaces the value of an existing attribute or adds the attribute behind the last one. A null
// value is written as an empty one.
bool CQNXMLDocument::SetAttributeAt(uint32_t pos, const char* name, const char* value) {
    uint32_t tagStart, tagEnd, vs = 0, ve = 0, insertAt;
    bool isNode, hasValue = false;
    if (!name || !TagBounds(pos, tagStart, tagEnd, isNode))
        return false;
    const std::string quoted = "\"" + EscapeXMLText(value ? value : "", MNF_ESCAPEQUOTES) + "\"";
    uint32_t at, removed;
    std::string insert;
    if (LocateAttribute(tagStart, tagEnd, isNode, name, vs, ve, hasValue, insertAt)) {
        // An attribute present without a value gets one after its name.
        insert = hasValue ? quoted : "=" + quoted;
        at = hasValue ? vs : ve;
        removed = hasValue ? ve - vs : 0;
    } else {
        at = insertAt;
        removed = 0;
        insert = " " + std::string(name) + "=" + quoted;
    }
    const int32_t delta = int32_t(insert.size()) - int32_t(removed);
    // Checked before the splice, so that a tag too long to record leaves the document as it was.
    if (!isNode && Elem(pos).StartTagLen() + uint32_t(delta) > XMLElementRecord::MAX_START_TAG)
        return false;
    SpliceTag(pos, isNode, at, removed, insert);
    return true;
}

// Edits within one tag and repairs the lengths. For an element both the start tag and the whole
// grow, and its children shift; for an instruction the node's length changes instead.
void CQNXMLDocument::SpliceTag(uint32_t pos, bool isNode, uint32_t at, uint32_t removed,
                               const std::string& insert) {
    const int32_t delta = int32_t(insert.size()) - int32_t(removed);
    Splice(at, removed, insert);
    if (isNode) {
        m_nNodeLength += uint32_t(delta);
        AdjustForNode(m_iPosParent, m_iPos, delta);
    } else {
        XMLElementRecord& rec = Elem(pos);
        rec.SetStartTagLen(rec.StartTagLen() + uint32_t(delta));
        rec.nLength += uint32_t(delta);
        AdjustOffsets(pos, delta, false);
    }
}

bool CQNXMLDocument::SetAttributeAt(uint32_t pos, const char* name, int value) {
    return SetAttributeAt(pos, name, IntText(value).c_str());
}

bool CQNXMLDocument::RemoveAt(uint32_t pos, uint32_t& prevOut) {
    if (!ValidPos(pos))
        return false;
    const XMLElementRecord& rec = Elem(pos);
    // Everything needed later is read now, because Unlink frees the record.
    const uint32_t parent = rec.iElemParent;
    const uint32_t prev = rec.HasFlag(XMLElementRecord::FLAG_FIRST_CHILD) ? 0 : rec.iElemPrev;
    const uint32_t start = rec.nStart;
    // The whitespace behind the element goes with it, so no blank line stays where it stood.
    const uint32_t end = WhitespaceRunEnd(rec.nStart + rec.nLength);
    Unlink(pos);
    Splice(start, end - start, std::string());
    AdjustForNode(parent, prev, -int32_t(end - start));
    prevOut = prev;
    return true;
}

bool CQNXMLDocument::RemoveElement() {
    uint32_t prev;
    if (m_nNodeLength || !RemoveAt(m_iPos, prev))
        return false;
    // The cursor falls back to the previous sibling, or to none if the first was removed. Either
    // way the next FindElement goes on with the element that followed the removed one.
    SetCurrent(m_iPosParent, prev, 0);
    return true;
}

bool CQNXMLDocument::RemoveChildElement() {
    uint32_t prev;
    if (!RemoveAt(m_iPosChild, prev))
        return false;
    SetCurrent(m_iPosParent, m_iPos, prev);
    return true;
}

// Replaces all content with markup that holds no elements. The length of pos is changed by hand,
// because AdjustOffsets starts at pos and leaves it out.
int32_t CQNXMLDocument::ReplaceContent(uint32_t pos, std::string markup, uint32_t flags) {
    Insertion ins;
    ins.flags = flags | MNF_REPLACE | MNF_WITHNOLINES;
    ins.markup = std::move(markup);
    PlanInsertion(ins, pos, 0, false);
    const int32_t delta = ApplyInsertion(ins);
    Elem(pos).nLength += uint32_t(delta);
    AdjustOffsets(pos, delta, true);
    return delta;
}

bool CQNXMLDocument::SetElementTextAt(uint32_t pos, const char* text, uint32_t flags) {
    // An element with child elements is refused, so setting text cannot delete a subtree.
    if (!ValidPos(pos) || Elem(pos).iElemChild)
        return false;
    const std::string t(text ? text : "");
    // Unlike AddElementWithFlags, this does not divide the text into two sections.
    if ((flags & MNF_WITHCDATA) && t.find("]]>") != std::string::npos)
        return false;
    const XMLElementRecord& rec = Elem(pos);
    if (t.empty() && rec.StartTagLen() == rec.nLength)
        return true; // an empty element already has the empty text
    ReplaceContent(pos, (flags & MNF_WITHCDATA) ? "<![CDATA[" + t + "]]>" : EscapeXMLText(t, flags),
                   flags);
    // The faulty markup was part of the content just replaced.
    Elem(pos).ClearFlag(XMLElementRecord::FLAG_ILL_FORMED_INSIDE);
    if (pos == m_iPos || pos == m_iPosChild)
        ClearNode();
    return true;
}

bool CQNXMLDocument::RemoveNode() {
    if (!m_nNodeLength)
        return false;
    // Copied first, since the cursor fields still describe the removed node until SetCurrent
    // resets them.
    const uint32_t offset = m_nNodeOffset, length = m_nNodeLength;
    const bool strayEndTag = m_nNodeType == MNT_LONE_END_TAG;
    Splice(offset, length, std::string());
    AdjustForNode(m_iPosParent, m_iPos, -int32_t(length));
    // Removing a lone end tag may have cured the parent, so its content is scanned once more and
    // the flag cleared if nothing else is wrong.
    if (strayEndTag && m_iPosParent) {
        // The parent is whole again when its content now scans cleanly to its end tag.
        const XMLElementRecord& par = Elem(m_iPosParent);
        XMLTokenReader reader(m_strDoc, m_nDocFlags);
        reader.m_nNext = par.nStart + par.StartTagLen();
        const uint32_t contentEnd = par.nStart + par.nLength - par.EndTagLen();
        XMLTagStackEntry entry;
        bool clean = true;
        while (reader.m_nNext < contentEnd) {
            int code = ParseNextXMLNode(reader, entry);
            if (code == XML_SCAN_END_OF_TEXT)
                break;
            if (code == XML_SCAN_ILL_FORMED || code == XML_SCAN_END_TAG) {
                clean = false;
                break;
            }
            if (code == MNT_ELEMENT) {
                // Skip the element whole, as the table records it.
                uint32_t c = Elem(m_iPosParent).iElemChild;
                // Content of child elements is not judged here. An element in the text that has no
                // record counts as a remaining fault.
                while (c && Elem(c).nStart != entry.nStart)
                    c = Elem(c).iElemNext;
                if (!c) {
                    clean = false;
                    break;
                }
                reader.m_nNext = Elem(c).nStart + Elem(c).nLength;
            }
        }
        if (clean)
            Elem(m_iPosParent).ClearFlag(XMLElementRecord::FLAG_ILL_FORMED_INSIDE);
    }
    SetCurrent(m_iPosParent, m_iPos, 0);
    return true;
}

bool CQNXMLDocument::RemoveAttributeAt(uint32_t pos, const char* name) {
    uint32_t tagStart, tagEnd;
    bool isNode;
    if (!name || !TagBounds(pos, tagStart, tagEnd, isNode))
        return false;
    const bool ignoreCase = (m_nDocFlags & MDF_IGNORECASE) != 0;
    const std::string_view doc(m_strDoc);
    uint32_t from = 0, to = 0;
    bool found = false;
    // Walks the attributes itself instead of calling LocateAttribute, because it needs the start
    // of the name, not only the value.
    WalkAttributes(doc, tagStart, tagEnd, isNode,
                   [&](uint32_t ns, uint32_t ne, uint32_t, uint32_t ve, bool) {
                       if (!NameEquals(doc.substr(ns, ne - ns), name, ignoreCase))
                           return false;
                       from = ns;
                       to = ve;
                       found = true;
                       return true;
                   });
    if (!found)
        return false;
    // With the whitespace before it, unless what follows would then run into the name before.
    const unsigned char after = to < m_strDoc.size() ? uint8_t(m_strDoc[to]) : 0;
    // If another attribute follows directly, as in a="1"b="2", the whitespace before the removed
    // one has to stay, or b would join the tag name.
    if (IsNameEnd(after) || (isNode && after == '?'))
        while (from > tagStart && IsSpace(uint8_t(m_strDoc[from - 1])))
            --from;
    SpliceTag(pos, isNode, from, to - from, std::string());
    return true;
}

bool CQNXMLDocument::FindPrevElement(const char* name) {
    if (!m_iPos)
        return false;
    // The flag ends the loop, as the first child's iElemPrev leads round to the last sibling. The
    // name is a plain one here; paths are not resolved.
    for (uint32_t pos = m_iPos; !Elem(pos).HasFlag(XMLElementRecord::FLAG_FIRST_CHILD);) {
        pos = Elem(pos).iElemPrev;
        if (NameMatches(pos, name)) {
            SetCurrent(m_iPosParent, pos, 0);
            return true;
        }
    }
    return false;
}

bool CQNXMLDocument::FindPrevChildElement(const char* name) {
    if (!m_iPos || !m_iPosChild)
        return false;
    for (uint32_t pos = m_iPosChild; !Elem(pos).HasFlag(XMLElementRecord::FLAG_FIRST_CHILD);) {
        pos = Elem(pos).iElemPrev;
        if (NameMatches(pos, name)) {
            SetCurrent(m_iPosParent, m_iPos, pos);
            return true;
        }
    }
    return false;
}

// Stores the deepest cursor that is set, with its kind: 2 for a child, 1 for the current element,
// 0 for the parent alone. A current node is not remembered, and saving under the same name again
// replaces the entry.
void CQNXMLDocument::SavePosition(const std::string& name) {
    if (m_iPosChild)
        m_savedPositions[name] = {m_iPosChild, 2};
    else if (m_iPos)
        m_savedPositions[name] = {m_iPos, 1};
    else
        m_savedPositions[name] = {m_iPosParent, 0};
}

bool CQNXMLDocument::RestorePosition(const std::string& name) {
    auto it = m_savedPositions.find(name);
    if (it == m_savedPositions.end())
        return false;
    // The other cursors are derived from the links at this moment, so a saved place stays usable
    // after edits elsewhere have shifted the offsets.
    const uint32_t pos = it->second.pos;
    switch (it->second.kind) {
    case 2: {
        const uint32_t current = Elem(pos).iElemParent;
        SetCurrent(Elem(current).iElemParent, current, pos);
        break;
    }
    case 1:
        SetCurrent(Elem(pos).iElemParent, pos, 0);
        break;
    default:
        SetCurrent(pos, 0, 0);
        break;
    }
    return true;
}

// Parses markup that is already in the text and hangs its elements under parent, behind `after`. A
// temporary record plays the part of the document for the parser and catches its error flag.
// Returns whether the markup was free of errors, with the first new element in `first`.
bool CQNXMLDocument::ParseInto(uint32_t parent, uint32_t after, uint32_t start, uint32_t length,
                               int32_t delta, uint32_t& first) {
    // ParseElements overwrites the error text; errors in inserted markup are reported through the
    // return value only.
    const std::string keptError = m_strError;
    const uint32_t temp = AllocatePosition();
    Elem(temp) = XMLElementRecord{};
    // With the parent's own level, the parsed elements come out one level below the parent.
    Elem(temp).SetLevel(parent ? Elem(parent).Level() : 0);
    XMLTokenReader reader(std::string_view(m_strDoc).substr(start, length), m_nDocFlags);
    ParseElements(temp, reader);
    m_strError = keptError;
    // Taken after parsing, as the table may have moved while it grew.
    const XMLElementRecord& tempRec = Elem(temp);
    first = tempRec.iElemChild;
    const bool clean = !tempRec.HasFlag(XMLElementRecord::FLAG_NOT_WELL_FORMED);
    // The parser recorded offsets within the markup; move them to where the markup now lies.
    std::vector<uint32_t> pending;
    for (uint32_t c = first; c; c = Elem(c).iElemNext)
        pending.push_back(c);
    while (!pending.empty()) {
        const uint32_t p = pending.back();
        pending.pop_back();
        Elem(p).nStart += start;
        for (uint32_t c = Elem(p).iElemChild; c; c = Elem(c).iElemNext)
            pending.push_back(c);
    }
    uint32_t last = 0;
    for (uint32_t c = first; c;) {
        // LinkAfter replaces the sibling link, so the next element is read first.
        const uint32_t next = Elem(c).iElemNext;
        LinkAfter(c, parent, last ? last : after);
        last = c;
        c = next;
    }
    Elem(temp).iElemChild = 0;
    Elem(temp).iElemNext = 0;
    FreePosition(temp);
    // The new elements already have their final offsets, so only what follows the last of them is
    // shifted. Without any element the edit counts as a plain node.
    if (last)
        AdjustOffsets(last, delta, true);
    else
        AdjustForNode(parent, after, delta);
    return clean;
}

// The markup is inserted even when it is faulty. The result says whether it was exactly one clean
// element that fills the markup from end to end, so surrounding whitespace or a second element
// also gives false.
bool CQNXMLDocument::AddSubDocument(const char* markup, uint32_t flags) {
    const bool child = (flags & MNF_CHILD) != 0;
    if (!markup || !*markup || (child && !m_iPos))
        return false;
    // Existing content is never replaced by this method; SetElementContentAt is the one that does
    // so.
    flags &= ~MNF_REPLACE;
    const Placement place = PlaceNew(flags);
    Insertion ins;
    ins.flags = flags;
    ins.markup = markup;
    if (!PlanInsertion(ins, place.parent, place.ref, place.refIsNode))
        return false;
    const int32_t delta = ApplyInsertion(ins);
    uint32_t first = 0;
    const bool clean =
        ParseInto(place.parent, place.after, ins.newStart, ins.markupLength, delta, first);
    // One element, and it ends where the markup ends.
    const bool wellFormed = clean && first && Elem(first).nStart == ins.newStart &&
                            Elem(first).nLength == ins.markupLength;
    if (child)
        SetCurrent(m_iPosParent, m_iPos, first ? first : m_iPosChild);
    else
        SetCurrent(place.parent, first ? first : m_iPos, 0);
    return wellFormed;
}

bool CQNXMLDocument::SetElementContentAt(uint32_t pos, const char* markup) {
    if (!ValidPos(pos))
        return false;
    Insertion ins;
    ins.flags = MNF_REPLACE | MNF_WITHNOLINES;
    ins.markup = markup ? markup : "";
    // An element made of one tag has no content, so clearing it need not open it up into a start
    // and an end tag.
    if (ins.markup.empty() && Elem(pos).StartTagLen() == Elem(pos).nLength)
        return true;
    PlanInsertion(ins, pos, 0, false);
    const int32_t delta = ApplyInsertion(ins);
    uint32_t first = 0;
    // The length of pos needs no change here, because ParseInto adjusts it as the parent of the
    // new content.
    const bool clean = ParseInto(pos, 0, ins.newStart, ins.markupLength, delta, first);
    // The flag describes the content as it is now, so it is set or cleared by this parse alone.
    if (clean)
        Elem(pos).ClearFlag(XMLElementRecord::FLAG_ILL_FORMED_INSIDE);
    else
        Elem(pos).SetFlag(XMLElementRecord::FLAG_ILL_FORMED_INSIDE);
    // Cursors inside the old content are gone.
    if (m_iPosChild && !ValidPos(m_iPosChild))
        m_iPosChild = 0;
    if (m_iPos && !ValidPos(m_iPos))
        SetCurrent(m_iPosParent, 0, 0);
    ClearNode();
    // ClearNode resets only offset and length, so the type is brought back in line with the
    // current element.
    m_nNodeType = m_iPos ? uint32_t(MNT_ELEMENT) : 0u;
    return clean;
}
