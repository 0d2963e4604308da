// A folder that one process works in, marked by an owner file that the process holds locked
// for as long as it lives. The lock goes with the process however it ends, SIGKILL included,
// so a folder that a killed process left behind is told from one still in use, whatever
// process ids have been given out since.
#pragma once

#include <string>

class COwnedFolder {
public:
    static constexpr const char* kOwnerFileName = ".vrk-owner";

    COwnedFolder() = default;
    ~COwnedFolder() { Release(); }
    COwnedFolder(const COwnedFolder&) = delete;
    COwnedFolder& operator=(const COwnedFolder&) = delete;

    // Marks the existing folder as this process's; false when the owner file cannot be made.
    bool Claim(const std::string& folder);
    // Removes the owner file (only while the file at its name is still the one this object
    // holds) and lets the lock go; the folder itself stays.
    void Release();
    // Whether the owner file in FOLDER is the very file this object holds: another folder at the
    // name (the one claimed was removed, or renamed, and another made or linked there) is not
    // this one, however alike.
    bool Holds(const std::string& folder) const;

    // True for a folder whose owner file names an owner that is gone: such a folder may be
    // removed. A folder without an owner file, or whose owner is still being set up or is
    // alive, is not.
    static bool IsAbandoned(const std::string& folder);

private:
    int m_fd = -1;
    std::string m_ownerFile;
};
