// Opening what is no project file, saving so that the file keeps its identity, and the notices
// about certificate passwords that an opened project held.
#include "DocumentFixture.h"

#include "builder/config/CertificatePassword.h"
#include "common/DirectoryManager.h"

#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Fixture() { return ReadFileText(std::string(VRK_TEST_DATA_DIR) + "/full-project.vrk"); }

// Gives the permission bits without the file type, and 0 when stat fails, which matches none of
// the expected modes. Since stat follows links, a link would report its target's mode.
mode_t ModeOf(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// "pa55 w0rd" in Base64, as older versions kept a certificate password in the project file.
const std::string kLegacyPassword = "<CodeSignCertificatePasswordSHA256>cGE1NSB3MHJk</CodeSignCertificatePasswordSHA256>";

// The fixture whose Default build configuration holds an older file's password beside its
// empty reference element.
std::string ProjectWithLegacyPassword() {
    // Inserts before the first such Name element, which puts the password inside that
    // configuration. If the fixture lost this element, find would give npos and insert would throw
    // std::out_of_range.
    std::string text = Fixture();
    text.insert(text.find("<Name>Default</Name>"), kLegacyPassword + "\r\n");
    return text;
}

} // namespace

TEST_F(DocumentTest, WhatIsNoRegularFileIsRefusedAndTheOpenProjectStays) {
    const std::string good = m_t.Write("good.vrk", Fixture());
    const std::string fifo = m_t / "pipe.vrk";
    // Opening a pipe for reading normally blocks until something writes to it, so the document has
    // to recognise it beforehand or this test would hang.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    struct Case {
        std::string path;
        const char* kind;
    };
    const std::string loop = m_t / "loop.vrk";
    // The link names itself, so following it never ends and the system reports too many levels.
    ASSERT_EQ(symlink("loop.vrk", loop.c_str()), 0);
    const std::string dangling = m_t / "dangling.vrk";
    ASSERT_EQ(symlink("nowhere.vrk", dangling.c_str()), 0);
    const Case cases[] = {
        {m_t.MakeFolder("folder.vrk"), "a folder"},
        {fifo, "a named pipe"},
        {"/dev/null", "a device"},
        {loop, "a symbolic link loop (too many levels of symbolic links)"},
        {dangling, "a symbolic link to nothing"},
    };
    for (const Case& c : cases) {
        // Every case starts from the same open, modified project, so a change made by one refusal
        // cannot hide in the next.
        ASSERT_TRUE(Doc().OnOpenDocument(good));
        Doc().SetModifiedFlag(true);
        EXPECT_FALSE(Doc().OnOpenDocument(c.path)) << c.kind;
        EXPECT_TRUE(SawMessage("Cannot open \"" + c.path + "\": it is " + c.kind + ", not a project file.",
                               "Error Loading Document"))
            << c.kind;
        EXPECT_EQ(Doc().GetPathName(), good) << c.kind;
        // The fixture project holds two archive files; a load that cleared the document before
        // refusing would show here.
        EXPECT_EQ(Doc().m_ArchiveFiles.GetCount(), 2u) << c.kind;
        EXPECT_TRUE(Doc().IsModified()) << c.kind << ": the open project is untouched";
    }

    m_run.unattendedBuild = true;
    m_run.unattendedToStdout = true;
    // The first loop already showed messages, so the second is judged by whether this count grows.
    const size_t shown = m_prompt.Messages().size();
    for (const Case& c : cases) {
        // Reset so that a -4 left by the previous case cannot pass for this one's result.
        m_run.exitCode = 0;
        EXPECT_FALSE(Doc().OnOpenDocument(c.path)) << c.kind;
        EXPECT_EQ(m_run.exitCode, -4) << c.kind;
        EXPECT_EQ(m_run.openFailure, "Cannot open \"" + c.path + "\": it is " + c.kind + ", not a project file.");
    }
    EXPECT_EQ(m_prompt.Messages().size(), shown) << "an unattended run asks nothing";
}

// The reason is kept for the front end of the build, which says it where its user looks.
TEST_F(DocumentTest, AnUnattendedBuildOfAProjectThatCannotBeReadKeepsTheReason) {
    m_run.unattendedBuild = true;
    const std::string broken = m_t.Write("broken.vrk", "<?xml version=\"1.0\"?>\r\n<DocumentData><Open>");
    struct Case {
        std::string path;
        std::string reason;
    };
    // Missing, empty, and well-formed XML with another product's ID: each has its own reason, and
    // the texts are compared whole.
    const Case cases[] = {
        {m_t / "missing.vrk", "No such file or directory"},
        {m_t.Write("empty.vrk", ""), "The project file is empty (0 bytes)."},
        {m_t.Write("other.vrk", "<?xml version=\"1.0\"?>\r\n<DocumentData><ProductID>Other</ProductID></DocumentData>"),
         "Not a Varkona 9 project file."},
    };
    for (const Case& c : cases) {
        m_run.exitCode = 0;
        // Cleared for the same cause as the exit code: an old reason must not satisfy the next
        // comparison.
        m_run.openFailure.clear();
        EXPECT_FALSE(Doc().OnOpenDocument(c.path)) << c.path;
        EXPECT_EQ(m_run.exitCode, -4) << c.path;
        EXPECT_EQ(m_run.openFailure, c.reason);
        // No open succeeds in this test, so an empty path name means that the failed path was not
        // taken over.
        EXPECT_EQ(Doc().GetPathName(), "") << "no project under that name";
    }
    // A project in UTF-16 big-endian says so.
    std::string wide = "\xFE\xFF";
    // Puts a zero byte before each byte, which turns ASCII text into big-endian UTF-16: '<'
    // becomes 00 3C, after the mark FE FF.
    for (const char c : Fixture()) {
        wide += '\0';
        wide += c;
    }
    const std::string bigEndian = m_t.Write("big-endian.vrk", wide);
    EXPECT_FALSE(Doc().OnOpenDocument(bigEndian));
    EXPECT_EQ(m_run.openFailure, "Invalid XML file. " + bigEndian +
                                     ": The file is UTF-16 text, big-endian, with its byte-order mark FE FF, which is "
                                     "not read: save it as UTF-8, or as UTF-16 little-endian with its byte-order mark FF FE");
    EXPECT_FALSE(Doc().OnOpenDocument(broken));
    // A search backwards from position 0 can match only at the start, so this is a test for the
    // prefix. The wording after it is left open, except that it must mention an offset and stay on
    // one line.
    EXPECT_EQ(m_run.openFailure.rfind("Invalid XML file. " + broken + ": ", 0), 0u) << m_run.openFailure;
    EXPECT_NE(m_run.openFailure.find("offset"), std::string::npos) << m_run.openFailure;
    EXPECT_EQ(m_run.openFailure.find_first_of("\r\n"), std::string::npos) << "one line";
    EXPECT_TRUE(m_prompt.Messages().empty());
}

TEST_F(DocumentTest, ASavedProjectKeepsItsFilesIdentity) {
    ASSERT_TRUE(Doc().OnOpenDocument(m_t.Write("source.vrk", Fixture())));
    struct Case {
        const char* why;
        mode_t before;
        mode_t after;
    };
    // Modes before and after saving. Only the last differs: 0440 gains the owner's write bit and
    // becomes 0640, while the group's read bit stays.
    const Case modes[] = {
        {"private", 0600, 0600},
        {"shared with the group", 0640, 0640},
        {"read-only: replaced, and writable by its owner", 0440, 0640},
    };
    // Each over a file of another program's, at a name of its own: a project's own file changed by
    // another program since it was saved is a question of its own.
    for (const Case& c : modes) {
        // The mode appears in decimal in the name, so 0600 gives mode384.vrk; what matters is that
        // the three names differ.
        const std::string path = m_t.Write("mode" + std::to_string(c.before) + ".vrk", "old");
        // Set explicitly, because the mode a file gets when created depends on the umask.
        chmod(path.c_str(), c.before);
        ASSERT_TRUE(Doc().DoSave(path)) << c.why;
        EXPECT_EQ(ModeOf(path), c.after) << c.why;
    }

    // A project opened through a link is saved into the file the link names.
    const std::string real = m_t.Write("projects/real.vrk", Fixture());
    const std::string link = m_t / "link.vrk";
    // The target is relative and is resolved from the link's own folder, not from the current
    // directory.
    std::filesystem::create_symlink("projects/real.vrk", link);
    ASSERT_TRUE(Doc().OnOpenDocument(link));
    // Takes one of the two archive files out, so that a count of 1 after opening the real file
    // proves the save went there.
    Doc().m_ArchiveFiles.RemoveAt(0);
    ASSERT_TRUE(Doc().DoSave(Doc().GetPathName()));
    // A save that put a new file at the link's own path would have replaced the link.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    ASSERT_TRUE(Doc().OnOpenDocument(real));
    EXPECT_EQ(Doc().m_ArchiveFiles.GetCount(), 1u);

    // The longest names a folder can hold.
    for (const size_t length : {249u, 255u}) {
        // The extension takes four of the characters, so 255 means 251 times p. Names of 255 bytes
        // are the usual limit on Linux; 249 leaves six to spare and 255 none, so saving cannot
        // rely on lengthening the name.
        const std::string name = std::string(length - 4, 'p') + ".vrk";
        ASSERT_TRUE(Doc().DoSave(m_t / name)) << length;
        ASSERT_TRUE(Doc().OnOpenDocument(m_t / name)) << length;
        EXPECT_EQ(Doc().m_ArchiveFiles.GetCount(), 1u) << length;
    }
}

TEST_F(DocumentTest, ALegacyPasswordMovedOutOfTheProjectMarksItChangedUntilSaved) {
    const std::string path = m_t.Write("legacy.vrk", ProjectWithLegacyPassword());
    ASSERT_TRUE(Doc().OnOpenDocument(path));
    // Opening moved the password to the store, but the file on disk still holds it until the
    // project is saved, hence the modified mark.
    EXPECT_TRUE(Doc().IsModified());
    ASSERT_FALSE(m_prompt.Messages().empty());
    EXPECT_EQ(m_prompt.Messages().back().caption, "Certificate Password Moved");
    const std::string reference =
        Doc().m_BuildConfigMgr.FindBuildConfig("Default")->CodeSigning.CodeSignCertificatePasswordSHA256;
    std::string password, error;
    // The reference alone has to lead back to the password, since the project keeps nothing else
    // of it.
    ASSERT_TRUE(CCertificatePassword::Resolve(reference, password, error)) << error;
    EXPECT_EQ(password, "pa55 w0rd");
    EXPECT_EQ(reference.rfind("file:" + GetProgramFolder(6) + "/Passwords/", 0), 0u) << reference;

    ASSERT_TRUE(Doc().DoSave(path));
    const std::string saved = ReadFileText(path);
    // Both halves matter: the encoded password is gone from the file, and the reference that
    // replaces it was written.
    EXPECT_EQ(saved.find("cGE1NSB3MHJk"), std::string::npos);
    EXPECT_NE(saved.find(reference), std::string::npos);
    ASSERT_TRUE(Doc().OnOpenDocument(path));
    EXPECT_FALSE(Doc().IsModified()) << "nothing is left to move";
}

TEST_F(DocumentTest, PasswordNoticesOfAnUnattendedRunAreLoggedWithoutThePassword) {
    struct Case {
        const char* why;
        bool storeBlocked;
        const char* notice;
        bool modified;
    };
    // A password that could not be stored leaves no new reference to save, so that project stays
    // unmodified.
    const Case cases[] = {
        {"moved", false, "Warning: Certificate Password Moved: ", true},
        {"not kept", true, "Warning: Certificate Password Not Kept: ", false},
    };
    m_run.unattendedBuild = true;
    m_run.unattendedToStdout = true;
    for (const Case& c : cases) {
        // An ordinary file where a folder is needed: no folder can be made beneath it, whatever
        // rights the test runs with.
        const std::string blocker = m_t.Write("file-in-the-way", "x");
        CCertificatePassword::SetStoreFolder(c.storeBlocked ? blocker + "/passwords" : std::string());
        testing::internal::CaptureStdout();
        // Kept in a variable and checked later, so that a failed open still ends the capture and
        // resets the store folder, which is set through a static call and would carry over to
        // other tests.
        const bool opened = Doc().OnOpenDocument(m_t.Write("legacy.vrk", ProjectWithLegacyPassword()));
        const std::string log = testing::internal::GetCapturedStdout();
        CCertificatePassword::SetStoreFolder(std::string());
        EXPECT_TRUE(opened) << c.why;
        EXPECT_NE(log.find(c.notice), std::string::npos) << c.why << ": " << log;
        // Looks for the password in plain form and, on the next line, in Base64, as either would
        // give it away in a build log.
        EXPECT_EQ(log.find("pa55"), std::string::npos) << c.why;
        EXPECT_EQ(log.find("cGE1NSB3MHJk"), std::string::npos) << c.why;
        EXPECT_EQ(Doc().IsModified(), c.modified) << c.why;
    }
    EXPECT_TRUE(m_prompt.Messages().empty()) << "an unattended run asks nothing";
}

TEST_F(DocumentTest, APasswordThatCannotBeKeptIsShown) {
    // The same blocked store as above, but in an attended run, where the notice goes to the prompt
    // instead of the log.
    CCertificatePassword::SetStoreFolder(m_t.Write("file-in-the-way", "x") + "/passwords");
    ASSERT_TRUE(Doc().OnOpenDocument(m_t.Write("legacy.vrk", ProjectWithLegacyPassword())));
    CCertificatePassword::SetStoreFolder(std::string());
    EXPECT_TRUE(SawMessage("A certificate password that an older file held could not be moved to the private "
                           "password store, so it was not kept.\r\n\r\nPlease enter it again in the code signing "
                           "settings.",
                           "Certificate Password Not Kept"));
}
