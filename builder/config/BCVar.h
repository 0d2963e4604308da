// One design-time constant of a build configuration: a name (conventionally "#NAME#") and the
// value that a build under that configuration puts in its place.
#pragma once

#include "common/XMLOutput.h"
#include "platform/Archive.h"

#include <string>

class CQNXMLDocument;

class CBCVar : public CObject {
    VRK_DECLARE_SERIAL(CBCVar)
public:
    CBCVar() = default;
    CBCVar(std::string name, std::string value) : Name(std::move(name)), Value(std::move(value)) {}

    std::string Name;
    std::string Value;

    void Serialize(CArchive& ar) override;
    // A BCVar element with Name and Value as the next child of the current element.
    bool WriteXML(CXMLOutput out) const;
    // Reads the BCVar element at the child position (or the first one); false when none.
    bool ReadXML(CQNXMLDocument& doc);
};
