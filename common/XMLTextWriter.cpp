/*
 * Appends XML to m_text and remembers by offsets what may still change. A child is first written
 * whole; it can then take attributes, and be entered to take children of its own, when Expand
 * strips its end and Close later writes the end tag from m_openNames. Offsets count from the start
 * of the whole output, so At must convert them before they index m_text, whose earlier part the
 * sink may have taken. TakeText or Finish closes what is open and resets the text for another
 * document.
 */
#include "common/XMLTextWriter.h"

#include "common/QNXMLDocument.h"
#include "platform/HostText.h"

#include <algorithm>

namespace {

constexpr std::string_view kLineBreak = "\r\n";
// The size that the kept text reaches before a piece is handed to the sink.
constexpr size_t kHandOnSize = size_t(1) << 20;

// The document refuses an element whose tags its table cannot record.
bool Fits(std::string_view name, std::string_view text) {
    // The end tag "</name>" is three characters longer than the name. It counts here only when
    // there is text; for an element written empty, Expand checks it once a child needs it.
    return name.size() + 4 <= XMLElementRecord::MAX_START_TAG &&
           (text.empty() || name.size() + 3 <= XMLElementRecord::MAX_END_TAG);
}

uint64_t NameHash(std::string_view name) {
    // 64-bit FNV-1a. Sibling names are compared by this hash alone, which affects nothing but the
    // run numbers in the noted places.
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : name)
        hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

bool HoldsControlCharacter(std::string_view text) {
    // Read as unsigned, so that bytes from 0x80 up do not turn negative and pass for control
    // characters.
    for (unsigned char c : text)
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
            return true;
    return false;
}

} // namespace

void CXMLTextWriter::NoteControlCharacters(std::string_view text, std::string_view name, size_t run,
                                           std::string_view attribute) {
    if (!HoldsControlCharacter(text))
        return;
    std::string place;
    size_t nameStart = 0;
    for (size_t i = 0; i < m_open.size(); ++i) {
        const std::string_view openName = std::string_view(m_openNames).substr(nameStart, m_open[i].nameLength);
        // The names lie end to end without separators, so the offset has to pass the root's name
        // too, before the root is skipped.
        nameStart += m_open[i].nameLength;
        if (i == 0)
            continue; // the root
        place.append(openName);
        if (i > 1)
            place.append(" ").append(std::to_string(m_open[i].run));
        place += '/';
    }
    place.append(name);
    if (run > 1)
        place.append(" ").append(std::to_string(run));
    if (!attribute.empty())
        place.append("/@").append(attribute);
    if (std::find(m_controlPlaces.begin(), m_controlPlaces.end(), place) == m_controlPlaces.end())
        m_controlPlaces.push_back(std::move(place));
}

void CXMLTextWriter::AppendEscaped(std::string& out, std::string_view text, uint32_t flags) const {
    const size_t from = out.size();
    AppendEscapedXMLText(out, text, flags);
    if (m_referenced.none())
        return;
    // Only what was just appended is searched; without a referenced byte it stays as it is,
    // uncopied.
    size_t first = from;
    while (first < out.size() && !m_referenced[uint8_t(out[first])])
        ++first;
    if (first == out.size())
        return;
    // References are put in after the escaping, so that their "&" is not escaped in turn.
    const std::string rest = out.substr(first);
    out.resize(first);
    for (const char c : rest) {
        if (m_referenced[uint8_t(c)])
            out.append("&#").append(std::to_string(uint32_t(CharFromText(c)))).append(";");
        else
            out += c;
    }
}

bool CXMLTextWriter::WritableName(std::string_view name, const char* what) {
    if (m_referenced.none() || !m_referencedInNames)
        return true;
    for (const char c : name) {
        if (!m_referenced[uint8_t(c)])
            continue;
        // Only the first refused name is kept for the message.
        if (m_unwritable.empty())
            m_unwritable = std::string("the ") + what + " name \"" + std::string(name) + "\" holds " +
                           CharacterLabel(CharFromText(c));
        return false;
    }
    return true;
}

void CXMLTextWriter::HandOn() {
    if (!m_sink || m_sinkFailed || m_text.size() < kHandOnSize)
        return;
    if (!m_sink(m_text)) {
        // From here on the text gathers in m_text and m_handedOn stands still, so At remains
        // right; Finish reports the failure.
        m_sinkFailed = true;
        return;
    }
    m_handedOn += m_text.size();
    m_text.clear();
}

void CXMLTextWriter::Open(const Element& element, std::string_view name) {
    m_open.push_back(element);
    m_openNames += name;
}

void CXMLTextWriter::Append(std::string_view name, std::string_view text, Element& element, Element* parent) {
    // Has to come before the new child is written: bytes handed on can no longer be reached
    // through At, and the child may still change.
    HandOn();
    element.run = 1;
    element.lastChildName = 0;
    element.lastChildRun = 0;
    if (parent) {
        const uint64_t hash = NameHash(name);
        // Counts same-named siblings in direct succession: children a, a, b, a get the runs 1, 2,
        // 1, 1.
        element.run = parent->lastChildName == hash ? parent->lastChildRun + 1 : 1;
        parent->lastChildName = hash;
        parent->lastChildRun = element.run;
    }
    NoteControlCharacters(text, name, element.run, {});
    element.start = m_handedOn + m_text.size();
    element.nameLength = name.size();
    element.tagEnd = element.start + 1 + name.size();
    element.hasText = !text.empty();
    element.expanded = false;
    element.lineAfter = true;
    m_text += '<';
    m_text += name;
    if (text.empty()) {
        m_text += "/>";
    } else {
        m_text += '>';
        AppendEscaped(m_text, text, 0);
        m_text.append("</").append(name).append(">");
    }
    m_text += kLineBreak;
    m_anyElement = true;
}

bool CXMLTextWriter::Expand() {
    Element& current = m_open.back();
    if (current.expanded)
        return true;
    // The current element is the last thing written, whole: its end comes off and is written
    // again when it closes.
    if (current.hasText) {
        // Takes off "</", the name, ">" and the line break: "<a>x</a>\r\n" loses 6 bytes and
        // leaves "<a>x", so the first child follows the text directly.
        m_text.resize(m_text.size() - kLineBreak.size() - current.nameLength - 3);
    } else {
        if (current.nameLength + 3 > XMLElementRecord::MAX_END_TAG)
            return false;
        // tagEnd is the place of the "/" here, so "<a/>\r\n" is cut to "<a" and becomes "<a>\r\n".
        m_text.resize(At(current.tagEnd));
        m_text += '>';
        m_text += kLineBreak;
    }
    current.expanded = true;
    return true;
}

void CXMLTextWriter::Close() {
    const Element& current = m_open.back();
    // The innermost name is the last in m_openNames and is dropped together with its entry. An
    // element that was never expanded already has its end in the text.
    const size_t nameStart = m_openNames.size() - current.nameLength;
    if (current.expanded) {
        m_text.append("</").append(m_openNames, nameStart, current.nameLength).append(">");
        if (current.lineAfter)
            m_text += kLineBreak;
    }
    m_openNames.resize(nameStart);
    m_open.pop_back();
}

bool CXMLTextWriter::AddProcessingInstruction(std::string_view text) {
    if (m_anyElement)
        return false;
    m_text.append("<?").append(text).append("?>").append(kLineBreak);
    return true;
}

bool CXMLTextWriter::AddRootElement(std::string_view name) {
    if (m_anyElement || name.size() + 3 > XMLElementRecord::MAX_END_TAG || !WritableName(name, "element"))
        return false;
    const size_t start = m_handedOn + m_text.size();
    // The root starts out expanded, so Expand leaves it alone, and without lineAfter its end tag
    // is the last thing in the text.
    Open({start, name.size(), start + 1 + name.size(), false, true, false, 1, 0, 0}, name);
    m_text.append("<").append(name).append(">").append(kLineBreak);
    m_anyElement = true;
    m_childOpen = false;
    return true;
}

bool CXMLTextWriter::AddChildElement(std::string_view name, std::string_view text) {
    // Filtered first, since the new text decides whether the element needs an end tag and what is
    // escaped.
    if (m_filter && m_filter(text, m_filtered))
        text = m_filtered;
    // Expand comes last because it changes the text: a child refused by an earlier check leaves
    // everything as it was.
    if (m_open.empty() || !Fits(name, text) || !WritableName(name, "element") || !Expand())
        return false;
    Append(name, text, m_child, &m_open.back());
    m_childOpen = true;
    return true;
}

bool CXMLTextWriter::SetChildAttribute(std::string_view name, std::string_view value) {
    if (!m_childOpen || !WritableName(name, "attribute"))
        return false;
    if (m_filter && m_filter(value, m_filtered))
        value = m_filtered;
    {
        const std::string childName(std::string_view(m_text).substr(At(m_child.start) + 1, m_child.nameLength));
        NoteControlCharacters(value, childName, m_child.run, name);
    }
    // Built apart from m_text, so that the length can be checked before anything is changed.
    std::string attribute;
    attribute.reserve(name.size() + value.size() + 4);
    attribute.append(" ").append(name).append("=\"");
    AppendEscaped(attribute, value, CQNXMLDocument::MNF_ESCAPEQUOTES);
    attribute += '"';
    // The child is the last thing written, its attributes as this writer wrote them: each
    // ' name="value"', the value's quotes escaped. One of the same name is replaced.
    const size_t start = At(m_child.start), tagEnd = At(m_child.tagEnd);
    // Without a match the attribute goes in at tagEnd and replaces nothing. Setting x to 22 in "<a
    // x="1"/>" finds pos 2, equals 4 and valueEnd 8: 6 bytes give way to 7, and tagEnd moves from
    // 8 to 9.
    size_t at = tagEnd, removed = 0;
    for (size_t pos = start + 1 + m_child.nameLength; pos < tagEnd;) {
        const size_t equals = m_text.find('=', pos);
        const size_t valueEnd = m_text.find('"', equals + 2) + 1;
        if (std::string_view(m_text).substr(pos + 1, equals - pos - 1) == name) {
            at = pos;
            removed = valueEnd - pos;
            break;
        }
        pos = valueEnd;
    }
    const size_t tagClose = m_child.hasText ? 1 : 2; // ">" or "/>"
    if (tagEnd - start + tagClose + attribute.size() - removed > XMLElementRecord::MAX_START_TAG)
        return false;
    m_text.replace(at, removed, attribute);
    m_child.tagEnd += attribute.size() - removed;
    return true;
}

bool CXMLTextWriter::EnterElement() {
    if (!m_childOpen)
        return false;
    // Copies only the child's record and name. Its text stays whole until Expand, so an element
    // entered and left without children keeps its short form.
    Open(m_child, std::string_view(m_text).substr(At(m_child.start) + 1, m_child.nameLength));
    m_childOpen = false;
    return true;
}

bool CXMLTextWriter::LeaveElement() {
    // A single open element is the root, which only CloseAll ends.
    if (m_open.size() < 2)
        return false;
    Close();
    // An end tag may now follow the last child, so it can take no more attributes.
    m_childOpen = false;
    return true;
}

void CXMLTextWriter::CloseAll() {
    while (!m_open.empty())
        Close();
    m_childOpen = false;
    // Lets a processing instruction and a root be written again. The noted control character
    // places and the unwritable name are kept.
    m_anyElement = false;
}

std::string CXMLTextWriter::TakeText() {
    CloseAll();
    m_handedOn = 0;
    std::string text;
    text.swap(m_text);
    return text;
}

bool CXMLTextWriter::Finish() {
    CloseAll();
    // A sink that has refused a piece is not called again, and no empty piece is passed. The state
    // is reset below whatever the outcome.
    const bool ok = m_sink && !m_sinkFailed && (m_text.empty() || m_sink(m_text));
    m_text.clear();
    m_handedOn = 0;
    m_sinkFailed = false;
    return ok;
}
