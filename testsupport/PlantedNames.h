// What another user of the machine may have left in a shared temporary folder, first, at the
// names a program would give its folder STEM there: at STEM itself and at STEM_0 .. STEM_3 (the
// names a fresh "STEM_<n>" folder tries first) stand a link to a folder of the user's own files
// ("a.jpg", "b.bmp"), another user's folder of mode 0777 with her files in it (of a second uid
// when the test runs as root, which can give it one, and then with the owner mark of a killed
// run of hers that no one holds), a link to nothing and a regular file.
// A program that makes its folder safely leaves every one of them as it was and takes STEM_4.
#pragma once

#include <string>
#include <vector>

class CPlantedNames {
public:
    // Plants in PARENT (an existing folder) for STEM; the user's own files lie in OWNFILES,
    // which is made.
    CPlantedNames(const std::string& parent, const std::string& stem, const std::string& ownFiles);

    // Adds a test failure for every planted thing that changed: a link that now leads elsewhere
    // or to something, a file whose bytes or mode differ, a file added to or gone from one of
    // the planted folders or the user's own.
    void ExpectUnchanged() const;
    // The names in PARENT that were neither there before nor planted.
    std::vector<std::string> NewNames() const;
    // The name the program's folder should take.
    std::string ExpectedFolderName() const { return m_stem + "_4"; }
    // Adds a test failure unless FOLDER is a folder (not a link) of this process's user with mode
    // 0700 and every file below it is a regular file of that user.
    static void ExpectPrivateFolder(const std::string& folder);

private:
    std::string m_parent, m_stem, m_ownFiles, m_otherUsers;
    std::vector<std::string> m_before;
};
