/*
 * Turns a control message into Lua source. The Add methods store each value as text with its kind,
 * and BuildScriptPrefix writes them out as local variables.
 */
#include "screens/ScreenCtrlMsg.h"

#include "common/LuaStringEscape.h"

void CScreenCtrlMsg::AddBool(const std::string& name, bool value) {
    m_details.emplace_back(CTRLMSG_DETAIL_BOOLEAN, name, value ? "true" : "false");
}

void CScreenCtrlMsg::AddNumber(const std::string& name, int value) {
    m_details.emplace_back(CTRLMSG_DETAIL_NUMBER, name, std::to_string(value));
}

void CScreenCtrlMsg::AddText(const std::string& name, const std::string& text) {
    // Escaped once here; BuildScriptPrefix only adds the quotes.
    m_details.emplace_back(CTRLMSG_DETAIL_TEXT, name, EscapeLuaString(text));
}

std::string CScreenCtrlMsg::BuildScriptPrefix() const {
    std::string prefix = "local e_CtrlID=" + std::to_string(m_nCtrlID) + "; local e_MsgID=" + std::to_string(m_nMsgID) + ";";
    if (m_details.empty())
        return prefix + "local e_Details=nil;";
    prefix += "local e_Details={";
    for (const CScreenCtrlMsgDetail& detail : m_details) {
        const bool bare = detail.m_nKind == CTRLMSG_DETAIL_BOOLEAN || detail.m_nKind == CTRLMSG_DETAIL_NUMBER;
        // A number 5 named Pos gives Pos = 5; and a text gets quotes. Names are written bare, so
        // they must be valid Lua identifiers.
        prefix += detail.m_strName + " = " + (bare ? detail.m_strValue : "\"" + detail.m_strValue + "\"") + ";";
    }
    return prefix + "};";
}
