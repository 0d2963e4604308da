// A screen theme: a named screen style kept on disk, one folder per theme holding the theme's
// XML file (root "VRK7ThemeData" with Name, IsDefault and StyleData) and the images the style
// names. The style's three image fields hold names relative to the theme's folder.
#pragma once

#include "common/XMLOutput.h"
#include "platform/Archive.h"
#include "screens/StyleData.h"

#include <cstdint>
#include <string>

class CQNXMLDocument;

class CVRKThemeData : public CObject {
    VRK_DECLARE_SERIAL(CVRKThemeData)
public:
    void Serialize(CArchive& ar) override;
    // Adds Name, IsDefault and StyleData to the current element (the VRK7ThemeData element).
    bool WriteXML(CXMLOutput out) const;

    int32_t m_nIsDefault = 0; // the default theme cannot be deleted from the theme page
    std::string m_strName;        // the key projects name the theme by (letter case counts)
    std::string m_strThemeFile;   // full path of the theme's XML file
    std::string m_strThemeFolder; // full path of its folder, without a final separator
    CStyleData m_style;
};
