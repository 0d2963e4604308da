/*
 * Plants links, a folder and a file at the names a program is likely to try, then checks through
 * gtest expectations that the program left them alone. The constructor records what the parent
 * held before it plants anything; NewNames later subtracts that record and the planted names from
 * the folder's present content. Expected owners depend on whether the process is root, so the
 * effective user must be the same at planting and at checking.
 */
#include "testsupport/PlantedNames.h"

#include "platform/OwnedFolder.h"
#include "testsupport/FileContents.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace fs = std::filesystem;

namespace {

// The uid the other user's folder gets when the test may give one.
constexpr uid_t kOtherUser = 4242;

// The mode is set after writing, so the process's umask has no say in it.
void WriteBytes(const std::string& path, const std::string& bytes, fs::perms mode) {
    std::ofstream(path, std::ios::binary) << bytes;
    fs::permissions(path, mode);
}

// lstat looks at a link itself, not at its target. When the path is gone the status returned is
// all zeros, so the callers' type checks fail as well instead of reading garbage.
struct stat LinkStatus(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path << " is gone";
    return st;
}

} // namespace

CPlantedNames::CPlantedNames(const std::string& parent, const std::string& stem, const std::string& ownFiles)
    : m_parent(parent), m_stem(stem), m_ownFiles(ownFiles), m_otherUsers(parent + "/" + stem + "_1") {
    // This must come before anything is planted, or NewNames would take planted things for old
    // ones.
    m_before = FolderNames(parent);
    fs::create_directories(ownFiles);
    WriteBytes(ownFiles + "/a.jpg", "the user's photo", fs::perms(0600));
    WriteBytes(ownFiles + "/b.bmp", "the user's bitmap", fs::perms(0644));
    fs::create_directory_symlink(ownFiles, parent + "/" + stem);
    fs::create_directory_symlink(ownFiles, parent + "/" + stem + "_0");
    fs::create_directory(m_otherUsers);
    WriteBytes(m_otherUsers + "/her.jpg", "her photo", fs::perms(0644));
    WriteBytes(m_otherUsers + "/her.bmp", "her bitmap", fs::perms(0644));
    // Creating a folder subjects its mode to the umask (022 would leave 0755), so the full 0777 is
    // set afterwards.
    fs::permissions(m_otherUsers, fs::perms(0777));
    // The list of names below spells the owner file out; this stops the build if the constant
    // changes and the two no longer agree.
    static_assert(std::string_view(COwnedFolder::kOwnerFileName) == ".vrk-owner");
    // Only root can give files to another uid. Otherwise the folder stays with this process's user
    // and gets no owner file, and ExpectUnchanged makes the same distinction.
    if (::geteuid() == 0) {
        // Her folder looks like one a killed run of hers left: the owner mark that no one holds.
        WriteBytes(m_otherUsers + "/" + COwnedFolder::kOwnerFileName, "4242\n", fs::perms(0644));
        // The empty name stands for the folder itself.
        for (const char* name : {"", "/her.jpg", "/her.bmp", "/.vrk-owner"})
            EXPECT_EQ(::chown((m_otherUsers + name).c_str(), kOtherUser, kOtherUser), 0);
    }
    // The target is never made, so the link dangles; a program that creates through it would make
    // "nowhere" appear.
    fs::create_symlink(parent + "/nowhere", parent + "/" + stem + "_2");
    WriteBytes(parent + "/" + stem + "_3", "a file", fs::perms(0644));
}

void CPlantedNames::ExpectUnchanged() const {
    for (const char* name : {"", "_0"}) {
        const std::string link = m_parent + "/" + m_stem + name;
        EXPECT_TRUE(S_ISLNK(LinkStatus(link).st_mode)) << link;
        EXPECT_EQ(fs::read_symlink(link), m_ownFiles) << link;
    }
    EXPECT_EQ(FolderNames(m_ownFiles), (std::vector<std::string>{"a.jpg", "b.bmp"})) << "nothing written through a link";
    EXPECT_EQ(ReadFileText(m_ownFiles + "/a.jpg"), "the user's photo");
    EXPECT_EQ(ReadFileText(m_ownFiles + "/b.bmp"), "the user's bitmap");

    const struct stat other = LinkStatus(m_otherUsers);
    EXPECT_TRUE(S_ISDIR(other.st_mode));
    // The mask 07777 covers the setuid, setgid and sticky bits too, so gaining one of those also
    // counts as a change.
    EXPECT_EQ(other.st_mode & 07777, 0777u);
    EXPECT_EQ(other.st_uid, ::geteuid() == 0 ? kOtherUser : ::geteuid()) << "her folder is still hers";
    std::vector<std::string> hers = {"her.bmp", "her.jpg"};
    // The owner file goes to the front because the expected list is in byte order, where "." comes
    // before "h".
    if (::geteuid() == 0)
        hers.insert(hers.begin(), COwnedFolder::kOwnerFileName);
    EXPECT_EQ(FolderNames(m_otherUsers), hers) << "nothing of hers deleted, nothing of the program's written there";
    EXPECT_EQ(ReadFileText(m_otherUsers + "/her.jpg"), "her photo");
    EXPECT_EQ(ReadFileText(m_otherUsers + "/her.bmp"), "her bitmap");

    const std::string dangling = m_parent + "/" + m_stem + "_2";
    EXPECT_TRUE(S_ISLNK(LinkStatus(dangling).st_mode));
    // symlink_status does not follow links, so even a dangling link left at this path would be
    // noticed.
    EXPECT_FALSE(fs::exists(fs::symlink_status(m_parent + "/nowhere"))) << "nothing made where the link leads";
    const std::string file = m_parent + "/" + m_stem + "_3";
    EXPECT_TRUE(S_ISREG(LinkStatus(file).st_mode));
    EXPECT_EQ(ReadFileText(file), "a file");
}

std::vector<std::string> CPlantedNames::NewNames() const {
    std::vector<std::string> fresh;
    const std::vector<std::string> planted = {m_stem, m_stem + "_0", m_stem + "_1", m_stem + "_2", m_stem + "_3"};
    // The user's own folder may lie in the parent and is made after m_before was taken, so it is
    // left out by its path. That comparison is of text: the folder must have been given as the
    // parent, a slash and the name.
    for (const std::string& name : FolderNames(m_parent))
        if (std::find(m_before.begin(), m_before.end(), name) == m_before.end() &&
            std::find(planted.begin(), planted.end(), name) == planted.end() &&
            m_parent + "/" + name != m_ownFiles)
            fresh.push_back(name);
    return fresh;
}

void CPlantedNames::ExpectPrivateFolder(const std::string& folder) {
    const struct stat st = LinkStatus(folder);
    EXPECT_TRUE(S_ISDIR(st.st_mode)) << folder;
    EXPECT_EQ(st.st_mode & 07777, 0700u) << folder;
    EXPECT_EQ(st.st_uid, ::geteuid()) << folder;
    // The iterator does not descend into linked folders by default, and a link found inside fails
    // the type check. Modes are checked for the top folder only; below it, type and owner count.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        const struct stat inside = LinkStatus(entry.path().string());
        EXPECT_TRUE(S_ISREG(inside.st_mode) || S_ISDIR(inside.st_mode)) << entry.path();
        EXPECT_EQ(inside.st_uid, ::geteuid()) << entry.path();
    }
}
