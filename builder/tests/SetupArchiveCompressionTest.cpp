/*
 * Exercises the compression step of a build: source files go in, and what comes out is checked
 * from three sides, namely the fields of the file entries, the bytes of the numbered data files
 * and the message lines. Each test that builds fills an ArchiveRun with entries, calls
 * CompressFiles once and then compares. Data files are numbered by place in the file list, so
 * index 1 belongs to the second entry even when it took its data from another. The last test also
 * builds the setup, to show that worker count and memory budget leave the result unchanged.
 */
#include "builder/tests/ArchiveFixture.h"
#include "builder/tests/LzmaTestDecoder.h"

#include "platform/ByteOrder.h"
#include "testsupport/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>

namespace {

// The exponent gives the dictionary size as a power of two: 20 stands for 1 MB and 22 for 4 MB, as
// the LZMA2 test and the step-down test check. The last two arguments are the same for every test.
CCompressionType Settings(int32_t type, int32_t exponent) {
    CCompressionType settings(type, exponent, 32, 2);
    return settings;
}

// Gives bare names such as "tmp0.tmp", without the folder. The order is the one FindFiles returns,
// so callers that compare with a list sort first.
std::vector<std::string> NumberedFiles(const std::string& folder) {
    std::vector<std::string> names;
    for (const CFindData& found : FindFiles(folder + "/tmp*.tmp"))
        names.push_back(found.name);
    return names;
}

// Fails every single allocation above a size; records the largest one asked for.
struct LimitAllocator {
    // Both counters are static and atomic because the encoders of several workers may allocate at
    // the same time through the one shared allocator. Their values outlast a build, so a user has
    // to set the limit before relying on it.
    static inline std::atomic<size_t> limit{SIZE_MAX};
    static inline std::atomic<size_t> largest{0};
    static void* Alloc(void*, size_t count, size_t size) {
        const size_t bytes = count * size;
        // Keeps a running maximum without a lock. When another thread changes the value first, the
        // failed exchange reloads "seen", and the loop goes on only while this request is still
        // the larger one.
        size_t seen = largest;
        while (bytes > seen && !largest.compare_exchange_weak(seen, bytes)) {
        }
        // A request of exactly the limit passes and one byte more gets null, which liblzma treats
        // as out of memory. The size was recorded before this point, so refused requests count
        // towards the largest too.
        return bytes > limit ? nullptr : malloc(bytes);
    }
    static void Free(void*, void* p) { free(p); }
    // The third field, the pointer handed to both functions, stays null because all the state is
    // static.
    static inline const lzma_allocator kAllocator{Alloc, Free, nullptr};
};

} // namespace

// Five entries take the different routes in one build: text that shrinks, noise that does not, two
// files copied as they are, and an empty file. The dependency names b.bin as well, to show that
// its path and sizes are filled in during the same call.
TEST(SetupArchiveCompression, CompressesStoresAndCopiesInListOrder) {
    ArchiveRun run;
    const auto text = TextBytes(20000);
    const auto noise = RandomBytes(20000, 5);
    const std::string src = run.folder.MakeFolder("src");
    WriteFileBytes(src + "/a.txt", text);
    WriteFileBytes(src + "/b.bin", noise);
    WriteFileBytes(src + "/c.txt", {'a', 'b', 'c'});
    WriteFileBytes(src + "/d.txt", {'d'});
    WriteFileBytes(src + "/e.txt", {});
    CSetupFileData& a = run.AddFile(src + "/a.txt", true);
    CSetupFileData& b = run.AddFile(src + "/b.bin", true);
    CSetupFileData& c = run.AddFile(src + "/c.txt", false);
    // The extra argument makes this an entry without a CRC of its own. It follows c directly, so
    // the CRC it is expected to show below is the one of c.
    CSetupFileData& d = run.AddFile(src + "/d.txt", false, true);
    CSetupFileData& e = run.AddFile(src + "/e.txt", true);
    auto* module = new CSetupDependency;
    module->SupportFiles.AddTail(new CDependencyFile(src + "/b.bin"));
    run.builder.m_ProjectData.DependencyModules.AddTail(module);

    ASSERT_EQ(run.archive.CompressFiles(Settings(CCompressionType::LZMA_HIGH, 24)), 0);

    EXPECT_EQ(a.StoreOnly, 0);
    EXPECT_EQ(a.Compress, 1);
    EXPECT_EQ(a.ArchiveSourcePath, run.archive.TempDataFilePath(0));
    // The CRC is taken over the source bytes, not over the compressed data, while CompSize is the
    // length of the data file.
    EXPECT_EQ(a.CRC, Crc32(text));
    const auto aData = run.DataFile(0);
    EXPECT_EQ(a.CompSize, aData.size());
    EXPECT_EQ(DecodeLzmaAlone(aData), text);

    // Where compressing does not pay, the entry is switched to stored: StoreOnly is set, Compress
    // is cleared, and data file 1 holds the plain source bytes with CompSize equal to Size.
    EXPECT_EQ(b.StoreOnly, 1) << "incompressible: stored";
    EXPECT_EQ(b.Compress, 0);
    EXPECT_EQ(b.CompSize, b.Size);
    EXPECT_EQ(b.CRC, Crc32(noise));
    EXPECT_EQ(run.DataFile(1), noise);
    EXPECT_EQ(b.ArchiveSourcePath, run.archive.TempDataFilePath(1));

    // A copied file gets no data file; its source path is the file itself.
    EXPECT_EQ(c.ArchiveSourcePath, c.FullName);
    // This is the CRC-32 of the three bytes "abc".
    EXPECT_EQ(c.CRC, 0x352441C2u);
    EXPECT_EQ(c.CompSize, 3u);
    EXPECT_EQ(d.CRC, 0x352441C2u) << "without a CRC of its own the entry takes the archive's last one";
    EXPECT_EQ(e.StoreOnly, 1);
    EXPECT_EQ(e.CompSize, 0u);

    // Whole-number percentage saved, rounded down: a CompSize of 5000 would give 15000 * 100 /
    // 20000 = 75. The empty file below has no size to divide by and is expected to report 0%.
    const std::string ratioA = std::to_string((20000 - a.CompSize) * 100 / 20000);
    const std::vector<std::string> expected = {
        "Compressing files...",
        "> Compressing: " + a.FullName,
        "... compression ratio: " + ratioA + "% (20000 bytes -> " + std::to_string(a.CompSize) + " bytes)",
        "> Compressing: " + b.FullName,
        "... compression ratio: 0% (20000 bytes -> 20000 bytes)",
        "> Copying (no compression): " + c.FullName,
        "... compression ratio: 0% (3 bytes -> 3 bytes)",
        "> Copying (no compression): " + d.FullName,
        "... compression ratio: 0% (1 bytes -> 1 bytes)",
        "> Compressing: " + e.FullName,
        "... compression ratio: 0% (0 bytes -> 0 bytes)",
    };
    EXPECT_EQ(run.builder.m_lines, expected);
    const CDependencyFile& dep = *module->SupportFiles[0];
    EXPECT_EQ(dep.LocatedPath, src + "/b.bin");
    EXPECT_EQ(dep.Size, 20000u);
    EXPECT_EQ(dep.StoredSize, 20000u);
}

// A file with the bytes of an earlier one is compressed once: the later one takes the earlier
// one's data, stored size and CRC, in memory or on disk, also where compressing did not pay.
TEST(SetupArchiveCompression, AFileWithTheBytesOfAnEarlierOneTakesItsData) {
    // A budget of 0 sends the data to files on disk, while 64 MB holds all of it in memory.
    // DataFile must give the same bytes in both cases.
    for (uint64_t memoryBudget : {uint64_t(0), uint64_t(64) << 20}) {
        SCOPED_TRACE(memoryBudget);
        ArchiveRun run;
        run.archive.SetMemoryDataBudget(memoryBudget);
        const auto text = TextBytes(20000);
        const auto noise = RandomBytes(20000, 5);
        const std::string one = run.folder.MakeFolder("one"), two = run.folder.MakeFolder("two");
        WriteFileBytes(one + "/a.txt", text);
        WriteFileBytes(one + "/b.bin", noise);
        WriteFileBytes(two + "/a.txt", text);
        WriteFileBytes(two + "/b.bin", noise);
        // As long as a.txt but with other content, so a match on size alone would wrongly give
        // this file the data of the first one.
        WriteFileBytes(two + "/c.txt", TextBytes(20000, 9));
        CSetupFileData& a = run.AddFile(one + "/a.txt", true);
        CSetupFileData& b = run.AddFile(one + "/b.bin", true);
        CSetupFileData& aCopy = run.AddFile(two + "/a.txt", true);
        CSetupFileData& bCopy = run.AddFile(two + "/b.bin", true);
        CSetupFileData& c = run.AddFile(two + "/c.txt", true);
        // Same source as aCopy, but not to be compressed. Having known bytes must not turn it into
        // an entry with a data file.
        CSetupFileData& aStored = run.AddFile(two + "/a.txt", false);

        ASSERT_EQ(run.archive.CompressFiles(Settings(CCompressionType::LZMA_HIGH, 24)), 0);

        EXPECT_EQ(aCopy.CRC, a.CRC);
        EXPECT_EQ(aCopy.CompSize, a.CompSize);
        EXPECT_EQ(aCopy.StoreOnly, 0);
        EXPECT_EQ(DecodeLzmaAlone(run.DataFile(2)), text);
        EXPECT_EQ(bCopy.StoreOnly, 1) << "as incompressible as the first";
        EXPECT_EQ(bCopy.Compress, 0);
        EXPECT_EQ(bCopy.CRC, Crc32(noise));
        EXPECT_EQ(run.DataFile(3), noise);
        EXPECT_NE(c.CRC, a.CRC);
        EXPECT_EQ(DecodeLzmaAlone(run.DataFile(4)), TextBytes(20000, 9));
        EXPECT_EQ(aStored.ArchiveSourcePath, aStored.FullName) << "a file kept as it is stays so";

        std::vector<std::string> expected = {"Compressing files..."};
        // The copies report the same two lines, with the same figures, as if they had been
        // compressed themselves, so the log does not show that work was saved.
        for (const CSetupFileData* entry : {&a, &b, &aCopy, &bCopy, &c}) {
            const std::string ratio = std::to_string((20000 - entry->CompSize) * 100 / 20000);
            expected.push_back("> Compressing: " + entry->FullName);
            expected.push_back("... compression ratio: " + ratio + "% (20000 bytes -> " +
                               std::to_string(entry->CompSize) + " bytes)");
        }
        expected.push_back("> Copying (no compression): " + aStored.FullName);
        expected.push_back("... compression ratio: 0% (20000 bytes -> 20000 bytes)");
        EXPECT_EQ(run.builder.m_lines, expected);
        // Only the files compressed have data files of their own.
        const std::vector<std::string> own =
            memoryBudget ? std::vector<std::string>{}
                         : std::vector<std::string>{"tmp0.tmp", "tmp1.tmp", "tmp4.tmp"};
        std::vector<std::string> onDisk = NumberedFiles(run.archive.GetTempFolder());
        std::sort(onDisk.begin(), onDisk.end());
        EXPECT_EQ(onDisk, own);
    }
}

TEST(SetupArchiveCompression, Lzma2TypesWriteLzma2DataFiles) {
    ArchiveRun run;
    const auto text = TextBytes(50000);
    WriteFileBytes(run.folder / "a.txt", text);
    run.AddFile(run.folder / "a.txt", true);
    ASSERT_EQ(run.archive.CompressFiles(Settings(CCompressionType::LZMA2_LOW, 20)), 0);
    const auto data = run.DataFile(0);
    ASSERT_FALSE(data.empty());
    // The data file opens with one byte that codes the dictionary size. It is the 1 MB asked for,
    // although the source has just 50000 bytes.
    EXPECT_EQ(data[0], Lzma2DictionaryCode(1u << 20));
    EXPECT_EQ(DecodeLzma2Raw(data), text);
}

// Dependencies are looked up before the first file is compressed, so a missing one costs no
// compression time and leaves no data file behind.
TEST(SetupArchiveCompression, AMissingDependencyFileStopsBeforeAnyCompression) {
    ArchiveRun run;
    WriteFileBytes(run.folder / "a.txt", TextBytes(100));
    run.AddFile(run.folder / "a.txt", true);
    auto* module = new CSetupDependency;
    module->SupportFiles.AddTail(new CDependencyFile(run.folder / "missing.dll"));
    run.builder.m_ProjectData.DependencyModules.AddTail(module);
    EXPECT_EQ(run.archive.CompressFiles(Settings(0, 24)), 2090);
    // The slash binds tighter than the plus, so folder and name are joined first and the message
    // text is put in front.
    EXPECT_EQ(run.builder.LastLine(), "Error 2090: Dependency file not found: " + run.folder / "missing.dll");
    EXPECT_FALSE(run.builder.HasLineStarting("> Compressing"));
    EXPECT_TRUE(NumberedFiles(run.archive.GetTempFolder()).empty());
}

// A file that went away or turned into something else after validation is named with the
// system's reason.
TEST(SetupArchiveCompression, AFileThatCannotBeOpenedIsNamedWithItsReason) {
    ArchiveRun run;
    WriteFileBytes(run.folder / "gone.txt", TextBytes(100));
    run.AddFile(run.folder / "gone.txt", true);
    // Removed after the entry was added, so the failure comes from opening the file during
    // compression.
    std::filesystem::remove(run.folder / "gone.txt");
    EXPECT_EQ(run.archive.CompressFiles(Settings(0, 20)), 2091);
    EXPECT_EQ(run.builder.m_lines.back(),
              "Error 2091: Error opening input file: " + run.folder / "gone.txt" + " (No such file or directory)");
}

// A data file its disk refuses names the file it could not write, the reason and the file
// being compressed.
TEST(SetupArchiveCompression, ADataFileThatCannotBeWrittenIsNamedWithItsReason) {
    ArchiveRun run;
    // With no memory budget the data has to go to disk, where the limit applies. 300000 random
    // bytes cannot shrink below the 100000 allowed, so the write is bound to hit it.
    run.archive.SetMemoryDataBudget(0);
    WriteFileBytes(run.folder / "noise.bin", RandomBytes(300000, 7));
    CSetupFileData& entry = run.AddFile(run.folder / "noise.bin", true);
    int result = 0;
    {
        // The inner block ends the limit before the checks run.
        const FileSizeLimit limit(100000);
        result = run.archive.CompressFiles(Settings(0, 20));
    }
    EXPECT_EQ(result, 2091);
    EXPECT_EQ(run.builder.m_lines.back(), "Error 2091: Write error: " + entry.ArchiveSourcePath +
                                              " (File too large), compressing " + run.folder / "noise.bin");
}

// Without a builder there is nowhere to send messages, so the return code is all that can be
// checked.
TEST(SetupArchiveCompression, WithoutABuilderNothingHappens) {
    CSetupArchive archive;
    EXPECT_EQ(archive.CompressFiles(Settings(0, 24)), 1010);
}

TEST(SetupArchiveCompression, OutOfMemoryAtTheSmallestDictionaryFailsTheBuild) {
    ArchiveRun run;
    // Refuses every request, so no dictionary size can work. The free function can be empty
    // because nothing is ever handed out.
    lzma_allocator refusing{[](void*, size_t, size_t) -> void* { return nullptr; }, [](void*, void*) {}, nullptr};
    run.archive.SetEncoderAllocator(&refusing);
    for (int i = 0; i < 3; ++i) {
        WriteFileBytes(run.folder / ("f" + std::to_string(i)), TextBytes(1000));
        run.AddFile(run.folder / ("f" + std::to_string(i)), true);
    }
    EXPECT_EQ(run.archive.CompressFiles(Settings(0, 20)), 2091);
    // The exact list shows that the build stops at the first file: one step down to 64 KB, then
    // the error, and no line about f1 or f2.
    EXPECT_EQ(run.builder.m_lines, (std::vector<std::string>{
                                       "Compressing files...",
                                       "> Compressing: " + run.folder / "f0",
                                       "Warning 7004: Memory allocation error. Scaling back dictionary size from: "
                                       "1 MB to 64 KB",
                                       "Error 2091: Memory allocation error, compressing " + run.folder / "f0",
                                   }));
    // The stored error text is the message without its "Error 2091: " prefix.
    EXPECT_EQ(run.archive.m_strLastError, "Memory allocation error, compressing " + run.folder / "f0");
    EXPECT_TRUE(NumberedFiles(run.archive.GetTempFolder()).empty());
}

TEST(SetupArchiveCompression, ACancelLeavesNoDataFiles) {
    for (int polls : {1, 2, 3}) {
        SCOPED_TRACE(polls);
        ArchiveRun run;
        for (int i = 0; i < 6; ++i) {
            // The seed differs per file; with equal contents the later files would take the data
            // of the first and leave little work to cancel.
            WriteFileBytes(run.folder / ("f" + std::to_string(i)), TextBytes(200000, uint32_t(i)));
            run.AddFile(run.folder / ("f" + std::to_string(i)), true);
        }
        run.archive.SetMaxWorkers(4);
        run.builder.m_cancelAfterPolls = polls;
        EXPECT_EQ(run.archive.CompressFiles(Settings(0, 24)), 1000);
        // Several workers can be busy when the cancel comes, yet it must be reported as one error.
        EXPECT_EQ(run.builder.GetErrorCount(), 1);
        EXPECT_TRUE(NumberedFiles(run.archive.GetTempFolder()).empty());
    }
}

// The dictionary steps down when a file runs out of memory; the files after it use the smaller
// dictionary, and the result does not depend on how many files compress at once.
TEST(SetupArchiveCompression, AStepDownGivesTheSameBuildWithAnyNumberOfWorkers) {
    // Shared by all the builds below, so that the source paths in the message lines are the same
    // and the lines can be compared.
    const CTempFolder sources;
    const std::vector<std::vector<uint8_t>> contents = {
        TextBytes(3000, 1), RandomBytes(2000, 2), TextBytes(5000, 3), TextBytes((4 << 20) + 1000, 4),
        TextBytes(7000, 5), RandomBytes(300, 6),  TextBytes(9000, 7), TextBytes(100, 8)};
    for (size_t i = 0; i < contents.size(); ++i)
        WriteFileBytes(sources / ("f" + std::to_string(i)), contents[i]);
    const size_t big = 3;

    // The largest single allocation for the big file with a 4 MB and a 2 MB dictionary; the
    // limit lies between them.
    auto largestFor = [&](int exponent) {
        // Lifts the limit and clears the maximum, so that the figure comes from this probe alone.
        LimitAllocator::limit = SIZE_MAX;
        LimitAllocator::largest = 0;
        CLzmaFileCompressor c;
        c.SetAllocator(&LimitAllocator::kAllocator);
        CLzmaEncoderProps props;
        props.dictSize = 1u << exponent;
        props.algo = 0;
        EXPECT_EQ(c.CompressFile(sources / "f3", sources / "probe", true, false, &props), 0);
        return LimitAllocator::largest.load();
    };
    const size_t at21 = largestFor(21);
    const size_t at22 = largestFor(22);
    // Needed for the limit set below: with the two figures equal, no value could let one
    // dictionary through and refuse the other.
    ASSERT_LT(at21, at22);

    struct Result {
        std::vector<std::string> lines;
        std::vector<std::vector<uint8_t>> dataFiles;
        std::vector<std::pair<uint64_t, uint32_t>> recorded;
        std::vector<std::string> outputs;
        std::vector<std::vector<uint8_t>> outputBytes;
        std::vector<std::string> onDisk; // the data files in the temporary folder
    };
    auto build = [&](int workers, uint64_t memoryBudget) {
        Result r;
        ArchiveRun run;
        run.archive.SetMemoryDataBudget(memoryBudget);
        // The midpoint is at least at21 and below at22, even after rounding down: 10 and 11 give
        // 10, which lets 10 through and refuses 11. The big file therefore fails with 4 MB and
        // succeeds with 2 MB.
        LimitAllocator::limit = (at21 + at22) / 2;
        run.archive.SetEncoderAllocator(&LimitAllocator::kAllocator);
        run.archive.SetMaxWorkers(workers);
        for (size_t i = 0; i < contents.size(); ++i)
            run.AddFile(sources / ("f" + std::to_string(i)), true);
        EXPECT_EQ(run.archive.CompressFiles(Settings(CCompressionType::LZMA_LOW, 22)), 0);
        // Read before the setup is built, so the names and the bytes below are those that
        // CompressFiles left.
        r.onDisk = NumberedFiles(run.archive.GetTempFolder());
        std::sort(r.onDisk.begin(), r.onDisk.end());
        for (size_t i = 0; i < contents.size(); ++i) {
            const CSetupFileData& entry = *run.builder.m_ArchiveFiles[i];
            r.dataFiles.push_back(run.DataFile(i));
            r.recorded.emplace_back(entry.CompSize, entry.CRC);
        }
        const std::string head = run.Head(5000);
        run.config.SegmentSizeMode = CBuildConfig::SEGMENTS_CUSTOM;
        // Mode 0 counts in bytes. 50000 is more than the 5000 of the head, so the size is not
        // raised.
        run.config.CustomSegSize = 50000;
        run.config.CustomSegSizeMode = 0;
        // The qualified name calls the base class version directly, past any override in the
        // test's builder.
        EXPECT_EQ(run.builder.CSetupBuilderBase::BuildSetupExecutable(&run.archive, 5000), 0);
        EXPECT_TRUE(run.archive.CommitOutputFiles());
        for (const std::string& line : run.builder.m_lines)
            r.lines.push_back(line);
        r.outputs = run.OutputNames();
        for (const std::string& name : r.outputs)
            r.outputBytes.push_back(ReadFileBytes(run.folder / ("out/" + name)));
        // Joined, the files are the head followed by every data file in list order.
        std::vector<std::vector<uint8_t>> parts = {ReadFileBytes(head)};
        parts.insert(parts.end(), r.dataFiles.begin(), r.dataFiles.end());
        // Joined in the order of writing, setup.exe first. The sorted names in r.outputs would put
        // setup.2 before setup.exe and give the wrong stream.
        std::vector<std::vector<uint8_t>> ordered;
        for (const std::string& name : run.builder.GetCreatedSetupFiles())
            ordered.push_back(ReadFileBytes(run.folder / ("out/" + name)));
        EXPECT_TRUE(Joined(ordered) == Joined(parts)) << "joined, the outputs are the head and the data files";
        return r;
    };

    // Every small data file in memory (the big one is on disk in any case).
    const Result one = build(1, 1u << 30);
    // Files before the big one keep the 4 MB dictionary, the big one and those after it 2 MB.
    for (size_t i = 0; i < contents.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& data = one.dataFiles[i];
        // A stored file has no LZMA header, so the dictionary check below would read source bytes.
        if (data.size() == contents[i].size() && data == contents[i])
            continue; // stored: compression did not pay
        // The header of the LZMA alone format: one property byte, four bytes of dictionary size
        // and eight of uncompressed size. The size field starts at offset 1, low byte first.
        ASSERT_GE(data.size(), 13u);
        EXPECT_EQ(ReadLE<uint32_t>(data.data() + 1), i < big ? 4u << 20 : 2u << 20);
        EXPECT_EQ(DecodeLzmaAlone(data), contents[i]);
        EXPECT_EQ(one.recorded[i].second, Crc32(contents[i]));
    }
    EXPECT_TRUE(std::count(one.lines.begin(), one.lines.end(),
                           "Warning 7004: Memory allocation error. Scaling back dictionary size from: 4 MB to 2 MB") ==
                1);
    // Makes sure that the data really is split, or the comparison of outputs would say nothing
    // about segments.
    EXPECT_GT(one.outputs.size(), 2u);
    EXPECT_EQ(one.onDisk, std::vector<std::string>{"tmp3.tmp"}) << "only the file over the size limit";

    // In memory, on disk, or some of each (the budget holds the first three small files).
    const std::pair<int, uint64_t> variants[] = {{2, 1u << 30}, {8, 1u << 30}, {1, 0}, {8, 0}, {2, 12000}};
    for (const auto& [workers, budget] : variants) {
        SCOPED_TRACE(std::to_string(workers) + " workers, budget " + std::to_string(budget));
        const Result many = build(workers, budget);
        // For 12000, counted in source bytes: 3000 + 2000 + 5000 = 10000 fits, 7000 more does not,
        // 300 does (10300), 9000 does not, 100 does (10400). So 4 and 6 go to disk, and a file
        // that does not fit does not shut out smaller ones after it.
        const std::vector<std::string> onDisk =
            budget == 0 ? std::vector<std::string>{"tmp0.tmp", "tmp1.tmp", "tmp2.tmp", "tmp3.tmp", "tmp4.tmp",
                                                   "tmp5.tmp", "tmp6.tmp", "tmp7.tmp"}
            : budget == 12000 ? std::vector<std::string>{"tmp3.tmp", "tmp4.tmp", "tmp6.tmp"}
                              : std::vector<std::string>{"tmp3.tmp"};
        EXPECT_EQ(many.onDisk, onDisk) << "small files stay in memory in list order while they fit";
        EXPECT_EQ(many.lines, one.lines);
        EXPECT_TRUE(many.dataFiles == one.dataFiles);
        EXPECT_EQ(many.recorded, one.recorded);
        EXPECT_EQ(many.outputs, one.outputs);
        EXPECT_TRUE(many.outputBytes == one.outputBytes);
    }
}
