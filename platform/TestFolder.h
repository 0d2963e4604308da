// A fresh temporary folder for one test, named after the running test and removed with
// everything in it afterwards; optionally the application profile lives in it, so that no
// test touches the real per-user files.
#pragma once

#include "platform/AppProfile.h"

#include <filesystem>
#include <string>
#include <unistd.h>

class CTestFolder {
public:
    // testName should be unique among tests running at the same time (the test's own name).
    explicit CTestFolder(const std::string& testName, bool holdsProfile = false) : m_holdsProfile(holdsProfile) {
        m_path = std::filesystem::temp_directory_path() / ("vrk_" + testName + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
        if (m_holdsProfile)
            SetAppProfileFile((m_path / "AppData.ini").string());
    }
    ~CTestFolder() {
        if (m_holdsProfile)
            SetAppProfileFile("");
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    CTestFolder(const CTestFolder&) = delete;
    CTestFolder& operator=(const CTestFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
    bool m_holdsProfile;
};
