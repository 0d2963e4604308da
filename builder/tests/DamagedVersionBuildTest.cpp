// A program file of the project whose version resource is damaged still goes into the setup,
// without its version, and the build says which file and how it is damaged.
#include "builder/tests/ContentsFixture.h"
#include "builder/tests/RuntimeFixture.h"
#include "common/tests/RawResources.h"

#include <gtest/gtest.h>

namespace {

class DamagedVersionBuild : public RuntimeTest {};

TEST_F(DamagedVersionBuild, AResourceLoopIsNamedAndTheFileGoesInWithoutItsVersion) {
    // The root's only type leads back to the root.
    CRawResources resources;
    const uint32_t root = resources.Directory(0, 1);
    resources.Entry(root, 0, 16, root | CRawResources::kDirectory);
    const std::vector<uint8_t> image = resources.Image();

    CDesignDoc& doc = Doc();
    doc.DeleteContents();
    doc.m_Preferences.NoUPX = 1;
    ASSERT_TRUE(doc.m_Preferences.Save());
    auto* file = new CSetupFileData;
    file->FileName = "loop.dll";
    file->Ext = "dll";
    file->FullName = m_t.Write("files/loop.dll", std::string(image.begin(), image.end()));
    file->Dest = "%AppFolder%";
    doc.m_ArchiveFiles.AddTail(file);
    const std::string project = SaveProject("p");
    std::string stderrText, log;
    ASSERT_EQ(BuildAsCommandLine("p", project, stderrText, log), 0) << log;
    const std::string warning = "Warning 7504: The resources of " + m_t / "files/loop.dll" +
                                " are damaged: the directory at offset 0 of the resources is reached a second time "
                                "(a loop or a shared directory). It goes into the setup without its version.";
    EXPECT_NE(log.find(warning), std::string::npos) << log;

    CSetupHeadContents head;
    CContentsBuilder reader(&Doc());
    ASSERT_NO_FATAL_FAILURE(ReadSetupConfiguration(m_t / "p/out/setup.exe", head, reader));
    ASSERT_EQ(reader.m_ArchiveFiles.GetCount(), 1u);
    EXPECT_EQ(reader.m_ArchiveFiles[0]->UseTrueVer, 0);
    EXPECT_EQ(reader.m_ArchiveFiles[0]->Size, image.size());
}

} // namespace
