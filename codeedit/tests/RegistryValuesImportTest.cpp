/*
 * Checks how a registry key is turned into script statements that create it again. The tests start
 * from the same small registry in a temporary folder, run ImportRegistryValues on it and compare
 * the statements that arrive through a callback. Import serves the runs that go to the end and
 * splits their text into lines; the test for stopping calls the function itself, as it needs the
 * second callback.
 */
#include "codeedit/RegistryValuesImport.h"
#include "platform/RegistryStore.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

namespace {

using vrk::RegRoot;
using vrk::RegValue;

// Gives the four bytes of a DWORD, lowest first: -7 is FFFFFFF9 and becomes F9 FF FF FF. The
// unsigned copy keeps the sign out of the shifts.
std::string Dword(int32_t number) {
    const uint32_t bits = uint32_t(number);
    return std::string{char(bits & 0xFF), char(bits >> 8 & 0xFF), char(bits >> 16 & 0xFF), char(bits >> 24 & 0xFF)};
}

class RegistryValuesImportTest : public ::testing::Test {
protected:
    // The tests expect the statements in the order in which the values are set here. Big has a
    // type without a statement, and the value in Sub has a quote in its name, which has to come
    // out escaped.
    void SetUp() override {
        store.CreateKey(RegRoot::CurrentUser, "Software\\Demo\\Sub\\Deep");
        store.SetValue(RegRoot::CurrentUser, "Software\\Demo", "Bytes", {vrk::kRegBinary, std::string("\x01\xAB", 2)});
        store.SetValue(RegRoot::CurrentUser, "Software\\Demo", "Count", {vrk::kRegDword, Dword(-7)});
        store.SetValue(RegRoot::CurrentUser, "Software\\Demo", "List", {vrk::kRegMultiSz, std::string("a\0b\0\0", 5)});
        store.SetValue(RegRoot::CurrentUser, "Software\\Demo", "Path", {vrk::kRegSz, "C:\\a \"b\""});
        store.SetValue(RegRoot::CurrentUser, "Software\\Demo", "Exp", {vrk::kRegExpandSz, "%TEMP%\\x"});
        store.SetValue(RegRoot::CurrentUser, "Software\\Demo", "Big", {vrk::kRegQword, std::string(8, '\1')});
        store.SetValue(RegRoot::CurrentUser, "Software\\Demo\\Sub", "In\"jected", {vrk::kRegSz, "v"});
    }
    std::vector<std::string> Import(int mode, bool recurse, const std::string& key = "Software\\Demo") {
        std::string text;
        // Root 2 comes out as HKEY_CURRENT_USER. No status callback is given, so nothing asks the
        // import to stop.
        ImportRegistryValues(store, 2, key, mode, recurse, [&](const std::string& line) { text += line; }, nullptr);
        // A backward search from position 0 can match only at the very start, so this asks whether
        // the text begins with the heading.
        EXPECT_EQ(text.rfind(kRegistryImportHeading, 0), 0u);
        std::vector<std::string> lines;
        text = text.substr(std::string(kRegistryImportHeading).size());
        // Cuts at each CR LF. An empty line stays as an empty entry, so the tests can count it.
        for (size_t at = 0; at < text.size();) {
            const size_t end = text.find("\r\n", at);
            lines.push_back(text.substr(at, end - at));
            at = end + 2;
        }
        return lines;
    }

    CTempFolder temp;
    // Declared after temp because its file lies in that folder: members are built in this order
    // and destroyed in reverse, so the folder outlives the store.
    vrk::CRegistryStore store{temp / "registry.dat"};
};

TEST_F(RegistryValuesImportTest, EveryValueTypeGivesItsStatement) {
    const std::string key = "HKEY_CURRENT_USER, \"Software\\\\Demo\"";
    // Without recursion Sub still gets its CreateKey, but neither its value nor Deep shows up.
    EXPECT_EQ(Import(kImportSubkeysAndValues, false),
              (std::vector<std::string>{
                  "Registry.CreateKey(" + key + ");",
                  "Registry.SetValue(" + key + ", \"Bytes\", \"01 AB\", REG_BINARY);",
                  "Registry.SetValue(" + key + ", \"Count\", \"-7\", REG_DWORD);",
                  "Registry.SetValue(" + key + ", \"List\", \"a|b\", REG_MULTI_SZ);",
                  "Registry.SetValue(" + key + ", \"Path\", \"C:\\\\a \\\"b\\\"\", REG_SZ);",
                  "Registry.SetValue(" + key + ", \"Exp\", \"%TEMP%\\\\x\", REG_EXPAND_SZ);",
                  "",  // a type without a statement keeps its empty line
                  "Registry.CreateKey(HKEY_CURRENT_USER, \"Software\\\\Demo\\\\Sub\");",
              }));
}

TEST_F(RegistryValuesImportTest, ModesAndRecursionChooseWhatIsWritten) {
    // Keys only: a line per value stays empty.
    const std::vector<std::string> keys = Import(kImportSubkeys, false);
    // One line for the key, six for its values and one for Sub.
    ASSERT_EQ(keys.size(), 8u);
    EXPECT_EQ(keys[0], "Registry.CreateKey(HKEY_CURRENT_USER, \"Software\\\\Demo\");");
    for (size_t i = 1; i < 7; ++i)
        EXPECT_EQ(keys[i], "") << i;
    // Values only: no CreateKey.
    for (const std::string& line : Import(kImportValues, false))
        EXPECT_EQ(line.find("CreateKey"), std::string::npos) << line;
    // Recursing reaches the deep key and the subkey's value, whose quoted name stays text.
    const std::vector<std::string> all = Import(kImportSubkeysAndValues, true, "\\Software\\Demo\\Sub\\");
    EXPECT_EQ(all, (std::vector<std::string>{
                       "Registry.CreateKey(HKEY_CURRENT_USER, \"Software\\\\Demo\\\\Sub\");",
                       "Registry.SetValue(HKEY_CURRENT_USER, \"Software\\\\Demo\\\\Sub\", \"In\\\"jected\", \"v\", REG_SZ);",
                       "Registry.CreateKey(HKEY_CURRENT_USER, \"Software\\\\Demo\\\\Sub\\\\Deep\");",
                   }))
        << "leading and trailing backslashes of the key are dropped";
}

TEST_F(RegistryValuesImportTest, StoppingKeepsWhatWasWritten) {
    std::string text;
    int asked = 0;
    std::string firstStatus;
    ImportRegistryValues(store, 2, "Software\\Demo", kImportSubkeysAndValues, true,
                         [&](const std::string& line) { text += line; },
                         [&](const std::string& status) {
                             if (asked == 0)
                                 firstStatus = status;
                             // Answers true twice, which lets the statements for the key and for
                             // Bytes through; the third answer, false, ends the import before
                             // Count.
                             return ++asked <= 2;
                         });
    EXPECT_EQ(firstStatus, "Importing Registry values...\r\nHKEY_CURRENT_USERSoftware\\Demo");
    EXPECT_EQ(text, std::string(kRegistryImportHeading) +
                        "Registry.CreateKey(HKEY_CURRENT_USER, \"Software\\\\Demo\");\r\n"
                        "Registry.SetValue(HKEY_CURRENT_USER, \"Software\\\\Demo\", \"Bytes\", \"01 AB\", REG_BINARY);\r\n");
}

} // namespace
