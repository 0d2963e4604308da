// An old setup in an output folder as a build of this writer leaves it: a head that says whether
// it has segments, and the data its configuration describes spread over the setup and its
// segments. The writer's tests build over it; which files beside it are its set is the head's to
// say, so a plain text at the setup's name would be no setup at all.
#pragma once

#include "builder/SetupHeadLayout.h"
#include "builder/tests/ArchiveFixture.h"
#include "platform/ByteOrder.h"

#include <array>
#include <functional>

// A head as the writer makes it for the archive files RUN holds: the launcher, the flags, an
// empty engine and script library, and the configuration that gives the data region's files.
inline void WriteRealHead(ArchiveRun& run, bool segmented) {
    const std::string configuration = run.folder / "build/qnsetup.dat";
    ASSERT_EQ(run.builder.CSetupBuilderBase::WriteConfigFile(configuration), 0);
    const std::string compressed = run.folder / "build/qnsetup.lzma";
    ASSERT_EQ(run.archive.CompressFile(configuration, compressed, CCompressionType(CCompressionType::LZMA_LOW)),
              0);
    std::vector<uint8_t> head = ReadFileBytes(std::string(VRK_RUNTIME_FOLDER) + "/x64/w32wiz.da1");
    head.insert(head.end(), SetupHead::kDataMarker.begin(), SetupHead::kDataMarker.end());
    head.push_back(segmented ? 1 : 0);
    head.push_back(CCompressionType::LZMA_LOW);
    uint8_t field[8] = {};
    for (int sizes = 0; sizes < 3; ++sizes) // setup size, engine size, script library size
        head.insert(head.end(), field, field + 8);
    WriteLE<uint32_t>(field, 1);
    head.insert(head.end(), field, field + 4);
    std::array<uint8_t, SetupHead::kEntryHeadSize> entry{};
    const std::vector<uint8_t> stored = ReadFileBytes(compressed);
    ASSERT_TRUE(
        SetupHead::EncodeEntryHead({SetupHead::kConfigurationEntry, stored.size(), run.archive.m_dwCRC}, entry));
    head.insert(head.end(), entry.begin(), entry.end());
    head.insert(head.end(), stored.begin(), stored.end());
    WriteFileBytes(run.archive.m_strSetupFilePath, head);
}

// The old setup SETUP_NAME in OUT, built as a build of this writer builds it: a head that says
// so, then IN_FIRST bytes of data in the first file, and the bytes PAST gives for the segment
// size past it (segments of that size, the last one shorter or not). The head's length depends a
// little on the data's, so the segment size is settled by building until they agree.
struct OldSetup {
    std::vector<std::string> files;
    uint64_t segment = 0; // 0: one file
};
inline OldSetup BuildOldSetup(const std::string& out, const std::string& setupName, uint64_t inFirst,
                              const std::function<uint64_t(uint64_t)>& past, bool segmented) {
    for (uint64_t head = 0;;) {
        ArchiveRun run;
        const uint64_t segment = segmented ? head + inFirst : 0;
        run.AddStored("data", size_t(inFirst + (segmented ? past(segment) : 0)));
        WriteRealHead(run, segmented);
        const uint64_t written = ReadFileBytes(run.archive.m_strSetupFilePath).size();
        if (segmented && written != head) {
            head = written;
            continue;
        }
        EXPECT_EQ(run.archive.AddFiles(out, setupName, segment), 0) << run.builder.LastLine();
        EXPECT_TRUE(run.archive.CommitOutputFiles()) << run.builder.LastLine();
        return {run.builder.GetCreatedSetupFiles(), segment};
    }
}

// An old set of FILES files in OUT: the setup alone, or the setup and its segments ".2" to
// ".FILES", the last one half as long as the others.
inline OldSetup BuildOldSet(const std::string& out, const std::string& setupName, int files) {
    if (files == 1)
        return BuildOldSetup(out, setupName, 100, nullptr, false);
    return BuildOldSetup(
        out, setupName, 10, [files](uint64_t segment) { return uint64_t(files - 2) * segment + segment / 2; },
        true);
}
