// One installed project importer: the file extension it converts, the name of that file
// type and the library that does the conversion.
#pragma once

#include <string>

class CImporterInfo {
public:
    std::string m_strExtension;
    std::string m_strDescription;
    // Full path of the importer library.
    std::string m_strDLL;
};
