// The definition of one argument of an action: its documentation, the value a new call gets,
// and the data type and constraints that the argument grid validates against.
#pragma once

#include <string>

class CQNXMLDocument;

class CActionArgument {
public:
    std::string m_strName = "arg";
    std::string m_strDescription;
    std::string m_strType = "string";
    std::string m_strDefault;
    int m_nRequired = 1;
    std::string m_strEasyDefault;
    std::string m_strDataType = "string";
    std::string m_strConstraints = "none";

    // Reads the `Arg` element that is the document's child position.
    bool LoadFromXML(CQNXMLDocument& doc);
    // Checks a value against the data type's constraints; on failure the message says why.
    bool Validate(const std::string& value, std::string& message) const;
};

// Checks the name of a variable that receives an action's result.
bool ValidateVariableName(const std::string& name, std::string& message);
