/*
 * Compresses one file with liblzma, as LZMA or LZMA2, into a file or a memory buffer behind a
 * short header with the dictionary and the input size. CompressFile and CompressToMemory open the
 * source through OpenInput, which resets the per-file state, and hand it to Encode. Encode runs
 * one streaming encoder, or passes large LZMA2 inputs to EncodeBlocks, which compresses pieces on
 * several threads and joins them in order. Both send their output through WriteOut, which picks
 * the target, counts the bytes and pumps messages. That state belongs to the object, so one object
 * handles one file at a time.
 */
#include "builder/LzmaFileCompressor.h"

#include "platform/ByteOrder.h"
#include "platform/FileDescriptor.h"
#include "platform/MessagePump.h"
#include "platform/OpenFile.h"
#include "platform/ParallelFor.h"
#include "platform/PathSeparators.h"
#include "platform/RemoveFile.h"

#include <zlib.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

constexpr size_t kBlockSize = 256 * 1024;

// The stream without its end marker: the header carries the size, as the setup engine expects.
lzma_options_lzma ToLiblzma(const CLzmaEncoderProps& p, uint32_t dictSize) {
    // Expects normalized settings: negative "not set" values would turn into huge unsigned numbers
    // here.
    lzma_options_lzma o{};
    o.dict_size = dictSize;
    o.lc = uint32_t(p.lc);
    o.lp = uint32_t(p.lp);
    o.pb = uint32_t(p.pb);
    o.mode = p.algo == 0 ? LZMA_MODE_FAST : LZMA_MODE_NORMAL;
    o.nice_len = uint32_t(p.fb);
    if (p.btMode)
        o.mf = p.numHashBytes == 2 ? LZMA_MF_BT2 : p.numHashBytes == 3 ? LZMA_MF_BT3 : LZMA_MF_BT4;
    else
        o.mf = p.numHashBytes <= 3 ? LZMA_MF_HC3 : LZMA_MF_HC4;
    o.depth = p.mc;
    return o;
}

// A dictionary larger than the input finds no more matches than one that just covers it, so
// the stream is the same; the smaller one costs less memory and less time to set up. The
// header keeps the configured size.
uint32_t DictionaryForInput(uint32_t configured, uint64_t inputSize) {
    if (inputSize >= configured)
        return configured;
    // Doubles from liblzma's minimum of 4 KiB until the input fits: 100000 bytes get 131072. The
    // final minimum matters when the configured size is no power of two: 70000 bytes under a
    // configured 100000 get 100000, not 131072.
    uint32_t size = LZMA_DICT_SIZE_MIN;
    while (size < inputSize)
        size <<= 1;
    return std::min(size, configured);
}

} // namespace

// Fills in what was left unset (0 for dictSize and mc, negative for the others) and clamps the
// rest. The order matters: level decides dictSize, algo and fb, algo decides btMode, and btMode
// and fb decide numHashBytes and mc. A second call changes nothing.
void CLzmaEncoderProps::Normalize() {
    level = std::clamp(level, 0, 9);
    // Level 5 gives 1 << 24, or 16 MiB; levels 6 and 7 give 32 MiB, and 8 and 9 give 64 MiB.
    if (dictSize == 0)
        dictSize = level <= 5 ? (1u << (level * 2 + 14)) : level <= 7 ? (1u << 25) : (1u << 26);
    dictSize = std::max<uint32_t>(dictSize, LZMA_DICT_SIZE_MIN);
    lc = std::clamp(lc, 0, 8);
    lp = std::clamp(lp, 0, 4);
    // liblzma takes lc and lp only up to a sum of 4, so lp gives way: lc 3 with lp 2 becomes lc 3
    // with lp 1.
    if (lc + lp > 4)
        lp = std::max(0, 4 - lc);
    pb = std::clamp(pb, 0, 4);
    if (algo < 0)
        algo = level < 5 ? 0 : 1;
    if (fb < 0)
        fb = level < 7 ? 32 : 64;
    fb = std::clamp(fb, 5, 273);
    if (btMode < 0)
        btMode = algo == 0 ? 0 : 1;
    if (numHashBytes < 0)
        numHashBytes = 4;
    // Binary trees exist for 2 to 4 hash bytes, hash chains only for 3 and 4.
    numHashBytes = std::clamp(numHashBytes, btMode ? 2 : 3, 4);
    // With fb 32 the search depth is 16 + 16 = 32 for binary trees and half of that, 16, for hash
    // chains.
    if (mc == 0)
        mc = uint32_t(16 + (fb >> 1)) >> (btMode ? 0 : 1);
}

void CLzmaEncoderProps::WriteProperties(uint8_t out[5]) const {
    // The usual lc 3, lp 0, pb 2 gives (2 * 5 + 0) * 9 + 3 = 93. The ranges kept by Normalize hold
    // the result to 224 at most, so it fits the byte.
    out[0] = uint8_t((pb * 5 + lp) * 9 + lc);
    WriteLE<uint32_t>(out + 1, dictSize);
}

// Returns the smallest LZMA2 code whose dictionary covers the given size. Even codes stand for 2
// and odd ones for 3 times a power of two: code 0 is 4096, code 1 is 6144, code 2 is 8192, so 5000
// gets code 1. Code 40 covers sizes above 3 GiB.
uint8_t Lzma2DictionaryCode(uint32_t dictSize) {
    for (uint8_t code = 0; code < 40; ++code) {
        const uint32_t size = (2u | (code & 1u)) << (code / 2 + 11);
        if (size >= dictSize)
            return code;
    }
    return 40;
}

uint64_t CLzmaFileCompressor::EncoderMemoryUsage(bool lzma2, const CLzmaEncoderProps* props, uint64_t inputSize) {
    CLzmaEncoderProps p = props ? *props : CLzmaEncoderProps();
    p.Normalize();
    lzma_options_lzma options = ToLiblzma(p, DictionaryForInput(p.dictSize, inputSize));
    const lzma_filter filters[] = {{lzma2 ? LZMA_FILTER_LZMA2 : LZMA_FILTER_LZMA1, &options},
                                   {LZMA_VLI_UNKNOWN, nullptr}};
    const uint64_t usage = lzma_raw_encoder_memusage(filters);
    // UINT64_MAX is liblzma's answer for settings it cannot rate; twelve times the configured
    // dictionary then stands in. The two extra blocks cover the input and output buffers of Encode
    // at their largest.
    return (usage == UINT64_MAX ? uint64_t(p.dictSize) * 12 : usage) + 2 * kBlockSize;
}

void CLzmaFileCompressor::SetMessagePump(bool on, int interval) {
    m_pumpOn = on;
    m_pumpInterval = interval;
    m_pumpCounter = 0;
}

// The descriptor goes straight into the caller's FdCloser, so it is closed on the failing paths
// too. The size taken here is binding: it goes into the header and fixes how much is read, so
// bytes appended later are ignored and a shorter file fails with kInputEnd.
int CLzmaFileCompressor::OpenInput(const std::string& inputPath, bool inputCrcOn, int& fd) {
    m_crcOn = inputCrcOn;
    m_inputCrc = 0;
    m_bytesWritten = 0;
    m_inputSize = 0;
    m_inputFailure.clear();
    fd = OpenForReading(inputPath);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        m_inputFailure = std::strerror(errno);
        return kOpenInput;
    }
    // A pipe, socket or device has no end the setup could store.
    if (!S_ISREG(st.st_mode)) {
        m_inputFailure = S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "not a regular file";
        return kOpenInput;
    }
    m_inputSize = uint64_t(st.st_size);
    return kOk;
}

int CLzmaFileCompressor::CompressFile(const std::string& inputPath, const std::string& outputPath, bool inputCrcOn,
                                      bool lzma2, const CLzmaEncoderProps* props, const Progress& progress) {
    m_outputFailure.clear();
    FdCloser in;
    // The source is opened first, so that a missing one returns before the destination is touched.
    if (OpenInput(inputPath, inputCrcOn, in.fd) != kOk)
        return kOpenInput;
    const std::string outPath = WithForwardSlashes(outputPath);
    FdCloser out(OpenFile(outPath, EOpenFor::Replacing));
    if (out.fd < 0) {
        m_outputFailure = std::strerror(errno);
        return kOpenOutput;
    }
    int result;
    try {
        result = Encode(in.fd, out.fd, lzma2, props, progress);
    } catch (const std::bad_alloc&) {
        result = kMemory;
    }
    // The system may report a failed write only on closing, so the result of close counts as part
    // of the writing. An earlier error keeps its own code.
    if (::close(out.fd) != 0 && result == kOk) {
        m_outputFailure = std::strerror(errno);
        out.fd = -1;
        RemoveFile(outPath);
        return kWrite;
    }
    // The descriptor is already closed; without this, FdCloser would close the number again, which
    // another thread may have been given by then.
    out.fd = -1;
    if (result != kOk)
        RemoveFile(outPath);
    return result;
}

int CLzmaFileCompressor::CompressToMemory(const std::string& inputPath, std::vector<uint8_t>& output,
                                          bool inputCrcOn, bool lzma2, const CLzmaEncoderProps* props,
                                          const Progress& progress) {
    output.clear();
    m_outputFailure.clear();
    FdCloser in;
    if (OpenInput(inputPath, inputCrcOn, in.fd) != kOk)
        return kOpenInput;
    // Text and code mostly shrink to well under half; a larger result grows the buffer.
    output.reserve(size_t(std::min<uint64_t>(m_inputSize / 2 + 64, kBlockSize)));
    // While this is set, WriteOut appends to the buffer and ignores the descriptor, hence the -1
    // below. It must be reset afterwards, or the next CompressFile would write into this vector.
    m_memoryOut = &output;
    int result;
    try {
        result = Encode(in.fd, -1, lzma2, props, progress);
    } catch (const std::bad_alloc&) {
        result = kMemory;
    }
    m_memoryOut = nullptr;
    // Swapping gives the memory back, where clear would keep the capacity.
    if (result != kOk)
        std::vector<uint8_t>().swap(output);
    return result;
}

int CLzmaFileCompressor::Encode(int inFd, int outFd, bool lzma2, const CLzmaEncoderProps* givenProps,
                                const Progress& progress) {
    CLzmaEncoderProps props = givenProps ? *givenProps : CLzmaEncoderProps();
    props.Normalize();
    uint8_t header[13];
    size_t headerSize;
    if (lzma2) {
        header[0] = Lzma2DictionaryCode(props.dictSize);
        headerSize = 9;
    } else {
        props.WriteProperties(header);
        headerSize = 13;
    }
    // The size fills the last 8 bytes of the header: behind 1 dictionary byte for LZMA2, behind 5
    // property bytes for LZMA.
    WriteLE<uint64_t>(header + headerSize - 8, m_inputSize);

    // The blocks have encoders of their own: a serial one beside them would only take memory.
    if (lzma2 && m_threads > 1 && m_inputSize >= 2 * kParallelBlock) {
        if (!WriteOut(outFd, header, headerSize))
            return kWrite;
        return EncodeBlocks(inFd, outFd, props, progress);
    }

    lzma_options_lzma options = ToLiblzma(props, DictionaryForInput(props.dictSize, m_inputSize));
    // Plain LZMA1 would end a raw stream with a marker. The extended filter with no flags set
    // leaves it out and takes the size in two halves: 5 GiB is passed as low 1073741824 and high
    // 1.
    if (!lzma2) {
        options.ext_flags = 0;
        options.ext_size_low = uint32_t(m_inputSize);
        options.ext_size_high = uint32_t(m_inputSize >> 32);
    }
    const lzma_filter filters[] = {{lzma2 ? LZMA_FILTER_LZMA2 : LZMA_FILTER_LZMA1EXT, &options},
                                   {LZMA_VLI_UNKNOWN, nullptr}};
    lzma_stream strm = LZMA_STREAM_INIT;
    strm.allocator = m_allocator;
    lzma_ret ret = lzma_raw_encoder(&strm, filters);
    if (ret != LZMA_OK)
        return MapEncoderResult(ret);
    // Every return from here on frees the encoder through lzma_end, the read, write and progress
    // failures included.
    std::unique_ptr<lzma_stream, void (*)(lzma_stream*)> guard(&strm, lzma_end);

    if (!WriteOut(outFd, header, headerSize))
        return kWrite;

    // Small files are common: the buffers fit the input and are not cleared first.
    const size_t inSize = size_t(std::clamp<uint64_t>(m_inputSize, 1, kBlockSize));
    // An input of 10000 bytes gets 10000 + 5000 + 4096 = 19096 bytes. The buffer need not hold the
    // whole result, since the loop empties it whenever it is full.
    const size_t outSize = size_t(std::min<uint64_t>(m_inputSize + m_inputSize / 2 + 4096, kBlockSize));
    std::unique_ptr<uint8_t[]> inBuf(new uint8_t[inSize]);
    std::unique_ptr<uint8_t[]> outBuf(new uint8_t[outSize]);
    uint64_t remaining = m_inputSize;
    uint32_t crc = uint32_t(crc32(0L, Z_NULL, 0));
    lzma_action action = LZMA_RUN;
    strm.next_out = outBuf.get();
    strm.avail_out = outSize;
    for (;;) {
        // Input is refilled only once the encoder has used it up. After the last byte the action
        // turns to LZMA_FINISH and stays there, as liblzma requires, until the stream ends; an
        // empty file starts with it at once.
        if (strm.avail_in == 0 && action == LZMA_RUN) {
            if (remaining == 0) {
                action = LZMA_FINISH;
            } else {
                const size_t want = size_t(std::min<uint64_t>(remaining, inSize));
                ssize_t got;
                do
                    got = ::read(inFd, inBuf.get(), want);
                while (got < 0 && errno == EINTR);
                if (got < 0)
                    return kRead;
                if (got == 0)
                    return kInputEnd; // the file shrank since its size was taken
                remaining -= uint64_t(got);
                if (m_crcOn)
                    crc = uint32_t(crc32(crc, inBuf.get(), uInt(got)));
                strm.next_in = inBuf.get();
                strm.avail_in = size_t(got);
                if (progress && !progress(m_inputSize - remaining, m_bytesWritten))
                    return kProgress;
            }
        }
        ret = lzma_code(&strm, action);
        // Output is written only when the buffer is full or the stream has ended, which keeps the
        // number of writes small.
        if (strm.avail_out == 0 || ret == LZMA_STREAM_END) {
            if (!WriteOut(outFd, outBuf.get(), outSize - strm.avail_out))
                return kWrite;
            strm.next_out = outBuf.get();
            strm.avail_out = outSize;
        }
        // Has to come before the next test, because LZMA_STREAM_END is success but differs from
        // LZMA_OK.
        if (ret == LZMA_STREAM_END)
            break;
        if (ret != LZMA_OK)
            return MapEncoderResult(ret);
    }
    m_inputCrc = m_crcOn ? crc : 0;
    return kOk;
}

int CLzmaFileCompressor::EncodeBlocks(int inFd, int outFd, const CLzmaEncoderProps& props,
                                      const Progress& progress) {
    // The blocks share the configured dictionary between the threads, and each thread reads
    // and compresses one block at a time: the encoders together take about the memory of one
    // serial encoder, and the input is never held whole, however large the file grows (the
    // setup configuration grows with every file of the project).
    const uint64_t threads = uint64_t(m_threads);
    // For a 64 MiB dictionary, 4 threads and 100 MiB of input, the smaller of 16 and 25 MiB gives
    // 16 MiB, unless kParallelBlock is larger. That makes 7 blocks, the last of 4 MiB.
    const uint64_t blockSize = std::max<uint64_t>(
        kParallelBlock, std::min<uint64_t>(props.dictSize / threads, (m_inputSize + threads - 1) / threads));
    struct Block {
        uint64_t begin = 0;
        size_t size = 0;
        std::vector<uint8_t> out;
        uint32_t crc = 0;
        int result = kOk;
    };
    std::vector<Block> blocks(size_t((m_inputSize + blockSize - 1) / blockSize));
    for (size_t i = 0; i < blocks.size(); ++i) {
        blocks[i].begin = i * blockSize;
        blocks[i].size = size_t(std::min<uint64_t>(blockSize, m_inputSize - blocks[i].begin));
    }
    // Runs on several threads at once. Each call writes only to its own block and leaves errors in
    // block.result, so no lock is needed; the allocator, however, is shared and must bear calls
    // from several threads.
    auto encode = [&](Block& block) {
        std::vector<uint8_t> input(block.size);
        for (size_t done = 0; done < block.size;) {
            // pread takes its own offset and leaves the shared file position alone, so the threads
            // can read through one descriptor.
            const ssize_t got =
                ::pread(inFd, input.data() + done, block.size - done, off_t(block.begin + done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                // A file that shrank since its size was taken ends early.
                block.result = got < 0 ? kRead : kInputEnd;
                return;
            }
            done += size_t(got);
        }
        block.crc = uint32_t(crc32(crc32(0L, Z_NULL, 0), input.data(), uInt(input.size())));
        lzma_options_lzma options = ToLiblzma(props, DictionaryForInput(props.dictSize, block.size));
        const lzma_filter filters[] = {{LZMA_FILTER_LZMA2, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
        // LZMA2 never grows data by more than its chunk headers.
        std::vector<uint8_t> out(block.size + block.size / 64 + 64);
        size_t written = 0;
        const lzma_ret ret = lzma_raw_buffer_encode(filters, m_allocator, input.data(), block.size, out.data(),
                                                    &written, out.size());
        block.result = MapEncoderResult(ret);
        // Kept at its own size until the blocks before it are written.
        block.out.assign(out.begin(), out.begin() + ptrdiff_t(written));
    };
    ParallelFor(blocks.size(), int(std::min<uint64_t>(threads, blocks.size())),
                [&](size_t i) { encode(blocks[i]); });
    uint32_t crc = uint32_t(crc32(0L, Z_NULL, 0));
    // Writing waits until all blocks are compressed and stays on the calling thread, because
    // WriteOut changes counters without a lock and may pump messages. If several blocks failed,
    // the first in file order gives the result; the callers discard what was already written.
    for (size_t i = 0; i < blocks.size(); ++i) {
        Block& block = blocks[i];
        if (block.result != kOk)
            return block.result;
        // Every block but the last loses its end marker, so the next one's dictionary reset
        // continues the stream.
        if (block.out.empty() || block.out.back() != 0x00)
            return kFail;
        if (i + 1 < blocks.size())
            block.out.pop_back();
        if (!WriteOut(outFd, block.out.data(), block.out.size()))
            return kWrite;
        std::vector<uint8_t>().swap(block.out);
        // Joins the checksums of the pieces into that of the whole file without reading it again;
        // this needs file order and the uncompressed size of each block.
        crc = uint32_t(crc32_combine(crc, block.crc, z_off_t(block.size)));
    }
    m_inputCrc = m_crcOn ? crc : 0;
    // Progress is reported once, after everything is written, and a refusal still makes the call
    // fail.
    if (progress && !progress(m_inputSize, m_bytesWritten))
        return kProgress;
    return kOk;
}

// The byte count includes the header. Setting count to 0 after the memory copy skips the file
// branch but still reaches the pump.
bool CLzmaFileCompressor::WriteOut(int fd, const uint8_t* data, size_t count) {
    if (m_memoryOut) {
        m_memoryOut->insert(m_memoryOut->end(), data, data + count);
        m_bytesWritten += count;
        count = 0;
    }
    if (count > 0) {
        if (!WriteFull(fd, data, count)) {
            m_outputFailure = std::strerror(errno);
            return false;
        }
        m_bytesWritten += count;
    }
    if (m_pumpOn) {
        // Pumps on every call after m_pumpInterval skipped ones: an interval of 3 pumps on the
        // 4th, 8th and 12th write, and 0 pumps on each.
        if (m_pumpCounter < m_pumpInterval) {
            ++m_pumpCounter;
        } else {
            m_pumpCounter = 0;
            // A pump that sees the application closing stops pumping for this file.
            if (!CMessagePump::Current().PumpWaiting())
                m_pumpOn = false;
        }
    }
    return true;
}

// Both success codes map to kOk. Whatever is not listed, such as LZMA_PROG_ERROR for a misused
// encoder, ends as kFail.
int CLzmaFileCompressor::MapEncoderResult(lzma_ret ret) {
    switch (ret) {
    case LZMA_OK:
    case LZMA_STREAM_END:
        return kOk;
    case LZMA_MEM_ERROR:
    case LZMA_MEMLIMIT_ERROR:
        return kMemory;
    case LZMA_OPTIONS_ERROR:
        return kParameter;
    case LZMA_DATA_ERROR:
        return kDataError;
    case LZMA_FORMAT_ERROR:
    case LZMA_UNSUPPORTED_CHECK:
        return kUnsupported;
    case LZMA_BUF_ERROR:
        return kOutputEnd;
    default:
        return kFail;
    }
}

// Codes from 1024 belong to decoding and those from 2024 to compressing. Some texts occur in both
// ranges, so only the number tells which side failed.
std::string CLzmaFileCompressor::GetErrorText(int code) {
    switch (code) {
    case 0: return "No error";
    case 1: return "Operation cancelled";
    case 1024: return "Decode error";
    case 1025: return "Error opening compressed file";
    case 1026: return "Error opening output file";
    case 1027: return "Error reading LZMA properties";
    case 1028: return "Error reading uncompressed size";
    case 1029: return "Error reading decode properties";
    case 1030: return "Error allocating memory block";
    case 1031: return "Error allocating dictionary block";
    case 1032: return "Error output size is zero";
    case 2024: return "Memory allocation error";
    case 2025: return "Error opening input file";
    case 2026: return "Error opening output file";
    case 2027: return "Input file not open";
    case 2028: return "Output file not open";
    case 2029: return "Data error";
    case 2030: return "CRC error";
    case 2031: return "An unsupported error has occurred";
    case 2032: return "Parameter error";
    case 2033: return "End of file in input file";
    case 2034: return "End of file in output file";
    case 2035: return "Read error";
    case 2036: return "Write error";
    case 2037: return "Progress error";
    case 2038: return "Error fail";
    case 2039: return "An thread error has occurred";
    case 2040: return "Archive error";
    case 2041: return "Error no archive";
    default: return "Unknown error";
    }
}
