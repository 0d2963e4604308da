/*
 * Checks a registry-like store kept in one file: keys in a tree under separate roots, each key
 * holding typed values. Each test points the store at a path in its own temporary folder, changes
 * it through the public calls and looks at the result through the same object, a second one opened
 * on the same path, or the raw file. Names match without regard to case, and a change reports
 * success or refusal by its bool result.
 */
#include "platform/RegistryStore.h"

#include "testsupport/FileContents.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace vrk;

namespace {

class RegistryStoreTest : public ::testing::Test {
protected:
    // The fixture does not create config/vrkdesign, so the first successful SetValue or CreateKey
    // has to make the missing folders itself.
    std::string StoreFile() const { return (m_dir / "config" / "vrkdesign" / "registry.dat").string(); }

    // m_tmp must stay declared before m_dir: members are initialized in declaration order, and
    // m_dir reads m_tmp.Path().
    CTempFolder m_tmp;
    fs::path m_dir{m_tmp.Path()};
};

TEST_F(RegistryStoreTest, EmptyStoreHasOnlyRoots) {
    CRegistryStore store(StoreFile());
    EXPECT_TRUE(store.KeyExists(RegRoot::CurrentUser, ""));
    EXPECT_FALSE(store.KeyExists(RegRoot::CurrentUser, "Software"));
    RegValue v;
    EXPECT_FALSE(store.QueryValue(RegRoot::LocalMachine, "Software\\X", "", v));
    EXPECT_TRUE(store.SubKeys(RegRoot::CurrentUser, "").empty());
    EXPECT_FALSE(fs::exists(StoreFile())) << "reading never creates the store";
}

TEST_F(RegistryStoreTest, ValuesSurviveAReloadWithEveryByte) {
    // The explicit length of 6 keeps the bytes after the leading zero; without it the string would
    // end there and be empty. Line breaks, a space and '=' are bytes that a text format could
    // mistake for its own separators.
    std::string binary("\0\n\r \xff=", 6);
    {
        CRegistryStore store(StoreFile());
        ASSERT_TRUE(store.SetValue(RegRoot::CurrentUser, "Software\\Quentara\\Tool", "Path", {kRegSz, "C:\\x y"}));
        ASSERT_TRUE(store.SetValue(RegRoot::CurrentUser, "Software\\Quentara\\Tool", "", {kRegSz, "default"}));
        ASSERT_TRUE(store.SetValue(RegRoot::CurrentUser, "Software\\Quentara\\Tool", "Bin ary", {kRegBinary, binary}));
        ASSERT_TRUE(store.SetValue(RegRoot::LocalMachine, "Software\\Quentara\\Tool", "Path", {kRegSz, "machine"}));
    }
    // The first store is already destroyed, so whatever this one finds came from the file. The
    // first lookup also differs in case and ends in a backslash.
    CRegistryStore store(StoreFile());
    RegValue v;
    ASSERT_TRUE(store.QueryValue(RegRoot::CurrentUser, "SOFTWARE\\quentara\\TOOL\\", "path", v));
    EXPECT_EQ(v.type, kRegSz);
    EXPECT_EQ(v.data, "C:\\x y");
    ASSERT_TRUE(store.QueryValue(RegRoot::CurrentUser, "Software\\Quentara\\Tool", "", v));
    EXPECT_EQ(v.data, "default");
    ASSERT_TRUE(store.QueryValue(RegRoot::CurrentUser, "Software\\Quentara\\Tool", "BIN ARY", v));
    EXPECT_EQ(v.type, kRegBinary);
    EXPECT_EQ(v.data, binary);
    ASSERT_TRUE(store.QueryValue(RegRoot::LocalMachine, "Software\\Quentara\\Tool", "Path", v));
    EXPECT_EQ(v.data, "machine") << "roots are separate";
    EXPECT_TRUE(store.KeyExists(RegRoot::CurrentUser, "software\\QUENTARA")) << "parents exist";
    // Only the direct child is listed, in the spelling it was created with, not as
    // "Quentara\\Tool".
    EXPECT_EQ(store.SubKeys(RegRoot::CurrentUser, "Software"), std::vector<std::string>{"Quentara"});
    EXPECT_EQ(store.Values(RegRoot::CurrentUser, "Software\\Quentara\\Tool").size(), 3u);
}

TEST_F(RegistryStoreTest, OverwriteAndDeleteKeepTheRest) {
    CRegistryStore store(StoreFile());
    ASSERT_TRUE(store.SetValue(RegRoot::CurrentUser, "A\\B", "v", {kRegDword, std::string("\1\0\0\0", 4)}));
    ASSERT_TRUE(store.SetValue(RegRoot::CurrentUser, "A\\B", "V", {kRegSz, "new"}));
    ASSERT_TRUE(store.SetValue(RegRoot::CurrentUser, "A\\B\\C", "x", {kRegSz, "1"}));
    ASSERT_TRUE(store.SetValue(RegRoot::CurrentUser, "A\\BB", "y", {kRegSz, "2"}));
    RegValue v;
    ASSERT_TRUE(store.QueryValue(RegRoot::CurrentUser, "A\\B", "v", v));
    EXPECT_EQ(v.data, "new");
    EXPECT_EQ(store.Values(RegRoot::CurrentUser, "A\\B").size(), 1u) << "one value per name whatever its case";

    // Deleting A\B takes its subkey C along. A\BB also begins with the text "A\B", so a bare
    // prefix comparison without the separator would wrongly remove it.
    EXPECT_TRUE(store.DeleteKey(RegRoot::CurrentUser, "a\\b"));
    EXPECT_FALSE(store.KeyExists(RegRoot::CurrentUser, "A\\B\\C"));
    EXPECT_TRUE(store.KeyExists(RegRoot::CurrentUser, "A\\BB")) << "a sibling with a longer name stays";
    EXPECT_FALSE(store.DeleteKey(RegRoot::CurrentUser, "A\\B"));
    EXPECT_TRUE(store.DeleteValue(RegRoot::CurrentUser, "A\\BB", "Y"));
    EXPECT_FALSE(store.DeleteValue(RegRoot::CurrentUser, "A\\BB", "y"));
    EXPECT_TRUE(store.KeyExists(RegRoot::CurrentUser, "A\\BB"));
}

TEST_F(RegistryStoreTest, DamagedStoreIsNeverWrittenOver) {
    fs::create_directories(fs::path(StoreFile()).parent_path());
    const std::string damaged = "VRKREG 1\nK 2 41\nV 1 zz 41\n";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the store opens it.
    std::ofstream(StoreFile(), std::ios::binary) << damaged;
    CRegistryStore store(StoreFile());
    EXPECT_FALSE(store.KeyExists(RegRoot::CurrentUser, "A"));
    EXPECT_FALSE(store.SetValue(RegRoot::CurrentUser, "A", "n", {kRegSz, "v"}));
    EXPECT_EQ(ReadFileText(StoreFile()), damaged);
}

TEST_F(RegistryStoreTest, InstanceFollowsTheConfiguredFile) {
    CRegistryStore::SetInstanceFile(StoreFile());
    ASSERT_TRUE(CRegistryStore::Instance().CreateKey(RegRoot::Users, "S-1"));
    // A separate store on the same path sees the key, so CreateKey had reached the file and not
    // just the instance's memory.
    EXPECT_TRUE(CRegistryStore(StoreFile()).KeyExists(RegRoot::Users, "s-1"));
    // The instance is shared by the whole process; putting the default file back keeps later tests
    // off a path in this test's folder.
    CRegistryStore::SetInstanceFile("");
    EXPECT_EQ(CRegistryStore::Instance().File(), CRegistryStore::DefaultFile());
}

} // namespace
