#include "DocumentFixture.h"

#include "testsupport/CommaDecimalLocale.h"
#include "testsupport/FileContents.h"

// A German desktop gives the program a comma-decimal locale with 8-bit letters; a project must
// load and save exactly as it does in the "C" locale.
TEST_F(DocumentTest, FullProjectLoadsAndSavesBackByteIdenticalUnderACommaDecimalLocale) {
    CCommaDecimalLocale locale;
    if (!locale.SkipReason().empty())
        GTEST_SKIP() << locale.SkipReason();
    const std::string fixture = std::string(VRK_TEST_DATA_DIR) + "/full-project.vrk";
    ASSERT_TRUE(Doc().OnOpenDocument(fixture)) << (m_prompt.Messages().empty() ? "" : m_prompt.Messages()[0].text);
    EXPECT_EQ(Doc().m_SessionVarMgr.GetVariableValue("%ProductName%"), "Caf\xE9 Tools");
    const std::string copy = m_t / "copy.vrk";
    ASSERT_TRUE(Doc().OnSaveDocument(copy));
    EXPECT_EQ(ReadFileText(copy), ReadFileText(fixture));
}
