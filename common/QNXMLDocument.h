// The one XML class of the system. The document lives as a single 8-bit text; a one-pass
// parser records beside it where every element starts, how long its tags are and how the
// elements are linked. Three cursors (parent, current element, child) walk that table; edits
// splice the text once and shift the recorded offsets. Every XML file goes through it.
#pragma once

#include "common/XMLTableSegment.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One record of the element-position table.
struct XMLElementRecord {
    // Start-tag length lives in bits 0-19 and 21, end-tag length in bits 22-31; bit 20 is
    // neither and survives every write of either length.
    static constexpr uint32_t START_TAG_MASK = 0x2FFFFF;
    static constexpr uint32_t MAX_START_TAG = 0xFFFFF;
    static constexpr uint32_t MAX_END_TAG = 0x3FF;

    static constexpr uint32_t FLAG_FREED = 0x20000;
    static constexpr uint32_t FLAG_FIRST_CHILD = 0x80000;
    static constexpr uint32_t FLAG_NO_END_TAG = 0x100000;
    static constexpr uint32_t FLAG_ILL_FORMED_INSIDE = 0x200000;
    static constexpr uint32_t FLAG_NOT_WELL_FORMED = 0x800000;

    uint32_t nStart;
    uint32_t nLength;
    uint32_t nTagLengths;
    uint32_t nFlags; // level in the low 16 bits
    uint32_t iElemParent;
    uint32_t iElemChild;
    uint32_t iElemNext;
    uint32_t iElemPrev;

    uint32_t StartTagLen() const { return nTagLengths & START_TAG_MASK; }
    uint32_t EndTagLen() const { return nTagLengths >> 22; }
    void SetStartTagLen(uint32_t n) {
        nTagLengths = (nTagLengths & ~START_TAG_MASK) | (n & START_TAG_MASK);
    }
    void SetEndTagLen(uint32_t n) { nTagLengths = (nTagLengths & 0x3FFFFF) | (n << 22); }
    uint32_t Level() const { return nFlags & 0xFFFF; }
    void SetLevel(uint32_t level) { nFlags = (nFlags & ~0xFFFFu) | (level & 0xFFFF); }
    bool HasFlag(uint32_t f) const { return (nFlags & f) != 0; }
    void SetFlag(uint32_t f) { nFlags |= f; }
    void ClearFlag(uint32_t f) { nFlags &= ~f; }
};

// Scanning state shared by the node scanner, the name reader and the attribute reader.
struct XMLTokenReader {
    static constexpr uint32_t FLAG_IGNORE_CASE = 8;

    XMLTokenReader(std::string_view text, uint32_t flags) : m_text(text), m_nFlags(flags) {}

    int64_t m_nNameStart = 0;
    int64_t m_nNameEnd = -1; // inclusive; start - 1 for an empty name
    uint32_t m_nNext = 0;
    std::string_view m_text;
    uint32_t m_nFlags = 0;

    // The byte at an offset; NUL past the end, which ends every scan.
    unsigned char At(size_t i) const { return i < m_text.size() ? uint8_t(m_text[i]) : 0; }
    std::string_view Name() const {
        return m_nNameEnd < m_nNameStart
                   ? std::string_view()
                   : m_text.substr(size_t(m_nNameStart), size_t(m_nNameEnd - m_nNameStart + 1));
    }
};

// The scanner's output record.
struct XMLTagStackEntry {
    static constexpr uint32_t FLAG_EMPTY_ELEMENT = 0x10000;

    int nNodeType = 0;
    uint32_t nStart = 0;
    uint32_t nLength = 0;
    uint32_t nNodeFlags = 0;
    std::string strMessage; // of an ill-formed node; a tag's name is the reader's Name()
};

// Node codes of the scanner beyond the node types.
enum : int { XML_SCAN_END_TAG = 0, XML_SCAN_ILL_FORMED = -1, XML_SCAN_END_OF_TEXT = -2 };

// Scans one node from the reader's next position into the entry and advances the reader;
// returns the node type, or one of the scanner codes above.
int ParseNextXMLNode(XMLTokenReader& reader, XMLTagStackEntry& entry);
// The same for the next node that is not text or whitespace: those before it are passed over
// as scanning them one by one would.
int ParseNextXMLMarkup(XMLTokenReader& reader, XMLTagStackEntry& entry);

// Escapes a text for markup (flags as the insertion flags: 0x100 also quotes, 8 keeps
// well-formed entity references).
std::string EscapeXMLText(std::string_view text, uint32_t flags);
// The same, appended to out.
void AppendEscapedXMLText(std::string& out, std::string_view text, uint32_t flags);
// The length of the numeric character reference ("&#233;", "&#x20AC;") at AT, with the
// character it stands for; 0 when none stands there.
size_t CharacterReferenceAt(std::string_view text, size_t at, char32_t& character);
// The offset of the first numeric character reference outside comments and CDATA sections
// whose character code page 1252 cannot hold, with its length and character; npos when none.
// A file holding one is refused when it is read, as the character itself would be.
size_t FindUnheldReference(std::string_view text, size_t& length, char32_t& character);
// Replaces the predefined entities and the numeric references that have a byte of program
// text (codes 1 to 255 that byte, a higher one its character in code page 1252: "&#128;" and
// "&#8364;" are both byte 80); a reference to any other character stays as written.
std::string UnescapeXMLText(std::string_view text);

// An error of the reader, whose places are offsets in the text it parsed ("at offset 120") or
// byte offsets in the file ("at byte offset 123", inFile), with each place as PLACE gives it
// ("at byte offset 123, line 4"): where it lies in the file.
std::string WithFilePlaces(std::string_view error, const std::function<std::string(uint64_t offset, bool inFile)>& place);
// A place in a file as errors name it: "byte offset 123, line 4".
std::string FilePlaceText(uint64_t byteOffset, uint64_t line);

// Whether C ends the run of text that the message refusing a file for a character shows around
// it (markup or a line break), so that a name in an attribute or element is shown whole.
bool EndsMessageRun(char c);
// The sentence that refuses a file of FORM ("UTF-16LE", "iso-8859-15") for a character the
// 8-bit text cannot hold, at its byte offset in the file, with the run around it when given.
std::string UnholdableCharacterMessage(const std::string& form, char32_t character, uint64_t offset,
                                       const std::string& context);

// Whether the text holds a numeric character reference whose character the 8-bit text cannot
// hold (see FindUnheldReference); true with the sentence that refuses the file, naming it with
// its byte offset in the file: the text starts after a mark of `mark` bytes and has `unit`
// bytes a character there, and UTF8 tells that its bytes are UTF-8 still.
bool RefusesUnheldReference(std::string_view text, size_t mark, size_t unit, bool utf8, std::string& message);

// File conversions and Base64.
// What ReadXMLTextFile says of a file it read (its message, which a parse error follows): READ
// bytes after the mark, or UTF-16LE units, which became textBytes of text.
std::string XMLFileReadSummary(uint32_t docFlags, size_t read, size_t textBytes);
bool ReadXMLTextFile(const std::string& path, std::string& text, std::string& message,
                     uint32_t& docFlags);
bool WriteXMLTextFile(const std::string& path, const std::string& text, std::string& message,
                      uint32_t& docFlags);
std::string GetDeclaredXMLEncoding(std::string_view text);
// How far into a file its XML declaration must end: a declaration holds a version, an encoding
// name and a standalone flag, so a reader never reads further for it.
constexpr size_t kXMLDeclarationBound = 512;
// Reads the XML declaration at the start of the text (after any byte-order mark) within
// kXMLDeclarationBound bytes: declared tells whether there is one, encoding the name it gives
// (empty for none). False with the sentence that refuses the file when the declaration does not
// end within the bound, gives a value without its closing quote, or names its encoding by a text
// that is no encoding name (a letter, then letters, digits, ".", "_", "-"): a NUL, a space, "//".
bool ReadXMLDeclaration(std::string_view text, bool& declared, std::string& encoding, std::string& refusal);
// The Unicode form an encoding name stands for, under every name the host's converter knows for
// it ("UTF-8", "utf8", "utf-16le", "UCS-4", ...); None for any other encoding and for a name the
// converter does not know.
enum class EUnicodeForm { None, Utf8, Utf16, Utf32, Utf7 };
EUnicodeForm UnicodeFormOfEncoding(const std::string& name);
// XML's rule for 8-bit files: no declared encoding (empty), or one that names UTF-8, means the
// bytes are UTF-8.
bool DeclaresUTF8(const std::string& encoding);
// The Unicode form that the first bytes of a file (at least four where it has them) show and that
// the reader does not take, as the sentence names it ("UTF-32 text, little-endian, ..."); empty
// for a form it takes.
std::string UnreadUnicodeForm(std::string_view head);
// UTF-8 from byte `from` of text on as program text, in place (decoding never lengthens it); false
// at a sequence that is no character or a character code page 1252 cannot hold, with the
// sentence that refuses the file at its byte offset (text[from] standing at `offset` of the file).
bool UTF8ToTextInPlace(std::string& text, size_t from, size_t offset, std::string& message);
std::string UTF8ToANSI(std::string_view text, int* unconvertible = nullptr);
std::string ANSIToUTF8(std::string_view text);
// The text as UTF-16LE units, without a byte-order mark: each byte one unit, the character
// code page 1252 gives it (every such character is a single unit).
std::string TextToUTF16LE(std::string_view text);
// The same, appended to out.
void AppendTextAsUTF16LE(std::string_view text, std::string& out);
// COUNT UTF-16LE units at IN as program text at OUT (which may be IN itself); false at a unit
// code page 1252 cannot hold, or at a unit 0, where the whole file's reader ends the text.
bool UTF16LEToText(const char* in, size_t count, char* out);
std::string XMLBase64Encode(const unsigned char* data, size_t length);
// With a buffer size of 0 returns the size needed; else the bytes decoded, or 0 when the
// buffer is too small or the text is empty.
int XMLBase64Decode(std::string_view text, unsigned char* buffer, int bufferSize);

class CXMLOpenNameIndex;

class CQNXMLDocument {
public:
    // Node types; bits, so that node walking can take a mask.
    enum NodeType : uint32_t {
        MNT_ELEMENT = 1,
        MNT_TEXT = 2,
        MNT_WHITESPACE = 4,
        MNT_CDATA_SECTION = 8,
        MNT_PROCESSING_INSTRUCTION = 16,
        MNT_COMMENT = 32,
        MNT_DOCUMENT_TYPE = 64,
        MNT_LONE_END_TAG = 128,
        MNT_NODE_ERROR = 0x8000,
    };
    // Document flags.
    enum DocFlags : uint32_t {
        MDF_UTF16LEFILE = 1,
        MDF_MODIFIED = 2,
        MDF_UTF8PREAMBLE = 4,
        MDF_IGNORECASE = 8,
    };
    // Insertion flags.
    enum InsertFlags : uint32_t {
        MNF_WITHCDATA = 1,
        MNF_WITHNOLINES = 2,
        MNF_WITHXHTMLSPACE = 4,
        MNF_WITHREFS = 8,
        MNF_WITHNOEND = 0x10,
        MNF_ESCAPEQUOTES = 0x100,
        MNF_REPLACE = 0x1000,
        MNF_INSERT = 0x2000,
        MNF_CHILD = 0x4000,
    };

    CQNXMLDocument();
    explicit CQNXMLDocument(const char* text);
    explicit CQNXMLDocument(const std::string& text);
    CQNXMLDocument(const CQNXMLDocument& other);
    CQNXMLDocument& operator=(const CQNXMLDocument& other);
    ~CQNXMLDocument();

    bool SetDocument(const char* text);
    bool SetDocument(const std::string& text);
    bool SetDocument(std::string&& text);
    // Parses text as the document and hands back the storage of the text held before, whatever
    // it holds, so that a reader of many texts in turn reuses one buffer.
    bool SwapDocument(std::string& text);
    const std::string& GetDoc() const { return m_strDoc; }
    bool ParseDocument();
    bool IsWellFormed() const;
    const std::string& GetError() const { return m_strError; }
    uint32_t GetDocFlags() const { return m_nDocFlags; }
    void SetDocFlags(uint32_t flags) { m_nDocFlags = flags; }

    // Files (byte-order marks and encodings).
    bool LoadFile(const std::string& path);
    bool SaveFile(const std::string& path);

    // Cursor moves.
    bool FindElement(const char* name = nullptr);
    bool FindChildElement(const char* name = nullptr);
    bool FindElement(const std::string& name) { return FindElement(name.c_str()); }
    bool FindChildElement(const std::string& name) { return FindChildElement(name.c_str()); }
    bool EnterElement();
    bool LeaveElement();
    void ResetChildPosition() { m_iPosChild = 0; }
    void RestartLevel();
    void ResetToTop();
    // Sets the three positions directly; false (nothing changed) for a position that names no
    // element.
    bool SetPositions(uint32_t parent, uint32_t current, uint32_t child);
    // Selects the next node whose type is in the mask (0 = any); returns its type or 0.
    uint32_t FindNextNode(uint32_t typeMask = 0);

    uint32_t GetParentPosition() const { return m_iPosParent; }
    uint32_t GetPosition() const { return m_iPos; }
    uint32_t GetChildPosition() const { return m_iPosChild; }
    uint32_t GetNodeType() const { return m_nNodeType; }

    // Reading.
    std::string GetElementNameAt(uint32_t pos) const;
    // The same name as it stands in the text, valid until the document changes.
    std::string_view GetElementNameViewAt(uint32_t pos) const;
    // Whether that name is exactly this one (as GetElementNameViewAt(pos) == name), compared
    // in place without measuring the name first.
    bool ElementNameIs(uint32_t pos, std::string_view name) const;
    std::string GetTagName() const { return GetElementNameAt(m_iPos); }
    std::string GetChildElementName() const { return GetElementNameAt(m_iPosChild); }
    std::string GetNodeName() const;
    std::string GetElementTextAt(uint32_t pos) const;
    // The same text without a string made for it: a view into the document when the text
    // stands there as it reads (valid until the document changes), else a view of `decoded`,
    // which is overwritten with it. One buffer serves any number of calls.
    std::string_view GetElementTextViewAt(uint32_t pos, std::string& decoded) const;
    std::string GetElementText() const;
    std::string GetChildElementText() const { return GetElementTextAt(m_iPosChild); }
    std::string GetAttributeAt(uint32_t pos, const char* name) const;
    std::string GetAttribute(const char* name) const;
    std::string GetChildAttribute(const char* name) const {
        return GetAttributeAt(m_iPosChild, name);
    }
    std::string GetOuterMarkupAt(uint32_t pos) const;
    std::string GetChildOuterMarkup() const { return GetOuterMarkupAt(m_iPosChild); }
    std::string GetInnerMarkupAt(uint32_t pos) const;
    // Name of the index-th attribute (0-based), or empty.
    std::string GetAttributeNameAt(uint32_t pos, int index) const;
    // "/name" per level from the top, with "[n]" when same-named siblings precede it.
    std::string GetElementPath(uint32_t pos) const;
    // For a document that holds one run of a longer list: the siblings of each name that came
    // before the run under that parent, counted into the paths of the run's elements there.
    // A parse forgets them.
    void SetSiblingsBeforeRun(uint32_t parent, std::map<std::string, int, std::less<>> counts) {
        m_iPosRunParent = parent;
        m_siblingsBeforeRun = std::move(counts);
    }

    // Visit tracking, for readers that must not drop what they do not know: from TrackVisits
    // on, every element the cursors stand on counts as visited. UnvisitedElements lists, in
    // document order, each element never visited whose parent was (its own descendants are not
    // listed again).
    void TrackVisits();
    std::vector<uint32_t> UnvisitedElements() const;
    // Counts an element as visited that a reader took by its position, without the cursors.
    void MarkVisited(uint32_t pos) {
        if (pos < m_visited.size())
            m_visited[pos] = 1;
    }

    // Editing.
    bool AddElementWithFlags(const char* name, const char* text, uint32_t flags);
    bool AddElement(const char* name, const char* text = nullptr, uint32_t flags = 0) {
        return AddElementWithFlags(name, text, flags);
    }
    bool AddElement(const char* name, int value, uint32_t flags = 0);
    bool AddChildElement(const char* name, const char* text = nullptr, uint32_t flags = 0) {
        return AddElementWithFlags(name, text, flags | MNF_CHILD);
    }
    bool AddChildElement(const char* name, int value, uint32_t flags = 0);
    bool InsertNode(uint32_t nodeType, const char* text, uint32_t flags = 0);
    bool InsertNodeBefore(uint32_t nodeType, const char* text) {
        return InsertNode(nodeType, text, MNF_INSERT);
    }
    bool SetAttributeAt(uint32_t pos, const char* name, const char* value);
    bool SetAttributeAt(uint32_t pos, const char* name, int value);
    bool SetAttribute(const char* name, const char* value) {
        return SetAttributeAt(m_iPos, name, value);
    }
    bool SetAttribute(const char* name, int value) { return SetAttributeAt(m_iPos, name, value); }
    bool SetChildAttribute(const char* name, const char* value) {
        return SetAttributeAt(m_iPosChild, name, value);
    }
    bool SetChildAttribute(const char* name, int value) {
        return SetAttributeAt(m_iPosChild, name, value);
    }
    // Removes the current element with its descendants; its previous sibling becomes current.
    bool RemoveElement();
    // Removes the current child element; its previous sibling becomes the child position.
    bool RemoveChildElement();
    // Removes the current non-element node; the element before it becomes current.
    bool RemoveNode();
    // Removes an attribute with the whitespace before it.
    bool RemoveAttributeAt(uint32_t pos, const char* name);
    // Replaces the text of an element without child elements (escaped, or as CDATA with flag 1).
    bool SetElementTextAt(uint32_t pos, const char* text, uint32_t flags = 0);
    bool SetElementText(const char* text, uint32_t flags = 0) {
        return SetElementTextAt(m_iPos, text, flags);
    }
    bool SetChildElementText(const char* text, uint32_t flags = 0) {
        return SetElementTextAt(m_iPosChild, text, flags);
    }
    // The previous element at this level (or child of the current element) whose name matches.
    bool FindPrevElement(const char* name = nullptr);
    bool FindPrevChildElement(const char* name = nullptr);

    // Inserts markup where AddElementWithFlags would put an element, with its elements in the
    // table; true when it was exactly one well-formed element.
    bool AddSubDocument(const char* markup, uint32_t flags = 0);
    // Replaces an element's whole content by markup; true when the markup parsed cleanly.
    bool SetElementContentAt(uint32_t pos, const char* markup);

    // Named saved positions; every parse drops them.
    void SavePosition(const std::string& name);
    bool RestorePosition(const std::string& name);

    // Table access (also for tests).
    const XMLElementRecord& ElementAt(uint32_t pos) const { return Elem(pos); }
    uint32_t GetTableCapacity() const { return m_nCapacity; }
    uint32_t GetSegmentCount() const { return uint32_t(m_segments.size()); }

    bool GrowPositionTable(uint32_t size);
    uint32_t AllocatePosition();
    uint32_t FreePosition(uint32_t pos);
    uint32_t ParseElements(uint32_t startPos, XMLTokenReader& reader);

private:
    struct Insertion;
    // Where a new element goes: its parent, the element or node it is placed against, and the
    // sibling it is linked after (0 = first child).
    struct Placement {
        uint32_t parent = 0;
        uint32_t ref = 0;
        uint32_t after = 0;
        bool refIsNode = false;
    };
    Placement PlaceNew(uint32_t flags) const;
    bool ParseInto(uint32_t parent, uint32_t after, uint32_t start, uint32_t length, int32_t delta,
                   uint32_t& first);

    XMLElementRecord& Elem(uint32_t pos) { return m_segments[pos >> 16][pos & 0xFFFF]; }
    const XMLElementRecord& Elem(uint32_t pos) const { return m_segments[pos >> 16][pos & 0xFFFF]; }
    void CopyFrom(const CQNXMLDocument& other);
    void ClearNode();
    bool ValidPos(uint32_t pos) const {
        return pos != 0 && pos < m_iPosFree && !Elem(pos).HasFlag(XMLElementRecord::FLAG_FREED);
    }
    bool TagBounds(uint32_t pos, uint32_t& tagStart, uint32_t& tagEnd, bool& isNode) const;
    bool RemoveAt(uint32_t pos, uint32_t& prevOut);
    void SetCurrent(uint32_t parent, uint32_t current, uint32_t child);
    std::string_view TagNameView(uint32_t pos) const;
    bool NameMatches(uint32_t pos, const char* name) const;
    uint32_t FindSibling(uint32_t first, const char* name) const;
    uint32_t NextInDocument(uint32_t pos) const;
    bool StepPredicateHolds(uint32_t pos, std::string_view predicate) const;
    // With onlyStart, the first step is tested on start alone, not on the siblings after it.
    uint32_t ResolvePath(uint32_t start, std::string_view path, bool onlyStart = false) const;
    uint32_t LocateElement(uint32_t start, uint32_t scope, const char* name) const;
    void LinkAfter(uint32_t pos, uint32_t parent, uint32_t after);
    void Unlink(uint32_t pos);
    void FreeWithDescendants(uint32_t pos);
    int32_t ReplaceContent(uint32_t pos, std::string markup, uint32_t flags);
    // Closes the open elements from innermost up to keep (not included), innermost first;
    // returns how many were closed.
    uint32_t CloseUnended(uint32_t innermost, uint32_t keep, std::string_view text,
                          CXMLOpenNameIndex& index);
    void AdjustOffsets(uint32_t pos, int32_t delta, bool afterPos);
    void AdjustForNode(uint32_t parent, uint32_t prevElem, int32_t delta);
    void Splice(uint32_t offset, uint32_t removed, const std::string& insert);
    // A splice inside the start tag of an element, or of the current processing instruction.
    void SpliceTag(uint32_t pos, bool isNode, uint32_t at, uint32_t removed,
                   const std::string& insert);
    bool PlanInsertion(Insertion& ins, uint32_t parent, uint32_t ref, bool refIsNode);
    int32_t ApplyInsertion(Insertion& ins);
    bool LocateAttribute(uint32_t tagStart, uint32_t tagEnd, bool isNode, const char* name,
                         uint32_t& valueStart, uint32_t& valueEnd, bool& hasValue,
                         uint32_t& insertAt) const;
    std::string NodeText() const;
    // The text between an element's tags when it has no child elements, else empty.
    std::string_view ElementContentView(uint32_t pos) const {
        if (!ValidPos(pos))
            return std::string_view();
        const XMLElementRecord& rec = Elem(pos);
        if (rec.iElemChild || rec.StartTagLen() == rec.nLength)
            return std::string_view();
        const uint32_t b = rec.nStart + rec.StartTagLen();
        const uint32_t e = rec.nStart + rec.nLength - rec.EndTagLen();
        if (e <= b)
            return std::string_view();
        return std::string_view(m_strDoc).substr(b, e - b);
    }
    // Content that is not plain text, with references replaced and CDATA sections taken in.
    void DecodeContent(std::string_view content, std::string& out) const;
    uint32_t WhitespaceRunEnd(uint32_t offset) const;
    uint32_t LastChild(uint32_t parent) const;

    std::string m_strDoc;
    std::string m_strError;
    uint32_t m_iPosParent = 0;
    uint32_t m_iPos = 0;
    uint32_t m_iPosChild = 0;
    uint32_t m_iPosFree = 1; // next fresh position
    uint32_t m_iPosDeleted = 0;
    uint32_t m_nNodeType = 0;
    uint32_t m_nNodeOffset = 0;
    uint32_t m_nNodeLength = 0;
    uint32_t m_nDocFlags = 0;
    std::vector<XMLTableSegment> m_segments;
    uint32_t m_nCapacity = 0;
    struct SavedPosition {
        uint32_t pos;
        int kind; // 2 child, 1 current, 0 parent only
    };
    std::map<std::string, SavedPosition> m_savedPositions;
    uint32_t m_iPosRunParent = 0;
    std::map<std::string, int, std::less<>> m_siblingsBeforeRun;
    // One byte per table position while visits are tracked; empty otherwise.
    std::vector<uint8_t> m_visited;
};
