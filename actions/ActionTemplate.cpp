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
    const size_t end = text.find_last_not_of(", ");
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text + ")";
}
