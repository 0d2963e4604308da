/*
 * Reads one XML description into a record of plain strings. The path must name an existing file,
 * not a folder, before the parser is tried.
 */
#include "model/VRK7RTMData.h"

#include "common/QNXMLDocument.h"
#include "model/base/XMLValues.h"
#include "platform/FileFind.h"

VRK_IMPLEMENT_SERIAL(CVRK7RTMData, 1 | CRuntimeClass::VERSIONABLE_SCHEMA)

bool CVRK7RTMData::LoadFromFile(const std::string& path) {
    const uint32_t attributes = GetFileAttributes(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    CQNXMLDocument doc;
    if (!doc.LoadFile(path) || !doc.FindElement("VRK70RTMODULE"))
        return false;
    // Reading into a fresh record means a child the file lacks ends up empty instead of keeping
    // text from an earlier load.
    CVRK7RTMData read;
    ReadXMLString(doc, "Name", read.m_strName);
    ReadXMLString(doc, "Description", read.m_strDescription);
    ReadXMLString(doc, "Size", read.m_strSize);
    ReadXMLString(doc, "Filename", read.m_strFilename);
    ReadXMLString(doc, "InfoFile", read.m_strInfoFile);
    read.m_strDescriptionPath = path;
    CopyFrom(read);
    return true;
}

// Copies member by member, so a new field must be added here or LoadFromFile loses it.
void CVRK7RTMData::CopyFrom(const CVRK7RTMData& other) {
    m_strDescriptionPath = other.m_strDescriptionPath;
    m_strName = other.m_strName;
    m_strDescription = other.m_strDescription;
    m_strSize = other.m_strSize;
    m_strFilename = other.m_strFilename;
    m_strInfoFile = other.m_strInfoFile;
}
