/*
 * Tests the profile file's binary values and the window placements stored on top of them. A
 * placement is one binary value named WindowPlacement in the section that carries the window's
 * name, so the last fixture test can plant a malformed one with WriteProfileBinary. Tests that
 * need a file use the AppProfileTest fixture, whose CTestRoots member is made anew for each test.
 */
#include "platform/AppProfile.h"
#include "platform/WindowPlacement.h"
#include "testsupport/FileContents.h"
#include "testsupport/TestRoots.h"

#include <gtest/gtest.h>

namespace {

class AppProfileTest : public testing::Test {
protected:
    std::string FileText() { return ReadFileText(GetAppProfileFile()); }
    CTestRoots m_folder;
};

} // namespace

TEST_F(AppProfileTest, BinaryValuesAreStoredAsLetterPairs) {
    // Each byte becomes two letters from A (0) to P (15), low half first: 0x1F is "PB" and 0xA5 is
    // "FK". "AZ" is refused below because Z lies beyond P.
    ASSERT_TRUE(WriteProfileBinary("Sec", "Data", {0x00, 0x1F, 0xA5}));
    EXPECT_NE(FileText().find("Data=AAPBFK"), std::string::npos) << FileText();
    std::vector<uint8_t> back;
    ASSERT_TRUE(GetProfileBinary("Sec", "Data", back));
    EXPECT_EQ(back, (std::vector<uint8_t>{0x00, 0x1F, 0xA5}));
    WriteProfileString("Sec", "Bad", "AZ");
    EXPECT_FALSE(GetProfileBinary("Sec", "Bad", back));
    EXPECT_FALSE(GetProfileBinary("Sec", "Missing", back));
    ASSERT_TRUE(WriteProfileBinary("Sec", "Empty", {}));
    EXPECT_TRUE(GetProfileBinary("Sec", "Empty", back)) << "an empty value is still a value";
    EXPECT_TRUE(back.empty());
}

TEST_F(AppProfileTest, PlacementRoundTripsUnderItsName) {
    CWindowPlacement p;
    p.showCmd = CWindowPlacement::SW_SHOWMAXIMIZED;
    p.normalPosition = {-20, 10, 620, 490};
    ASSERT_TRUE(SaveWindowPlacement("Build_Settings", p));
    EXPECT_NE(FileText().find("[Build_Settings]"), std::string::npos);
    EXPECT_EQ(LoadWindowPlacement("Build_Settings"), p);
    EXPECT_FALSE(LoadWindowPlacement("Other").has_value());
    WriteProfileBinary("Short", "WindowPlacement", {44, 0, 0, 0});
    EXPECT_FALSE(LoadWindowPlacement("Short").has_value()) << "a record of another size is ignored";
}

TEST(AppProfile, WithoutAFileReadsGiveDefaultsAndWritesFail) {
    SetAppProfileFile("");
    EXPECT_EQ(GetProfileInt("S", "E", 7), 7);
    EXPECT_FALSE(WriteProfileString("S", "E", "v"));
    EXPECT_FALSE(LoadWindowPlacement("S").has_value());
}
