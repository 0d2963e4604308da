// Runs a test's block with the working folder set to a folder (host form) and puts the old one
// back, as a user who starts a program from that folder would have it.
#pragma once

#include <filesystem>

class WorkingFolder {
public:
    explicit WorkingFolder(const std::filesystem::path& folder) : m_previous(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~WorkingFolder() { std::filesystem::current_path(m_previous); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    std::filesystem::path m_previous;
};
