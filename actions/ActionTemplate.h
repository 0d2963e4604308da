// The definition of one action of the catalogue: its name as scripts call it, its
// description, its return type and its arguments.
#pragma once

#include "actions/ActionArgument.h"

#include <memory>
#include <string>
#include <vector>

class CQNXMLDocument;

class CActionTemplate {
public:
    enum SourceKind { builtIn = 0, pluginSupplied = 2 };

    std::string m_strName = "Unknown";
    std::string m_strDescription;
    std::vector<std::unique_ptr<CActionArgument>> m_Arguments;
    std::string m_strReturnType = "nil";
    int m_nListInEditor = 1;
    int m_nListInWizard = 1;
    int m_nSourceKind = builtIn;
    std::string m_strPluginPath;

    // Reads the `Action` element that is the document's child position.
    bool LoadFromXML(CQNXMLDocument& doc);
    // The prototype as the code editor shows it, e.g. "nil Category.Action(number Count = 0)".
    std::string GetPrototype() const;
    // A copy with copies of every argument.
    std::unique_ptr<CActionTemplate> Clone() const;
};
