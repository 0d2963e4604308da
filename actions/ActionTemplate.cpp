/*
 * Reads an action with its arguments from a document, shows it as a prototype and makes
 * independent copies of it. LoadFromXML passes each `Arg` element to CActionArgument, which leaves
 * the document at the level where it found it, so that the loop can go on. An action without a
 * name is refused.
 */
#include "actions/ActionTemplate.h"

#include "common/QNXMLDocument.h"
#include "model/base/XMLValues.h"

bool CActionTemplate::LoadFromXML(CQNXMLDocument& doc) {
    m_Arguments.clear();
    doc.EnterElement();
    doc.ResetChildPosition();
    if (!doc.FindChildElement("Name")) {
        doc.LeaveElement();
        return false;
    }
    m_strName = doc.GetChildElementText();
    ReadXMLString(doc, "Description", m_strDescription);
    ReadXMLString(doc, "ReturnValueType", m_strReturnType);

    doc.ResetChildPosition();
    if (doc.FindChildElement("Arguments")) {
        doc.EnterElement();
        while (doc.FindChildElement("Arg")) {
            auto arg = std::make_unique<CActionArgument>();
            // An argument without a name is dropped, and the action keeps its others.
            if (arg->LoadFromXML(doc))
                m_Arguments.push_back(std::move(arg));
        }
        doc.LeaveElement();
    }
    doc.LeaveElement();
    return true;
}

std::string CActionTemplate::GetPrototype() const {
    std::string text;
    if (!m_strReturnType.empty())
        text = m_strReturnType + " ";
    text += m_strName + "(";
    for (const auto& arg : m_Arguments) {
        text += arg->m_strType + " " + arg->m_strName;
        if (!arg->m_strDefault.empty())
            text += " = " + arg->m_strDefault;
        text += ", ";
    }
    // This removes the ", " written after the last argument. Without arguments the text ends in
    // "(" and nothing is cut.
    const size_t end = text.find_last_not_of(", ");
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text + ")";
}

// The arguments are held by unique_ptr, so each is copied into a new object. Fields are copied one
// by one: a field added to the class must be added here, or copies will hold its default.
std::unique_ptr<CActionTemplate> CActionTemplate::Clone() const {
    auto copy = std::make_unique<CActionTemplate>();
    copy->m_strName = m_strName;
    copy->m_strDescription = m_strDescription;
    for (const auto& argument : m_Arguments)
        copy->m_Arguments.push_back(std::make_unique<CActionArgument>(*argument));
    copy->m_strReturnType = m_strReturnType;
    copy->m_nListInEditor = m_nListInEditor;
    copy->m_nListInWizard = m_nListInWizard;
    copy->m_nSourceKind = m_nSourceKind;
    copy->m_strPluginPath = m_strPluginPath;
    return copy;
}
