// One call of an action as the user configures it in the action wizard or the action editor:
// the action's name, one script text per argument and the variables that receive its results.
#pragma once

#include "platform/Archive.h"

#include <string>
#include <vector>

class CActionTemplate;

class CVRKAction : public CObject {
    VRK_DECLARE_SERIAL(CVRKAction)
public:
    static constexpr const char* kNoAction = "-- None --";
    static constexpr const char* kScriptAction = "Script";

    // How the return variables are joined: the design environment writes "a, b", the script
    // editor "a,b".
    enum class ReturnStyle { designer, scriptEditor };

    std::string m_strName = kNoAction;
    std::vector<std::string> m_Arguments;
    std::vector<std::string> m_ReturnVariables;
    std::string m_strCondition;
    int m_nErrorMode = 0;

    void InitFromTemplate(const CActionTemplate* definition);
    std::string GetRawScriptText(ReturnStyle style = ReturnStyle::designer) const;
    std::string GetScriptText(const CActionTemplate* definition,
                              ReturnStyle style = ReturnStyle::designer) const;
    std::string GetArgument(size_t index) const;
    std::string GetReturnVariable(size_t index) const;

    void Serialize(CArchive& ar) override;

private:
    std::string LeftSide(ReturnStyle style) const;
};
