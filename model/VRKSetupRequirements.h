// What a target machine must offer for the setup to run: the operating systems, a minimum
// screen size, colour depth and memory, administrator rights, and what to do when it does not.
#pragma once

#include "common/XMLOutput.h"
#include "platform/Archive.h"
#include "settings/OSConditionManager.h"

#include <cstdint>
#include <string>

class CQNXMLDocument;

class CVRKSetupRequirements : public CObject {
    VRK_DECLARE_SERIAL(CVRKSetupRequirements)
public:
    CVRKSetupRequirements();

    // Every operating system, no minimum, administrator rights required.
    void Reset();

    void Serialize(CArchive& ar) override;
    // Adds a "SetupRequirements" child to the current element; true.
    bool WriteXML(CXMLOutput out) const;
    // Reads the "SetupRequirements" element at the child position, or else the first one among
    // the current element's children; false (nothing changed) without one. projectFileVersion
    // is the version of the project file being read, so that conditions of older files are
    // brought into the current layout; empty for any other source.
    bool ReadXML(CQNXMLDocument& doc, const std::string& projectFileVersion = std::string());

    OSCondition OSCond;
    int32_t ScreenWidth = 0;
    int32_t ScreenHeight = 0;
    int32_t ColorDepth = 0;
    int32_t RAM = 0;
    int32_t AdminReq = 1;
    int32_t Action = 0;
};
