// Writes an XML text in order, appending to one string, with exactly the bytes that the XML
// document's editing calls of the same names leave in a document: each child on a line of its
// own, an element without content written "<name/>", texts and attribute values escaped as the
// document escapes them. For writers that put a whole file together from their objects at once:
// nothing is parsed, no offsets are kept, and nothing written moves but the last element's tail.
// Numbers are written in the C locale's form whatever the process locale.
//
// With a sink the text is handed on in pieces as it grows, so that a large file is never held
// whole: only the last element written, which may still change, and what follows it are kept.
//
// The calls follow the document's cursors: the current element takes the children added, the
// child just added can take attributes until anything else is written, entering makes it the
// current element and leaving goes back to its parent.
#pragma once

#include <bitset>
#include <charconv>
#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class CXMLTextWriter {
public:
    // Takes a piece of the text, in order; false stops the writer handing on more.
    using Sink = std::function<bool(std::string_view)>;

    CXMLTextWriter() = default;
    explicit CXMLTextWriter(Sink sink) : m_sink(std::move(sink)) {}

    // Rewrites element texts and attribute values on their way out: true with the new text in
    // its second argument, false to write the text as it is. For a copy of a document that must
    // read differently where it is written; none by default.
    using TextFilter = std::function<bool(std::string_view, std::string&)>;
    void SetTextFilter(TextFilter filter) { m_filter = std::move(filter); }

    // The bytes that the file's encoding cannot hold as they are; none by default. In texts and
    // attribute values each is written as a numeric character reference to the character code
    // page 1252 gives it ("\x80" as "&#8364;"), which every XML reader, this program's too,
    // reads as that character. A name cannot be a reference: an element or attribute whose name
    // holds such a byte is not written, and GetUnwritableName says which; with inNames false,
    // names keep such bytes as they are (a form whose stored files always held them so).
    void SetReferencedBytes(const std::bitset<256>& bytes, bool inNames = true) {
        m_referenced = bytes;
        m_referencedInNames = inNames;
    }
    // The first name that was not written for such a byte, as «the element name "x" holds
    // U+00E9»; empty while every name was written.
    const std::string& GetUnwritableName() const { return m_unwritable; }

    // A processing instruction "<?text?>" on a line of its own; like the document's
    // InsertNodeBefore at the top, only before any element.
    bool AddProcessingInstruction(std::string_view text);
    // The root element as a document set to "<name>\r\n</name>" holds it, the current element:
    // its children follow on lines of their own and its end tag ends the text, with no line
    // break after it. Only before any element.
    bool AddRootElement(std::string_view name);
    // A child of the current element after its last one.
    bool AddChildElement(std::string_view name, std::string_view text = {});
    template <std::integral T> bool AddChildElement(std::string_view name, T value) {
        return AddChildElement(name, std::string_view(Number(value)));
    }
    // An attribute of the child just added; a second value for the same name replaces the
    // first. False once anything else has been written after that child.
    bool SetChildAttribute(std::string_view name, std::string_view value);
    template <std::integral T> bool SetChildAttribute(std::string_view name, T value) {
        return SetChildAttribute(name, std::string_view(Number(value)));
    }
    // The child just added becomes the current element.
    bool EnterElement();
    // Back to the parent of the current element, which stays the current element at the top.
    bool LeaveElement();

    // The elements (and attributes, "@name") written since the writer was made whose texts hold
    // a control character other than tab, line feed and carriage return, each once, as
    // "ArchiveFiles/FileData 3/Description" (below the root; a number counts an element among
    // the same-named siblings before it). XML 1.0 has no form for such a character: other XML
    // tools refuse the file, though this program reads it back.
    const std::vector<std::string>& GetControlCharacterPlaces() const { return m_controlPlaces; }

    // Ends every element still open and hands out the text; the writer starts afresh.
    // Without a sink only.
    std::string TakeText();
    // Ends every element still open and hands the rest of the text to the sink; false when the
    // sink refused a piece. The writer starts afresh.
    bool Finish();

private:
    // Positions count from the start of the whole text, pieces handed on included.
    struct Element {
        size_t start;      // its '<'
        size_t nameLength; // the name follows the '<'
        size_t tagEnd;     // where its start tag closes ("/>" or ">"), after the attributes
        bool hasText;
        bool expanded;  // its start tag is closed and its end tag not yet written
        bool lineAfter; // a line break follows its end
        size_t run = 1; // its number among the same-named siblings just before it
        uint64_t lastChildName = 0; // a hash of its last child's name,
        size_t lastChildRun = 0;    // and that child's run
    };

    // Formats into m_number; the returned view lives until the next call.
    template <std::integral T> std::string_view Number(T value) {
        const auto result =
            std::to_chars(m_number, m_number + sizeof m_number,
                          std::conditional_t<std::is_same_v<T, bool>, int, T>(value));
        return std::string_view(m_number, size_t(result.ptr - m_number));
    }
    // Appends the text escaped for markup (flags as AppendEscapedXMLText's), its referenced
    // bytes as references.
    void AppendEscaped(std::string& out, std::string_view text, uint32_t flags) const;
    // False, noting the first such name, when the name holds a referenced byte; what is
    // "element" or "attribute".
    bool WritableName(std::string_view name, const char* what);
    // Writes an element whole at the end of the text, as the next child of parent (null at the
    // top).
    void Append(std::string_view name, std::string_view text, Element& element, Element* parent);
    // Notes the place of a text with a control character XML cannot hold: the child named
    // name of the current element, or its attribute.
    void NoteControlCharacters(std::string_view text, std::string_view name, size_t run, std::string_view attribute);
    // Opens the current element's content so that a child can follow.
    bool Expand();
    // Writes the end of the current element, if it is not written whole, and leaves it.
    void Close();
    // Makes an element the current one; its name is kept apart, as its start tag may be handed
    // on before its end tag is written.
    void Open(const Element& element, std::string_view name);
    // Where a position of the whole text lies in what is kept.
    size_t At(size_t position) const { return position - m_handedOn; }
    // Hands on the text kept, once enough has gathered. Called before an element is written:
    // nothing written before it changes any more (the elements still open write only their end
    // tags, from the names kept apart).
    void HandOn();
    // Ends every element still open.
    void CloseAll();

    Sink m_sink;
    TextFilter m_filter;
    std::string m_filtered; // the last text the filter rewrote
    bool m_sinkFailed = false;
    size_t m_handedOn = 0;       // bytes given to the sink
    std::string m_text;          // what follows them
    std::vector<Element> m_open; // the current element last, its ancestors before it
    std::string m_openNames;     // their names, one after another
    Element m_child{};           // the child just added,
    bool m_childOpen = false;    // while it can take attributes or be entered
    bool m_anyElement = false;
    std::vector<std::string> m_controlPlaces;
    std::bitset<256> m_referenced;
    bool m_referencedInNames = true;
    std::string m_unwritable;
    char m_number[32];
};
