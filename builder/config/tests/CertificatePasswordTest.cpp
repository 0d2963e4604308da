/*
 * Checks how certificate passwords are kept outside the project and found again through
 * references. Store writes a password to a file and returns a "file:" reference, and Resolve turns
 * such a reference, or an "env:" one, back into the password. Both report problems through an
 * error text that stays empty on success. The store folder is static state: the fixture sets it
 * for its tests, and the last test covers the case where it is empty.
 */
#include "builder/config/CertificatePassword.h"
#include "platform/ShellFolders.h"
#include "testsupport/TestRoots.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace {

int Mode(const std::string& path) {
    // Zeroed first, so that a failed stat yields mode 0, which matches none of the expected modes.
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_mode & 0777;
}

class CertificatePasswordTest : public ::testing::Test {
protected:
    void SetUp() override { CCertificatePassword::SetStoreFolder(m_temp / "store"); }
    void TearDown() override { CCertificatePassword::SetStoreFolder(""); }
    CTempFolder m_temp;
};

} // namespace

TEST_F(CertificatePasswordTest, StoredPasswordsLiveInPrivateFilesAndResolveBack) {
    std::string error;
    // The byte 0xE9 is not valid UTF-8 at this place, so the test also shows that bytes are stored
    // and returned without conversion.
    const std::string reference = CCertificatePassword::Store("s3cr\xe9t pass", error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(reference.rfind("file:", 0), 0u) << reference;
    EXPECT_EQ(reference.find("s3cr"), std::string::npos) << "the reference never shows the password";
    // Skips the five characters of "file:".
    const std::string path = reference.substr(5);
    EXPECT_EQ(Mode(m_temp / "store"), 0700);
    EXPECT_EQ(Mode(path), 0600);

    std::string password;
    ASSERT_TRUE(CCertificatePassword::Resolve(reference, password, error)) << error;
    EXPECT_EQ(password, "s3cr\xe9t pass");

    EXPECT_EQ(CCertificatePassword::Store("s3cr\xe9t pass", error), reference)
        << "the same password reuses its file";
    EXPECT_NE(CCertificatePassword::Store("other", error), reference);
    // An empty password needs no file; its reference is empty, which Resolve accepts as an empty
    // password.
    EXPECT_EQ(CCertificatePassword::Store("", error), "");
}

TEST_F(CertificatePasswordTest, ReferencesAndTheirFailures) {
    const std::string file = m_temp / "pass.txt";
    // Only the first line counts as the password, without its carriage return.
    std::ofstream(file) << "from file\r\nsecond line\n";
    // Both variables are put in a known state, so the outcome does not depend on the environment
    // the tests run in.
    setenv("VRK_TEST_CERT_PASSWORD", "from env", 1);
    unsetenv("VRK_TEST_CERT_MISSING");
    struct Row {
        std::string reference;
        bool ok;
        std::string password;
    };
    const Row rows[] = {
        {"", true, ""},
        {"env:VRK_TEST_CERT_PASSWORD", true, "from env"},
        {"env:VRK_TEST_CERT_MISSING", false, ""},
        {"env:", false, ""},
        {"file:" + file, true, "from file"},
        {"file:" + (m_temp / "missing.txt"), false, ""},
        {"plain password", false, ""},
    };
    for (const Row& row : rows) {
        // The old content must be gone even when Resolve fails, so a caller cannot go on with a
        // stale password.
        std::string password = "left over", error;
        EXPECT_EQ(CCertificatePassword::Resolve(row.reference, password, error), row.ok)
            << row.reference;
        EXPECT_EQ(password, row.password) << row.reference;
        EXPECT_EQ(error.empty(), row.ok) << row.reference;
        // IsReference judges the form alone: "env:" and a missing file pass here although Resolve
        // fails on them.
        EXPECT_EQ(CCertificatePassword::IsReference(row.reference),
                  row.reference != "plain password");
    }
}

TEST(CertificatePasswordStore, WithoutAFolderSetPasswordsGoToTheUserDataFolder) {
    // Must exist before Store is called, so that the user data folder lies below the temporary
    // path.
    CTestRoots temp;
    CCertificatePassword::SetStoreFolder("");
    std::string error;
    const std::string reference = CCertificatePassword::Store("secret", error);
    EXPECT_EQ(error, "");
    const std::string dataHome = CPlatformRoots::Under(temp.Path()).dataHome;
    EXPECT_EQ(reference.rfind("file:" + dataHome + "/Quentara/Varkona/9.0/Passwords/", 0), 0u) << reference;
    EXPECT_EQ(reference.rfind("file:" + temp.Path(), 0), 0u) << reference;
}
