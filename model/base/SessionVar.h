// One session variable: a name written with its own delimiters ("%AppFolder%", "#DATE#"), the
// text that replaces it, and its category.
#pragma once

#include "common/XMLOutput.h"
#include "platform/Archive.h"

#include <cstdint>
#include <string>

class CQNXMLDocument;

class CSessionVar : public CObject {
    VRK_DECLARE_SERIAL(CSessionVar)
public:
    // Categories. Design-time values are computed by the design environment and never saved.
    enum : int32_t { TypeDesignTime = 0, TypeProductInfo = 1, TypeFolderDefault = 2, TypeCustom = 10 };

    CSessionVar() = default;
    CSessionVar(std::string name, std::string value, int32_t type);

    // The record version 1, Name, Value, then Type.
    void Serialize(CArchive& ar) override;
    // A "SessionVar" child of the current element with Name, Value and Type in that order.
    bool WriteXML(CXMLOutput out) const;
    // Reads the current "SessionVar" child, or the first one among the current element's
    // children; a missing field keeps its value. False when there is no such element.
    bool ReadXML(CQNXMLDocument& doc);

    std::string m_strName;
    std::string m_strValue;
    int32_t m_nType = TypeCustom;
};
