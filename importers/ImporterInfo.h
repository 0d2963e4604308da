// One installed project importer: the file extension it converts, the name of that file
// type and the library that does the conversion.
#pragma once

#include <string>

class CProjectImporterInterface;

class CImporterInfo {
public:
    std::string m_strExtension;
    std::string m_strDescription;
    // Full path of the importer library.
    std::string m_strDLL;

    // Loads the library, runs its conversion of INPUT into OUTPUT and unloads it; nonzero on
    // success. A library that cannot be loaded or lacks the export is an Error on the callback.
    int Convert(const std::string& input, const std::string& output, CProjectImporterInterface& callback) const;
};
