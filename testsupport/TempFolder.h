// A fresh temporary folder for one test, removed with everything in it afterwards.
#pragma once

#include <string>

class CTempFolder {
public:
    CTempFolder();
    ~CTempFolder();
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& relative) const { return m_path + "/" + relative; }

    // Writes a file (making its folders) and returns its full path.
    std::string Write(const std::string& relative, const std::string& contents = std::string()) const;
    // Makes a folder (and those above it) and returns its full path.
    std::string MakeFolder(const std::string& relative) const;

private:
    std::string m_path;
};
