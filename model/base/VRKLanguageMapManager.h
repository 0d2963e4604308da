// The language map: every language the product supports, read from "language_map.xml", each
// linked to the message file of the Languages folder that carries its default texts.
#pragma once

#include "model/base/VRKLanguageMap.h"
#include "platform/ObjectList.h"

#include <cstdint>
#include <string>
#include <vector>

class CVRKLanguageMapManager {
public:
    // Reads the map; on failure the error text says why and the languages stay as they were.
    bool LoadLanguageMap(const std::string& path);
    // The first language with the primary id whose sub-language ids hold every wanted one.
    CVRKLanguageMap* FindLanguage(int primary, const std::vector<uint8_t>& wanted) const;
    // Gives each language the path of the message file in the folder that matches it; when
    // several match, the one listed last wins.
    void LinkMessageFiles(const std::string& folder);

    const std::string& GetErrorText() const { return m_strError; }
    CObjectList<CVRKLanguageMap>& GetLanguages() { return m_languages; }
    const CObjectList<CVRKLanguageMap>& GetLanguages() const { return m_languages; }

private:
    CObjectList<CVRKLanguageMap> m_languages;
    std::string m_strError;
};
