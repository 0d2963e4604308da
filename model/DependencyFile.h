// One support file of a dependency module: its source path, plus what the build engine finds
// out when it locates the file (kept in the archive form only).
#pragma once

#include "common/XMLOutput.h"
#include "platform/Archive.h"

#include <cstdint>
#include <string>

class CQNXMLDocument;
class CSessionVariableManager;

class CDependencyFile : public CObject {
    VRK_DECLARE_SERIAL(CDependencyFile)
public:
    CDependencyFile() = default;
    explicit CDependencyFile(const std::string& file) : File(file) {}

    // int32 1, the path, the two sizes and the located path.
    void Serialize(CArchive& ar) override;
    // Adds a "File" child holding the path; true.
    bool WriteXML(CXMLOutput out) const;
    // Takes the path from the child position when it is a "File" element; true in every case.
    bool ReadXML(CQNXMLDocument& doc);
    void ExpandConstants(const CSessionVariableManager& variables);

    std::string File;
    uint64_t Size = 0;
    uint64_t StoredSize = 0;
    std::string LocatedPath;
};
