// Action definitions made in code for the window tests.
#pragma once

#include "actions/ActionTemplate.h"

#include <memory>
#include <string>
#include <vector>

// The tests fill these fields by position, so their order matters. Fields left out keep the
// defaults, which makes {"Text"} a string argument with the constraint "none" and no default
// value.
struct ArgSpec {
    std::string name;
    std::string dataType = "string";
    std::string constraints = "none";
    std::string easyDefault{};
};

inline std::unique_ptr<CActionTemplate> MakeAction(const std::string& name, const std::string& returns,
                                                   const std::vector<ArgSpec>& args = {}, int sourceKind = 0) {
    auto definition = std::make_unique<CActionTemplate>();
    definition->m_strName = name;
    definition->m_strDescription = "Does " + name;
    definition->m_strReturnType = returns;
    definition->m_nSourceKind = sourceKind;
    // Arguments keep the order of args, so args[i] ends up as m_Arguments[i] and a test can
    // address a value by its position.
    for (const ArgSpec& spec : args) {
        auto argument = std::make_unique<CActionArgument>();
        argument->m_strName = spec.name;
        argument->m_strDescription = "About " + spec.name;
        argument->m_strDataType = spec.dataType;
        argument->m_strConstraints = spec.constraints;
        argument->m_strEasyDefault = spec.easyDefault;
        definition->m_Arguments.push_back(std::move(argument));
    }
    // The caller owns the definition; code that is handed get() from it can use the pointer only
    // while the caller keeps it.
    return definition;
}
