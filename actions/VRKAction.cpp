/*
 * Turns a configured action call into a line of script and stores it in an archive.
 * InitFromTemplate fills the name, arguments and return variables from a definition; GetScriptText
 * later joins them as "results = Name(arguments)", with LeftSide building the part before the
 * name. The two special names bypass this: the none action gives no text, and the script action
 * gives its first argument unchanged.
 */
#include "actions/VRKAction.h"

#include "actions/ActionTemplate.h"

VRK_IMPLEMENT_SERIAL(CVRKAction, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

namespace {

void CutTrailing(std::string& text, const char* chars) {
    const size_t end = text.find_last_not_of(chars);
    // Text made up only of the given characters becomes empty.
    text.erase(end == std::string::npos ? 0 : end + 1);
}

} // namespace

void CVRKAction::InitFromTemplate(const CActionTemplate* definition) {
    if (!definition)
        return;
    m_Arguments.clear();
    m_ReturnVariables.clear();
    m_strName = definition->m_strName;
    if (m_strName == kNoAction)
        return;
    for (const auto& arg : definition->m_Arguments)
        m_Arguments.push_back(arg->m_strEasyDefault);
    // A definition that returns nothing gets no variable, so its call is written without a left
    // side.
    if (!definition->m_strReturnType.empty() && definition->m_strReturnType != "nil")
        m_ReturnVariables = {"result"};
}

std::string CVRKAction::LeftSide(ReturnStyle style) const {
    std::string left;
    const char* separator = style == ReturnStyle::designer ? ", " : ",";
    for (const std::string& var : m_ReturnVariables)
        if (!var.empty())
            left += var + separator;
    // With a, an empty name and b, the designer style goes from "a, b, " to "a, b", then to "a, b
    // = ".
    CutTrailing(left, style == ReturnStyle::designer ? ", " : ",");
    if (!left.empty())
        left += " = ";
    return left;
}

std::string CVRKAction::GetRawScriptText(ReturnStyle style) const {
    return GetScriptText(nullptr, style);
}

std::string CVRKAction::GetScriptText(const CActionTemplate* definition, ReturnStyle style) const {
    if (m_strName == kNoAction)
        return {};
    if (m_strName == kScriptAction)
        return GetArgument(0);

    std::string text = LeftSide(style) + m_strName + "(";
    if (!definition) {
        for (const std::string& arg : m_Arguments)
            text += arg + ", ";
    } else {
        // The stored call and the definition may differ in length; the shorter one bounds both
        // lookups.
        const size_t count = std::min(definition->m_Arguments.size(), m_Arguments.size());
        for (size_t i = 0; i < count; ++i) {
            const std::string& arg = m_Arguments[i];
            // An empty string argument is written as a pair of quotes to hold its place: an empty
            // string and 3 give ("", 3).
            text += (arg.empty() && definition->m_Arguments[i]->m_strType == "string" ? "\"\"" : arg) + ", ";
        }
    }
    CutTrailing(text, ", ");
    return text + ")";
}

std::string CVRKAction::GetArgument(size_t index) const {
    return index < m_Arguments.size() ? m_Arguments[index] : std::string();
}

std::string CVRKAction::GetReturnVariable(size_t index) const {
    return index < m_ReturnVariables.size() ? m_ReturnVariables[index] : std::string();
}

void CVRKAction::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(1) << m_strName;
        ar.WriteStringList(m_Arguments);
        ar.WriteStringList(m_ReturnVariables);
    } else {
        int32_t version;
        ar >> version >> m_strName;
        // The lists must be read in the order they were written.
        m_Arguments = ar.ReadStringList();
        m_ReturnVariables = ar.ReadStringList();
    }
}
