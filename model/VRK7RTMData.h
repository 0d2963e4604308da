// One runtime module: a ready-made piece of setup content described by a small XML file
// (root "VRK70RTMODULE" with Name, Description, Size, Filename and InfoFile).
#pragma once

#include "platform/Archive.h"

#include <string>

class CVRK7RTMData : public CObject {
    VRK_DECLARE_SERIAL(CVRK7RTMData)
public:
    // Fills the record from a description file; false, and the record unchanged, when the file
    // is missing, is no XML or has another root element. A missing child leaves its field empty.
    bool LoadFromFile(const std::string& path);
    void CopyFrom(const CVRK7RTMData& other);

    std::string m_strDescriptionPath; // the file the record was read from
    std::string m_strName;            // the key the module is found by
    std::string m_strDescription;
    std::string m_strSize; // shown as it stands
    std::string m_strFilename;
    std::string m_strInfoFile;
};
