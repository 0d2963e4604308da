// A folder of one process's own in a folder that every user of the machine may write to (the
// temporary folder, or a folder a user chose for it). Anyone may have made a folder or a link
// there first, at any name the program would use; so the folder is made in one step with mode
// 0700 that fails when anything stands at its name, and never taken over: nothing is read,
// written or deleted through what someone else left there. Every file a run keeps in such a
// folder lies in one of these.
#pragma once

#include <string>

// Makes PARENT (final separators removed) + "/" + STEM + "_" + n for the first n = 0, 1, 2 ...
// at which nothing stands (CreateUniqueSubfolder with mode 0700) and returns its path. Empty,
// with errno, when it cannot be made for another reason.
std::string MakePrivateFolder(const std::string& parent, const std::string& stem);

// A folder made by MakePrivateFolder, removed with everything in it when the object goes, or
// should a signal end the process first.
class CPrivateFolder {
public:
    CPrivateFolder() = default;
    ~CPrivateFolder() { Remove(); }
    CPrivateFolder(const CPrivateFolder&) = delete;
    CPrivateFolder& operator=(const CPrivateFolder&) = delete;

    // Makes a new folder (any earlier one is removed first); 0, or the errno of the failure.
    int Make(const std::string& parent, const std::string& stem);
    // Empty until Make succeeded.
    const std::string& Path() const { return m_path; }
    // Whether the folder still stands as this user's own (not a link, not someone else's).
    bool Stands() const;
    // Removes the folder with everything in it: only while it stands as this user's own.
    void Remove();

private:
    std::string m_path;
};

// This run's folder of STEM in PARENT: made by MakePrivateFolder at the first call, the same one
// after that for as long as it stands as this user's own. It lives until RemoveRunFolders is
// called for its stem or the process ends (normally or by a signal), and goes with everything in
// it then. Empty, with errno, when no folder can be made.
std::string GetRunFolder(const std::string& parent, const std::string& stem);
// Removes every folder of STEM that GetRunFolder made in this run, in whichever parent.
void RemoveRunFolders(const std::string& stem);
