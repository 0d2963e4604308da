// Compresses one file into another with the LZMA or LZMA2 encoder, in process. While it reads
// it computes the CRC-32 of the input; while it writes it counts the output bytes and, when
// asked, keeps the window responsive. The output is a small header followed by the raw stream:
//
//   LZMA:  5 property bytes (lc/lp/pb byte, 32-bit LE dictionary size), 64-bit LE input size
//   LZMA2: 1 property byte (dictionary-size code), 64-bit LE input size
//
// The setup engine reads exactly these headers, so they never change.
#pragma once

#include <lzma.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The encoder's properties in the terms of the setup's own format. A value of -1 (or 0 for
// the match cycles) means "the default for the level", filled in by Normalize.
struct CLzmaEncoderProps {
    int level = 5;
    uint32_t dictSize = 0;
    int lc = 3;
    int lp = 0;
    int pb = 2;
    int algo = -1;         // 0 fast, 1 normal
    int fb = -1;           // fast bytes (the encoder's word size)
    int btMode = -1;       // 1 binary-tree match finder, 0 hash chains
    int numHashBytes = -1; // 2 to 4
    uint32_t mc = 0;       // match cycles

    // Fills every default from the level and clamps the values to what the encoder takes.
    void Normalize();
    // The five property bytes of the LZMA header.
    void WriteProperties(uint8_t out[5]) const;
};

// The LZMA2 property byte for a dictionary size: the smallest code whose size covers it.
uint8_t Lzma2DictionaryCode(uint32_t dictSize);

class CLzmaFileCompressor {
public:
    // Result codes of compression (and of decoding the same formats, which the build never
    // does); GetErrorText gives their texts.
    enum Result : int {
        kOk = 0,
        kCancelled = 1,
        kDecodeError = 1024,
        kMemory = 2024,
        kOpenInput = 2025,
        kOpenOutput = 2026,
        kInputNotOpen = 2027,
        kOutputNotOpen = 2028,
        kDataError = 2029,
        kCrcError = 2030,
        kUnsupported = 2031,
        kParameter = 2032,
        kInputEnd = 2033,
        kOutputEnd = 2034,
        kRead = 2035,
        kWrite = 2036,
        kProgress = 2037,
        kFail = 2038,
        kThread = 2039,
        kArchive = 2040,
        kNoArchive = 2041,
    };

    // Called after each block of input with the bytes read and written so far; false stops
    // the encoder with kProgress. It runs on the thread that calls CompressFile.
    using Progress = std::function<bool(uint64_t inBytes, uint64_t outBytes)>;

    CLzmaFileCompressor() = default;
    CLzmaFileCompressor(const CLzmaFileCompressor&) = delete;
    CLzmaFileCompressor& operator=(const CLzmaFileCompressor&) = delete;

    // With on, the application's message pump runs at every (interval + 1)-th write. Only the
    // thread that owns the windows may turn it on.
    void SetMessagePump(bool on, int interval);
    // The allocator the encoder takes its memory from (null: the C heap). It must be safe to
    // use from the thread that compresses.
    void SetAllocator(const lzma_allocator* allocator) { m_allocator = allocator; }
    // With more than one thread, an LZMA2 input of at least two blocks (kParallelBlock) is cut
    // into blocks that compress at once, each starting its own dictionary: one valid LZMA2
    // stream that any decoder reads, a little larger than a serial one. A block is the
    // dictionary's share of one thread (at least kParallelBlock), and each thread reads and
    // compresses one block at a time, so the encoders hold about what one serial encoder
    // would. LZMA ignores it.
    void SetThreads(int threads) { m_threads = threads; }
    static constexpr uint64_t kParallelBlock = 256 << 10;

    // Compresses input into output (created or replaced). props null: the encoder's defaults.
    // The output is removed again when compression fails after creating it. Memory refused
    // anywhere in the work, on any of its threads, gives kMemory.
    int CompressFile(const std::string& inputPath, const std::string& outputPath, bool inputCrcOn, bool lzma2,
                     const CLzmaEncoderProps* props, const Progress& progress = Progress());
    // The same compression into memory: output receives exactly the bytes the file would hold
    // (and is emptied when compression fails).
    int CompressToMemory(const std::string& inputPath, std::vector<uint8_t>& output, bool inputCrcOn, bool lzma2,
                         const CLzmaEncoderProps* props, const Progress& progress = Progress());

    // CRC-32 of the whole input of the last compression (0 when the CRC was off).
    uint32_t GetInputCRC() const { return m_inputCrc; }
    // Bytes written to the output, header included: the compressed file's size.
    uint64_t GetBytesWritten() const { return m_bytesWritten; }
    uint64_t GetInputSize() const { return m_inputSize; }
    // Why the input of the last compression could not be opened (kOpenInput), else empty.
    const std::string& GetInputFailure() const { return m_inputFailure; }
    // Why the output of the last compression could not be opened or written (kOpenOutput,
    // kWrite: "File too large", "No space left on device"), else empty.
    const std::string& GetOutputFailure() const { return m_outputFailure; }

    // Memory the encoder needs for an input of this size (what CompressFile allocates).
    static uint64_t EncoderMemoryUsage(bool lzma2, const CLzmaEncoderProps* props, uint64_t inputSize);

    static std::string GetErrorText(int code);
    // The result code of an encoder status; every failure gives a non-zero code.
    static int MapEncoderResult(lzma_ret ret);

private:
    // Opens the input and takes its size: 0 or kOpenInput.
    int OpenInput(const std::string& inputPath, bool inputCrcOn, int& fd);
    // Encodes the open input into the open output file, or into memory when outFd is -1.
    int Encode(int inFd, int outFd, bool lzma2, const CLzmaEncoderProps* props, const Progress& progress);
    bool WriteOut(int fd, const uint8_t* data, size_t count);
    // The block-parallel LZMA2 stream of the whole open input, after the header.
    int EncodeBlocks(int inFd, int outFd, const CLzmaEncoderProps& props, const Progress& progress);

    bool m_crcOn = false;
    uint32_t m_inputCrc = 0;
    uint64_t m_bytesWritten = 0;
    uint64_t m_inputSize = 0;
    std::string m_inputFailure;
    std::string m_outputFailure;
    bool m_pumpOn = false;
    int m_pumpInterval = 0;
    int m_pumpCounter = 0;
    const lzma_allocator* m_allocator = nullptr;
    int m_threads = 1;
    std::vector<uint8_t>* m_memoryOut = nullptr;
};
