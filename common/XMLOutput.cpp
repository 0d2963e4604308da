/*
 * Passes each call on to the one target its constructor set, so a null m_writer means the
 * document. The document's calls take null-terminated strings, hence the copies of the views on
 * that path. Open both adds a child and enters it, and each Open that succeeds needs one Close.
 */
#include "common/XMLOutput.h"

#include "common/QNXMLDocument.h"
#include "common/XMLTextWriter.h"

#include <string>

bool CXMLOutput::AddChild(std::string_view name, std::string_view text,
                          std::initializer_list<Attribute> attributes) {
    bool ok;
    if (m_writer) {
        if (!m_writer->AddChildElement(name, text))
            return false;
        ok = true;
        for (const Attribute& attribute : attributes)
            ok = m_writer->SetChildAttribute(attribute.name, attribute.value) && ok;
        return ok;
    }
    if (!m_doc->AddElementWithFlags(std::string(name).c_str(), std::string(text).c_str(),
                                    CQNXMLDocument::MNF_CHILD))
        return false;
    ok = true;
    for (const Attribute& attribute : attributes)
        ok = m_doc->SetChildAttribute(std::string(attribute.name).c_str(),
                                      std::string(attribute.value).c_str()) &&
             ok;
    return ok;
}

bool CXMLOutput::Open(std::string_view name) {
    if (m_writer)
        return m_writer->AddChildElement(name) && m_writer->EnterElement();
    return m_doc->AddChildElement(std::string(name).c_str()) && m_doc->EnterElement();
}

bool CXMLOutput::Open(std::string_view name, std::initializer_list<Attribute> attributes) {
    // A refused attribute leaves the child written but not entered, so no Close belongs to a
    // failed Open.
    if (!AddChild(name, {}, attributes))
        return false;
    return m_writer ? m_writer->EnterElement() : m_doc->EnterElement();
}

void CXMLOutput::Close() {
    if (m_writer)
        m_writer->LeaveElement();
    else
        m_doc->LeaveElement();
}
