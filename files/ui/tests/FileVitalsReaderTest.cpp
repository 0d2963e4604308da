/*
 * Checks the reader that collects existence, size, attributes, times and version numbers for a
 * list of files, with and without helper threads. One test polls it to the end and compares its
 * results with direct reads of the same sources, the other stops it after one wait of zero length.
 * Results are addressed by the index of their source, so the order in which the sources are added
 * matters to the checks.
 */
#include "files/ui/FileVitalsReader.h"

#include "common/QNExecute.h"
#include "model/document/DesignDoc.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

// A Windows program with a version resource (file 1.2.3.4, product 5.6.7.8), built with the
// mingw-w64 tools; empty, with the reason in ERROR, when they cannot build it.
std::string VersionedProgram(const CTempFolder& t, std::string& error) {
    t.Write("ver.c", "int start(void) { return 0; }\n");
    t.Write("ver.rc", "1 VERSIONINFO\nFILEVERSION 1,2,3,4\nPRODUCTVERSION 5,6,7,8\nBEGIN\nEND\n");
    // The order matters: windres writes ver.res, which gcc then links. With -nostdlib and start as
    // the entry point, the program needs no C runtime.
    const std::pair<std::string, std::string> steps[] = {
        {"/usr/bin/x86_64-w64-mingw32-windres", "-O coff -o ver.res ver.rc"},
        {"/usr/bin/x86_64-w64-mingw32-gcc", "-nostdlib -s -Wl,-e,start -o ver.exe ver.c ver.res"}};
    for (const auto& [program, args] : steps) {
        std::string out;
        // Starts as a failure, so a run that does not set it is not taken for a success.
        uint32_t exitCode = 1;
        if (CQNExecute().ExecuteToStrings(&out, &error, program, args, t.Path(), &exitCode, nullptr) != 0 ||
            exitCode != 0)
            return std::string();
    }
    return t / "ver.exe";
}

} // namespace

// Whoever reads (the waiting thread alone, or helpers beside it), every file is read once and
// gives what reading it on its own gives: missing files, sizes, times and version numbers.
TEST(FileVitalsReader, EveryFileReadGivesWhatReadingItAloneGives) {
    CTempFolder t;
    std::vector<CFileVitalsSource> sources;
    for (int i = 0; i < 200; ++i) {
        const std::string name = "f" + std::to_string(i) + ".dll";
        // Indexes 4, 9, 14 and so on name files that are not written and must come out as not
        // found. The others hold i bytes, so file 3 has size 3 and file 0 is empty.
        sources.push_back({i % 5 == 4 ? t / name : t.Write(name, std::string(size_t(i), 'x')), true});
    }
    std::string error;
    const std::string program = VersionedProgram(t, error);
    if (!program.empty())
        sources.push_back({program, true});
    else
        ADD_FAILURE() << "no program with a version resource: " << error;
    // The same program without the version asked for. If the build failed, the path is empty, and
    // the reader must still agree with the direct read.
    sources.push_back({program, false});

    // With 0 helpers the reading is done by the thread that calls WaitFor.
    for (int helpers : {0, 1, 3}) {
        CFileVitalsReader reader(sources, helpers);
        while (!reader.WaitFor(std::chrono::milliseconds(1))) {
        }
        ASSERT_EQ(reader.ReadCount(), sources.size()) << helpers;
        for (size_t i = 0; i < sources.size(); ++i) {
            ASSERT_TRUE(reader.WasRead(i));
            const CFileVitals alone = CDesignDoc::ReadFileVitalsAt(sources[i]);
            const CFileVitals read = reader.Result(i);
            EXPECT_EQ(read.found, alone.found) << i;
            EXPECT_EQ(read.status.m_size, alone.status.m_size) << i;
            EXPECT_EQ(read.status.m_attribute, alone.status.m_attribute) << i;
            EXPECT_EQ(read.status.m_mtime, alone.status.m_mtime) << i;
            EXPECT_EQ(read.status.m_ctime, alone.status.m_ctime) << i;
            EXPECT_EQ(read.hasVersion, alone.hasVersion) << i;
            EXPECT_EQ(read.fixed.fileVersionMS, alone.fixed.fileVersionMS) << i;
            EXPECT_EQ(read.fixed.productVersionLS, alone.fixed.productVersionLS) << i;
        }
        EXPECT_FALSE(reader.Result(4).found);
        EXPECT_EQ(reader.Result(3).status.m_size, 3u);
        if (!program.empty()) {
            // The program is second from last, just before its twin that does not ask for the
            // version.
            const CFileVitals versioned = reader.Result(sources.size() - 2);
            ASSERT_TRUE(versioned.hasVersion);
            // Each 32-bit half packs two numbers of 16 bits: 1.2 becomes 0x00010002 and 3.4
            // becomes 0x00030004.
            EXPECT_EQ(versioned.fixed.fileVersionMS, 0x00010002u);
            EXPECT_EQ(versioned.fixed.fileVersionLS, 0x00030004u);
            EXPECT_EQ(versioned.fixed.productVersionMS, 0x00050006u);
            EXPECT_EQ(versioned.fixed.productVersionLS, 0x00070008u);
            EXPECT_FALSE(reader.Result(sources.size() - 1).hasVersion) << "not asked for";
        }
    }
}

// Stopped before the end (the user's Cancel), the files not begun stay unread.
TEST(FileVitalsReader, StoppedEarlyLeavesTheRestUnread) {
    CTempFolder t;
    std::vector<CFileVitalsSource> sources(5000, CFileVitalsSource{t.Write("a.txt", "1234"), false});
    CFileVitalsReader reader(sources, 0);
    // Even a wait of zero length has to read at least one file, beginning at index 0, yet must
    // return before all 5000 are done.
    EXPECT_FALSE(reader.WaitFor(std::chrono::milliseconds(0)));
    reader.Stop();
    const size_t read = reader.ReadCount();
    EXPECT_GT(read, 0u) << "the waiting thread reads too";
    EXPECT_LT(read, sources.size());
    EXPECT_TRUE(reader.WasRead(0));
    EXPECT_FALSE(reader.WasRead(sources.size() - 1));
    EXPECT_EQ(reader.Result(0).status.m_size, 4u);
}
