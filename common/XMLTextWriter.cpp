#include "common/XMLTextWriter.h"

#include "common/QNXMLDocument.h"

namespace {

constexpr std::string_view kLineBreak = "\r\n";

// The document refuses an element whose tags its table cannot record.
bool Fits(std::string_view name, std::string_view text) {
    return name.size() + 4 <= XMLElementRecord::MAX_START_TAG &&
           (text.empty() || name.size() + 3 <= XMLElementRecord::MAX_END_TAG);
}

} // namespace

void CXMLTextWriter::Append(std::string_view name, std::string_view text, Element& element) {
    element.start = m_text.size();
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
        AppendEscapedXMLText(m_text, text, 0);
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
        m_text.resize(m_text.size() - kLineBreak.size() - current.nameLength - 3);
    } else {
        if (current.nameLength + 3 > XMLElementRecord::MAX_END_TAG)
            return false;
        m_text.resize(current.tagEnd);
        m_text += '>';
        m_text += kLineBreak;
    }
    current.expanded = true;
    return true;
}

void CXMLTextWriter::Close() {
    const Element& current = m_open.back();
    if (current.expanded) {
        m_text.append("</").append(Name(current)).append(">");
        if (current.lineAfter)
            m_text += kLineBreak;
    }
    m_open.pop_back();
}

bool CXMLTextWriter::AddProcessingInstruction(std::string_view text) {
    if (m_anyElement)
        return false;
    m_text.append("<?").append(text).append("?>").append(kLineBreak);
    return true;
}

bool CXMLTextWriter::AddElement(std::string_view name, std::string_view text) {
    if (!Fits(name, text))
        return false;
    if (!m_open.empty())
        Close();
    Element element;
    Append(name, text, element);
    m_open.push_back(element);
    m_childOpen = false;
    return true;
}

bool CXMLTextWriter::AddRootElement(std::string_view name) {
    if (m_anyElement || name.size() + 3 > XMLElementRecord::MAX_END_TAG)
        return false;
    m_open.push_back(
        {m_text.size(), name.size(), m_text.size() + 1 + name.size(), false, true, false});
    m_text.append("<").append(name).append(">").append(kLineBreak);
    m_anyElement = true;
    m_childOpen = false;
    return true;
}

bool CXMLTextWriter::AddChildElement(std::string_view name, std::string_view text) {
    if (m_open.empty() || !Fits(name, text) || !Expand())
        return false;
    Append(name, text, m_child);
    m_childOpen = true;
    return true;
}

bool CXMLTextWriter::AddChildElement(std::string_view name, double value) {
    const auto result =
        std::to_chars(m_number, m_number + sizeof m_number, value, std::chars_format::fixed, 6);
    if (result.ec != std::errc())
        return false;
    return AddChildElement(name, std::string_view(m_number, size_t(result.ptr - m_number)));
}

bool CXMLTextWriter::SetChildAttribute(std::string_view name, std::string_view value) {
    if (!m_childOpen)
        return false;
    std::string attribute;
    attribute.reserve(name.size() + value.size() + 4);
    attribute.append(" ").append(name).append("=\"");
    AppendEscapedXMLText(attribute, value, CQNXMLDocument::MNF_ESCAPEQUOTES);
    attribute += '"';
    // The child is the last thing written; an attribute of the same name is replaced.
    const std::string_view tag =
        std::string_view(m_text).substr(m_child.start, m_child.tagEnd - m_child.start);
    size_t at = m_child.tagEnd, removed = 0;
    const size_t found = tag.find(std::string_view(attribute).substr(0, name.size() + 3));
    if (found != std::string_view::npos) {
        at = m_child.start + found;
        removed = tag.find('"', found + name.size() + 3) + 1 - found;
    }
    const size_t tagClose = m_child.hasText ? 1 : 2; // ">" or "/>"
    if (m_child.tagEnd - m_child.start + tagClose + attribute.size() - removed >
        XMLElementRecord::MAX_START_TAG)
        return false;
    m_text.replace(at, removed, attribute);
    m_child.tagEnd += attribute.size() - removed;
    return true;
}

bool CXMLTextWriter::EnterElement() {
    if (!m_childOpen)
        return false;
    m_open.push_back(m_child);
    m_childOpen = false;
    return true;
}

bool CXMLTextWriter::LeaveElement() {
    if (m_open.size() < 2)
        return false;
    Close();
    m_childOpen = false;
    return true;
}

std::string CXMLTextWriter::TakeText() {
    while (!m_open.empty())
        Close();
    m_childOpen = false;
    m_anyElement = false;
    std::string text;
    text.swap(m_text);
    return text;
}
