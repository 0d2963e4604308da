// A primer file: a file the setup extracts before its own work starts (a library or data file
// that its scripts or screens use), stored in the head of the setup executable.
#pragma once

#include "common/XMLOutput.h"
#include "platform/Archive.h"

#include <cstdint>
#include <string>
#include <vector>

class CQNXMLDocument;

class CPrimerFile : public CObject {
    VRK_DECLARE_SERIAL(CPrimerFile)
public:
    // Deleted on exit, not needed by the uninstaller, in every configuration.
    CPrimerFile();

    void Serialize(CArchive& ar) override;
    // Adds a "PrimerFile" child to the current element; true.
    bool WriteXML(CXMLOutput out) const;
    // Reads the "PrimerFile" element at the child position, or else the next one after it;
    // false without one. An entry without "BuildConfigs" belongs to no configuration.
    bool ReadXML(CQNXMLDocument& doc);

    std::string SourcePath;
    int32_t DeleteOnExit = 1;
    int32_t NeededByUninstall = 0;
    std::vector<std::string> BuildConfigs;
};
