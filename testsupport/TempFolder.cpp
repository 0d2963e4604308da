/*
 * Makes a uniquely named folder below the system's temporary directory and deletes its tree with
 * the object.
 */
#include "testsupport/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

CTempFolder::CTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vrktest-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the real name is known only afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder from " + pattern);
    m_path = pattern;
}

CTempFolder::~CTempFolder() {
    std::error_code ec;
    // With an error code, a failed removal doesn't throw out of the destructor.
    std::filesystem::remove_all(m_path, ec);
}

std::string CTempFolder::Write(const std::string& relative, const std::string& contents) const {
    const std::filesystem::path p = m_path + "/" + relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << contents;
    return p.string();
}

std::string CTempFolder::MakeFolder(const std::string& relative) const {
    std::filesystem::create_directories(m_path + "/" + relative);
    return m_path + "/" + relative;
}
