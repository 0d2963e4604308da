/*
 * Compresses files of many sizes and kinds to disk and to memory, and decodes the results with
 * liblzma to compare them with the input. The tests also read the header in front of the stream
 * and the counters the compressor keeps: bytes written and the CRC of the input. Large LZMA2
 * inputs are run on several threads as well, with a counting allocator to bound the encoders'
 * memory. The rest provoke failures, where a result code must come back and no output may remain.
 */
#include "builder/LzmaFileCompressor.h"
#include "builder/tests/ArchiveFixture.h"
#include "builder/tests/LzmaTestDecoder.h"

#include "platform/ByteOrder.h"
#include "platform/FileFind.h"
#include "platform/MessagePump.h"
#include "testsupport/FileContents.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <cstdlib>

namespace {

// Counts how often the compressor lets messages through. The count is a plain int, so it suits a
// compression on one thread, as in the test that uses it.
class CountingPump : public CMessagePump {
public:
    bool PumpWaiting() override {
        ++calls;
        return true;
    }
    int calls = 0;
};

} // namespace

TEST(LzmaFileCompressor, InputCrcIsTheStandardCrc32) {
    CTempFolder tmp;
    const std::string in = tmp.Write("abc.txt", "abc");
    CLzmaFileCompressor c;
    ASSERT_EQ(c.CompressFile(in, tmp / "abc.lz", true, false, nullptr), 0);
    // A fixed number, not the result of the test's own Crc32, so that an error common to both
    // calculations would still show.
    EXPECT_EQ(c.GetInputCRC(), 0x352441C2u);
    EXPECT_EQ(c.GetBytesWritten(), ReadFileBytes(tmp / "abc.lz").size());
}

// Every type on empty, small and larger inputs decodes back with liblzma to the input, and the
// header carries the properties and the size the setup engine reads.
TEST(LzmaFileCompressor, EveryTypeDecodesBackToItsInput) {
    struct Type {
        bool lzma2;
        int algo;
    };
    const Type types[] = {{false, 0}, {false, 1}, {true, 0}, {true, 1}};
    // The random megabyte cannot be made smaller, so it takes the encoder through stored data,
    // while the empty input must still give a complete header and stream.
    const std::vector<std::vector<uint8_t>> inputs = {
        {}, {'a', 'b', 'c'}, TextBytes(1 << 20), RandomBytes(1 << 20, 3)};
    CTempFolder tmp;
    for (const Type& type : types) {
        for (const auto& input : inputs) {
            SCOPED_TRACE(testing::Message() << "lzma2 " << type.lzma2 << " algo " << type.algo << " size "
                                            << input.size());
            const std::string in = tmp / "in.bin";
            const std::string out = tmp / "out.bin";
            WriteFileBytes(in, input);
            CLzmaEncoderProps props;
            props.dictSize = 1u << 24;
            props.algo = type.algo;
            props.fb = 32;
            CLzmaFileCompressor c;
            ASSERT_EQ(c.CompressFile(in, out, true, type.lzma2, &props), 0);
            const std::vector<uint8_t> file = ReadFileBytes(out);
            EXPECT_EQ(c.GetBytesWritten(), file.size());
            EXPECT_EQ(c.GetInputCRC(), Crc32(input));
            // An LZMA header has one properties byte, four bytes of dictionary size and eight of
            // input size, 13 in all. LZMA2 packs the dictionary into a single code byte, which
            // makes 1 + 8 = 9.
            const size_t headerSize = type.lzma2 ? 9 : 13;
            ASSERT_GE(file.size(), headerSize);
            if (type.lzma2) {
                EXPECT_EQ(file[0], 24) << "the code of a 16 MB dictionary";
            } else {
                // The byte is (pb * 5 + lp) * 9 + lc, here (2 * 5 + 0) * 9 + 3 = 93, which is
                // 0x5D.
                EXPECT_EQ(file[0], 0x5D) << "lc 3, lp 0, pb 2";
                EXPECT_EQ(ReadLE<uint32_t>(file.data() + 1), 1u << 24);
            }
            // In both formats the input size is the last eight bytes of the header, lowest byte
            // first: offsets 5 to 12 for LZMA and 1 to 8 for LZMA2.
            uint64_t size = 0;
            for (int i = 0; i < 8; ++i)
                size |= uint64_t(file[headerSize - 8 + i]) << (8 * i);
            EXPECT_EQ(size, input.size());
            const auto decoded = DecodeCompressedFile(file, type.lzma2);
            ASSERT_TRUE(decoded.has_value());
            EXPECT_TRUE(*decoded == input);

            // Starts with old bytes to show that the compressor replaces the content of the buffer
            // and does not append to it.
            std::vector<uint8_t> memory = {1, 2, 3};
            CLzmaFileCompressor m;
            ASSERT_EQ(m.CompressToMemory(in, memory, true, type.lzma2, &props), 0);
            EXPECT_TRUE(memory == file) << "in memory the same bytes as in the file";
            EXPECT_EQ(m.GetBytesWritten(), file.size());
            EXPECT_EQ(m.GetInputCRC(), Crc32(input));
        }
    }
}

// With threads, a large LZMA2 input goes in blocks: still one stream that decodes to the input
// with the same header, CRC and size count; small inputs and LZMA stay as a serial encoder
// writes them.
TEST(LzmaFileCompressor, ThreadsCutLargeLzma2InputsIntoBlocksThatDecodeAsOneStream) {
    // The flag for blocks says whether the threaded output must differ from the serial one. The
    // first two sizes sit on either side of the limit: one byte less than two blocks stays serial,
    // exactly two blocks are cut. LZMA is not cut at any of the sizes tried.
    struct Case {
        bool lzma2;
        size_t size;
        bool blocks;
        uint32_t dictSize = 1u << 24;
    } cases[] = {
        {true, 2 * CLzmaFileCompressor::kParallelBlock - 1, false},
        {true, 2 * CLzmaFileCompressor::kParallelBlock, true},
        {true, 5 * CLzmaFileCompressor::kParallelBlock + 12345, true},
        {false, 5 * CLzmaFileCompressor::kParallelBlock, false},
        // More blocks than threads: a 1 MB dictionary shared by 4 threads cuts 256 KB blocks.
        {true, 13 * CLzmaFileCompressor::kParallelBlock + 999, true, 1u << 20},
    };
    CTempFolder tmp;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "lzma2 " << c.lzma2 << " size " << c.size);
        // Text with a stretch of noise, an eighth of the size and starting a third of the way in,
        // gives blocks that compress well and blocks that do not.
        std::vector<uint8_t> input = TextBytes(c.size);
        const std::vector<uint8_t> noise = RandomBytes(c.size / 8, 7);
        std::copy(noise.begin(), noise.end(), input.begin() + std::ptrdiff_t(c.size / 3));
        const std::string in = tmp / "in.bin";
        WriteFileBytes(in, input);
        CLzmaEncoderProps props;
        props.dictSize = c.dictSize;
        // No thread count is set here, so this output is the yardstick for the threaded one.
        CLzmaFileCompressor serial;
        std::vector<uint8_t> one;
        ASSERT_EQ(serial.CompressToMemory(in, one, true, c.lzma2, &props), 0);
        CLzmaFileCompressor parallel;
        parallel.SetThreads(4);
        std::vector<uint8_t> file;
        ASSERT_EQ(parallel.CompressFile(in, tmp / "out.bin", true, c.lzma2, &props), 0);
        file = ReadFileBytes(tmp / "out.bin");
        EXPECT_EQ(parallel.GetBytesWritten(), file.size());
        EXPECT_EQ(parallel.GetInputCRC(), Crc32(input));
        // Cutting is seen only by its effect on the bytes. Where no blocks are expected, the two
        // outputs must be identical to the last byte.
        EXPECT_EQ(c.blocks, file != one);
        ASSERT_GE(file.size(), 9u);
        // Nine bytes are the whole LZMA2 header. For LZMA they stop short of the upper half of the
        // size, but there the comparison above already covered the full output.
        EXPECT_TRUE(std::equal(file.begin(), file.begin() + 9, one.begin())) << "the same header";
        const auto decoded = DecodeCompressedFile(file, c.lzma2);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_TRUE(*decoded == input);
    }
}

namespace {

// Counts the bytes the encoders hold at once, from any thread.
struct PeakAllocator {
    // Static and atomic because the encoders of all threads report here and the callbacks get no
    // object of their own. Both counters must be set to zero before each measured run.
    static inline std::atomic<size_t> held{0};
    static inline std::atomic<size_t> peak{0};
    // Puts the size in front of the block it returns, since Free is given only a pointer. The
    // extra size_t is not counted: a request for 100 bytes adds 100 to the total.
    static void* Alloc(void*, size_t count, size_t size) {
        const size_t bytes = count * size;
        auto* block = static_cast<size_t*>(malloc(bytes + sizeof(size_t)));
        *block = bytes;
        // The atomic addition returns the new total, so each thread compares the peak with the sum
        // its own request produced.
        const size_t now = held += bytes;
        size_t seen = peak;
        // A failed exchange loads the current peak into seen, so the loop ends once another thread
        // has stored a larger one. With now at 500 and seen at 400, a peak raised to 600 meanwhile
        // stops it without a write.
        while (now > seen && !peak.compare_exchange_weak(seen, now)) {
        }
        return block + 1;
    }
    // Accepts null as free does; otherwise steps back to the stored size to take the same amount
    // off the total that Alloc added.
    static void Free(void*, void* p) {
        if (!p)
            return;
        size_t* block = static_cast<size_t*>(p) - 1;
        held -= *block;
        free(block);
    }
    static inline const lzma_allocator kAllocator{Alloc, Free, nullptr};
};

} // namespace

// The blocks of a file compressed on several threads share the configured dictionary: their
// encoders together hold about what one serial encoder at that dictionary holds, not that
// much on every thread (the setup configuration of a large project is such a file).
TEST(LzmaFileCompressor, ParallelBlocksHoldAboutTheMemoryOfOneEncoder) {
    CTempFolder tmp;
    std::vector<uint8_t> input = TextBytes(8u << 20);
    const std::vector<uint8_t> noise = RandomBytes(1u << 20, 3);
    std::copy(noise.begin(), noise.end(), input.begin() + (3 << 20));
    const std::string in = tmp / "in.bin";
    WriteFileBytes(in, input);
    CLzmaEncoderProps props;
    // Half the input size, so the dictionary, and not the length of the input, governs what a
    // serial encoder needs.
    props.dictSize = 4u << 20;
    auto peakWith = [&](int threads) {
        PeakAllocator::held = 0;
        PeakAllocator::peak = 0;
        CLzmaFileCompressor c;
        c.SetAllocator(&PeakAllocator::kAllocator);
        c.SetThreads(threads);
        EXPECT_EQ(c.CompressFile(in, tmp / "out.bin", true, true, &props), 0);
        EXPECT_EQ(c.GetInputCRC(), Crc32(input));
        const auto decoded = DecodeCompressedFile(ReadFileBytes(tmp / "out.bin"), true);
        EXPECT_TRUE(decoded && *decoded == input);
        // Read while the compressor still exists, so the memory must be given back by the end of
        // CompressFile and not only by the destructor.
        EXPECT_EQ(PeakAllocator::held.load(), 0u) << "every block freed";
        return double(PeakAllocator::peak.load());
    };
    const double serial = peakWith(1);
    const double parallel = peakWith(4);
    // Four encoders with a full dictionary each would come near four times the serial peak. The
    // quarter on top leaves room for what each encoder needs besides its dictionary.
    EXPECT_LE(parallel, 1.25 * serial) << "serial " << serial << " bytes, 4 threads " << parallel << " bytes";
}

TEST(LzmaFileCompressor, FilesThatCannotBeOpened) {
    CTempFolder tmp;
    CLzmaFileCompressor c;
    EXPECT_EQ(c.CompressFile(tmp / "missing.bin", tmp / "out.bin", true, false, nullptr), 2025);
    EXPECT_FALSE(FileExists(tmp / "out.bin")) << "no output for a missing input";
    // The byte put in beforehand must be gone afterwards: a failure empties the buffer, so that a
    // caller cannot take old content for a result.
    std::vector<uint8_t> memory = {1};
    EXPECT_EQ(c.CompressToMemory(tmp / "missing.bin", memory, true, true, nullptr), 2025);
    EXPECT_TRUE(memory.empty());
    const std::string in = tmp.Write("in.bin", "data");
    // The input exists this time, so the different code tells an output that cannot be created
    // from an input that cannot be opened.
    EXPECT_EQ(c.CompressFile(in, tmp / "no-such-folder/out.bin", true, true, nullptr), 2026);
}

// A named pipe nobody writes to, a device or a folder is refused at once with its reason; the
// pipe would otherwise hold the open for ever.
TEST(LzmaFileCompressor, WhatIsNoRegularFileIsRefusedWithoutWaiting) {
    CTempFolder tmp;
    const std::string fifo = tmp / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The folder and the missing file give the system's own error texts, while the pipe and the
    // device open or exist without an error and need a reason from the compressor.
    const std::pair<std::string, const char*> inputs[] = {
        {fifo, "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {tmp.MakeFolder("folder"), "Is a directory"},
        {tmp / "missing.bin", "No such file or directory"},
    };
    for (const auto& [path, reason] : inputs) {
        CLzmaFileCompressor c;
        EXPECT_EQ(c.CompressFile(path, tmp / "out.bin", true, false, nullptr), 2025) << path;
        EXPECT_EQ(c.GetInputFailure(), reason) << path;
        std::vector<uint8_t> memory;
        EXPECT_EQ(c.CompressToMemory(path, memory, true, true, nullptr), 2025) << path;
        EXPECT_FALSE(FileExists(tmp / "out.bin")) << path;
    }
}

TEST(LzmaFileCompressor, OutOfMemoryGivesTheMemoryResultAndNoOutput) {
    // Refuses every request, so the encoder fails before it has compressed anything. Its free
    // function can be empty because no block was ever handed out.
    lzma_allocator refusing{[](void*, size_t, size_t) -> void* { return nullptr; }, [](void*, void*) {}, nullptr};
    CTempFolder tmp;
    const std::string in = tmp.Write("in.bin", "some data");
    for (bool lzma2 : {false, true}) {
        CLzmaFileCompressor c;
        c.SetAllocator(&refusing);
        EXPECT_EQ(c.CompressFile(in, tmp / "out.bin", true, lzma2, nullptr), 2024);
        EXPECT_FALSE(FileExists(tmp / "out.bin"));
        std::vector<uint8_t> memory;
        EXPECT_EQ(c.CompressToMemory(in, memory, true, lzma2, nullptr), 2024);
        EXPECT_TRUE(memory.empty());
    }
}

TEST(LzmaFileCompressor, AProgressCallbackStopsTheEncoder) {
    CTempFolder tmp;
    const std::string in = tmp / "in.bin";
    WriteFileBytes(in, RandomBytes(1 << 20, 1));
    CLzmaFileCompressor c;
    int calls = 0;
    // The callback returns true to go on. The first call gives 1 < 2 and continues, the second
    // gives 2 < 2 and stops; a count of exactly 2 shows that it is not asked again after its
    // refusal.
    EXPECT_EQ(c.CompressFile(in, tmp / "out.bin", true, true, nullptr,
                             [&](uint64_t, uint64_t) { return ++calls < 2; }),
              2037);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(FileExists(tmp / "out.bin")) << "a stopped compression leaves no partial file";
}

TEST(LzmaFileCompressor, PumpsMessagesOnlyWhenAsked) {
    CTempFolder tmp;
    const std::string in = tmp / "in.bin";
    WriteFileBytes(in, RandomBytes(3 << 20, 2)); // incompressible: about a dozen writes
    CountingPump pump;
    CMessagePump* previous = CMessagePump::Install(&pump);
    CLzmaFileCompressor quiet;
    // The pump is already installed here, so a count of zero shows that pumping is off until it is
    // asked for.
    ASSERT_EQ(quiet.CompressFile(in, tmp / "out.bin", true, false, nullptr), 0);
    EXPECT_EQ(pump.calls, 0);
    CLzmaFileCompressor pumping;
    pumping.SetMessagePump(true, 2);
    ASSERT_EQ(pumping.CompressFile(in, tmp / "out.bin", true, false, nullptr), 0);
    // Puts the former pump back, since the installed one is a local that ends with this test.
    CMessagePump::Install(previous);
    // One header write and one write per full output block, then the last one.
    const int writes = 1 + int((pumping.GetBytesWritten() - 13 + 256 * 1024 - 1) / (256 * 1024));
    // A body of 3,200,000 bytes, for instance, fills 12 output blocks and part of a 13th; with the
    // header that is 14 writes, and 14 / 3 gives 4 calls. The 13 subtracted above is the LZMA
    // header.
    EXPECT_EQ(pump.calls, writes / 3) << "every third write";
}

TEST(LzmaFileCompressor, EveryEncoderFailureIsAFailure) {
    // The last value is none that liblzma defines. It must still map to a failure with a text of
    // its own, so that an unexpected result cannot pass for success.
    const lzma_ret failures[] = {LZMA_NO_CHECK,      LZMA_UNSUPPORTED_CHECK, LZMA_GET_CHECK, LZMA_MEM_ERROR,
                                 LZMA_MEMLIMIT_ERROR, LZMA_FORMAT_ERROR,      LZMA_OPTIONS_ERROR,
                                 LZMA_DATA_ERROR,    LZMA_BUF_ERROR,         LZMA_PROG_ERROR, lzma_ret(77)};
    for (lzma_ret r : failures) {
        const int code = CLzmaFileCompressor::MapEncoderResult(r);
        EXPECT_NE(code, 0) << r;
        EXPECT_NE(CLzmaFileCompressor::GetErrorText(code), "Unknown error") << r;
    }
    EXPECT_EQ(CLzmaFileCompressor::MapEncoderResult(LZMA_MEM_ERROR), 2024);
    EXPECT_EQ(CLzmaFileCompressor::GetErrorText(2024), "Memory allocation error");
    EXPECT_EQ(CLzmaFileCompressor::GetErrorText(12345), "Unknown error");
}

TEST(LzmaFileCompressor, Lzma2DictionaryCodes) {
    // A code stands for (2 + its lowest bit) << (code / 2 + 11) bytes, so code 19 is 3 << 20, or 3
    // MB. Sizes between two codes go up to the next: one byte over 128 MB no longer fits code 30
    // and takes 31, which is 192 MB.
    const std::pair<uint32_t, uint8_t> rows[] = {
        {4096, 0}, {65536, 8}, {1u << 20, 16}, {3u << 20, 19}, {1u << 24, 24}, {1u << 27, 30}, {(1u << 27) + 1, 31}};
    for (auto [size, code] : rows)
        EXPECT_EQ(Lzma2DictionaryCode(size), code) << size;
}
