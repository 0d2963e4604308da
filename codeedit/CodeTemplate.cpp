/*
 * Loads script templates from XML and works out the text insertions that put one into a script.
 * Load walks the Template elements and keeps those LoadFromXML accepts. Their line ends become CR
 * LF on loading, which TemplateInsertions relies on when it counts lines.
 */
#include "codeedit/CodeTemplate.h"

#include "common/QNXMLDocument.h"
#include "platform/PathKind.h"

namespace {

// The text of the first child of that name, looked up from the element's first child.
bool ReadChild(CQNXMLDocument& doc, const char* name, std::string& value) {
    // Starting over for each lookup lets the children stand in any order.
    doc.ResetChildPosition();
    if (!doc.FindChildElement(name))
        return false;
    value = doc.GetChildElementText();
    return true;
}

// Scripts keep CR LF line ends; a file saved with LF alone gets them too.
std::string WithCrLf(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A CR is added only where none precedes: "a\nb\r\n" becomes "a\r\nb\r\n".
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            out += '\r';
        out += text[i];
    }
    return out;
}

int LineBreaks(const std::string& text) {
    int breaks = 0;
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
        ++breaks;
    return breaks;
}

} // namespace

bool CCodeTemplate::LoadFromXML(CQNXMLDocument& doc) {
    if (doc.GetChildElementName() != "Template")
        return false;
    m_bPropertyTable = doc.GetChildAttribute("PropertyTable") == "yes";
    doc.EnterElement();
    std::string type;
    const bool named = ReadChild(doc, "Name", m_strName);
    ReadChild(doc, "Type", type);
    m_bWrap = type == "wrap";
    const bool hasTop = ReadChild(doc, "Top", m_strTop);
    ReadChild(doc, "Bottom", m_strBottom);
    // Back to the Template level before returning, even for a rejected one, so that Load can go on
    // to the next sibling.
    doc.LeaveElement();
    m_strTop = WithCrLf(m_strTop);
    m_strBottom = WithCrLf(m_strBottom);
    return named && hasTop;
}

void CCodeTemplateManager::Load(const std::string& path) {
    RemoveAll();
    if (!IsRegularFile(path))
        return;
    CQNXMLDocument doc;
    if (!doc.LoadFile(path) || !doc.FindElement("QNCodeTemplates"))
        return;
    int id = kFirstCommandId;
    while (doc.FindChildElement("Template")) {
        auto code = std::make_unique<CCodeTemplate>();
        if (!code->LoadFromXML(doc))
            continue;
        // The id advances only here, so rejected templates leave no gaps.
        code->m_nCommandId = id++;
        m_Templates.push_back(std::move(code));
    }
}

std::vector<CTemplateInsertion> TemplateInsertions(const CCodeTemplate& code, int startLine, int startColumn,
                                                   int endLine, int endColumn) {
    if (!code.m_bWrap)
        return {{startLine, false, code.m_strTop + "\r\n"}};
    // An empty selection has no lines to wrap, so Top and Bottom go in together.
    if (startLine == endLine && startColumn == endColumn)
        return {{startLine, false, code.m_strTop + "\r\n" + code.m_strBottom + "\r\n"}};
    const std::string top = code.m_strTop + "\r\n";
    return {{startLine, false, top}, {endLine + LineBreaks(top), true, "\r\n" + code.m_strBottom}};
}
