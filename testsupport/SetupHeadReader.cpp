/*
 * Parses a setup file held in memory from front to back, and its data region across segment files.
 * Read finds the end of the launcher, then moves one bounds-checked cursor through flags, sizes,
 * images and entries, passing each entry's bytes to Decompress and comparing the CRC of the
 * result. ReadDataRegion needs the head that Read filled, since it takes the region's start, its
 * end and the compression type from there. Each failure returns false with a cause, and outputs
 * may then be partly filled.
 */
#include "testsupport/SetupHeadReader.h"

#include "builder/SetupHeadLayout.h"
#include "common/PEImage.h"
#include "platform/ByteOrder.h"

#include <lzma.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Bounds-checked cursor over the file's bytes.
class Cursor {
public:
    // The start must not lie beyond the size: Has subtracts the two unsigned values, and the
    // difference would wrap to a huge number.
    Cursor(const uint8_t* data, size_t size, size_t at) : m_data(data), m_size(size), m_at(at) {}
    size_t At() const { return m_at; }
    // Comparing with what is left, rather than adding count to the position, keeps a 64-bit count
    // near its maximum from wrapping past the check.
    bool Has(uint64_t count) const { return count <= m_size - m_at; }
    template <typename T> bool Read(T& value) {
        if (!Has(sizeof(T)))
            return false;
        value = ReadLE<T>(m_data + m_at);
        m_at += sizeof(T);
        return true;
    }
    // Hands out a pointer into the caller's buffer, not a copy, so it is good only as long as that
    // buffer. On failure neither the position nor the pointer changes.
    bool Take(uint64_t count, const uint8_t*& bytes) {
        if (!Has(count))
            return false;
        bytes = m_data + m_at;
        m_at += size_t(count);
        return true;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at;
};

uint32_t Crc32(const std::vector<uint8_t>& data) {
    uLong crc = crc32(0L, Z_NULL, 0);
    size_t at = 0;
    while (at < data.size()) {
        // zlib takes the length as a uInt, so large data goes in pieces of at most 1 GiB: 2.5 GiB
        // takes three calls, each continuing from the last checksum.
        uInt piece = uInt(std::min<size_t>(data.size() - at, 1u << 30));
        crc = crc32(crc, data.data() + at, piece);
        at += piece;
    }
    return uint32_t(crc);
}

// Runs a decoder over the input to its end; the output may not pass the limit.
bool RunDecoder(lzma_stream& strm, const uint8_t* data, size_t size, uint64_t limit, std::vector<uint8_t>& out,
                std::string& error) {
    strm.next_in = data;
    strm.avail_in = size;
    uint8_t buffer[65536];
    for (;;) {
        strm.next_out = buffer;
        strm.avail_out = sizeof buffer;
        lzma_ret ret = lzma_code(&strm, LZMA_FINISH);
        size_t produced = sizeof buffer - strm.avail_out;
        // The size is checked before the bytes are appended, so the output never grows past the
        // limit, whatever the header declared. It also comes before the look at ret, because the
        // call that ends the stream may still deliver bytes.
        if (out.size() + produced > limit) {
            error = "decompressed data larger than the reader's limit";
            return false;
        }
        out.insert(out.end(), buffer, buffer + produced);
        if (ret == LZMA_STREAM_END)
            return true;
        if (ret != LZMA_OK) {
            error = "decompression failed (liblzma " + std::to_string(int(ret)) + ")";
            return false;
        }
        // No output and no input left means that another call could make no progress: the stream
        // was cut before its end mark or final size.
        if (produced == 0 && strm.avail_in == 0) {
            error = "compressed data ends early";
            return false;
        }
    }
}

} // namespace

bool CSetupHeadReader::Decompress(const uint8_t* data, size_t size, uint8_t compressionType,
                                  std::vector<uint8_t>& out, std::string& error) const {
    out.clear();
    const bool lzma2 = compressionType == 2 || compressionType == 3;
    // Both headers end in the 8-byte decompressed size. One dictionary byte stands before it in
    // the LZMA2 form, five property bytes in the LZMA form, so the size is read at offset 1 or 5.
    const size_t headerSize = lzma2 ? 9 : 13;
    if (compressionType > 3) {
        error = "unknown compression type " + std::to_string(compressionType);
        return false;
    }
    if (size < headerSize) {
        error = "compressed data shorter than its header";
        return false;
    }
    const uint64_t declared = ReadLE<uint64_t>(data + headerSize - 8);
    // Refusing here avoids decoding at all. An LZMA header that marks its size as unknown with all
    // bits set is refused too, under any limit below that value.
    if (declared > m_limit) {
        error = "declared size larger than the reader's limit";
        return false;
    }
    lzma_stream strm = LZMA_STREAM_INIT;
    lzma_ret init;
    if (lzma2) {
        const uint8_t code = data[0];
        if (code > 40) {
            error = "bad LZMA2 dictionary code";
            return false;
        }
        // Codes step through 2 and 3 times a power of two: 0 gives 2 << 11 = 4096, 1 gives 3 << 11
        // = 6144, 24 gives 2 << 23 = 16 MiB. Code 40 is the special case of 4 GiB less one byte.
        // With the default limit of 256 MiB, 32 is the last code accepted, as 33 means 384 MiB.
        const uint64_t dictionary = code == 40 ? 0xFFFFFFFFu : uint64_t(2 | (code & 1)) << (code / 2 + 11);
        if (dictionary > m_limit) {
            error = "dictionary larger than the reader's limit";
            return false;
        }
        lzma_options_lzma options{};
        lzma_lzma_preset(&options, 0);
        options.dict_size = uint32_t(std::max<uint64_t>(dictionary, LZMA_DICT_SIZE_MIN));
        // A raw LZMA2 stream does not carry its dictionary size, so the decoder gets it through
        // the options. The list must end with LZMA_VLI_UNKNOWN.
        lzma_filter filters[] = {{LZMA_FILTER_LZMA2, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
        init = lzma_raw_decoder(&strm, filters);
        if (init == LZMA_OK) {
            // The input starts after the 9 header bytes, which a raw decoder does not understand.
            // lzma_end comes before the result is looked at, so the decoder's memory is freed on
            // failure too.
            bool ok = RunDecoder(strm, data + headerSize, size - headerSize, m_limit, out, error);
            lzma_end(&strm);
            if (!ok)
                return false;
        }
    } else {
        // This decoder reads the 13-byte header itself, so it gets the data from its first byte.
        // Its memory limit is the reader's limit plus 64 MiB for the decoder's own needs, 320 MiB
        // by default; a dictionary that needs more makes decoding fail.
        init = lzma_alone_decoder(&strm, m_limit + (uint64_t(64) << 20));
        if (init == LZMA_OK) {
            bool ok = RunDecoder(strm, data, size, m_limit, out, error);
            lzma_end(&strm);
            if (!ok)
                return false;
        }
    }
    if (init != LZMA_OK) {
        error = "decoder could not start (liblzma " + std::to_string(int(init)) + ")";
        return false;
    }
    // The raw LZMA2 decoder never saw the declared size, so for that form only this comparison
    // ties the output to the header.
    if (out.size() != declared) {
        error = "decompressed " + std::to_string(out.size()) + " bytes, the header says " + std::to_string(declared);
        return false;
    }
    return true;
}

bool CSetupHeadReader::Read(const uint8_t* data, size_t size, CSetupHeadContents& head, std::string& error) const {
    head = CSetupHeadContents{};
    CPEImage launcher;
    if (!launcher.Parse(data, size)) {
        error = "the setup does not begin with a PE image";
        return false;
    }
    // The launcher ends where its last section's raw data ends; the marker follows directly.
    uint64_t end = 0;
    // The furthest end is taken over all sections, so their order in the table does not matter.
    // Sections without raw data are passed over, as their offset marks no bytes in the file. For
    // raw data at 0x400 of 0x200 bytes and at 0x600 of 0x1000, the end is 0x1600.
    for (const CPEImage::Section& s : launcher.Sections())
        if (s.rawSize)
            end = std::max<uint64_t>(end, uint64_t(s.rawOffset) + s.rawSize);
    const auto& marker = SetupHead::kDataMarker;
    // The order of the tests matters: size - end is meaningful only once end is known not to
    // exceed size, and memcmp may run only when the whole marker fits.
    if (end == 0 || end > size || size - end < marker.size() ||
        std::memcmp(data + end, marker.data(), marker.size()) != 0) {
        error = "no data marker after the launcher image";
        return false;
    }
    head.launcherSize = end;

    Cursor cursor(data, size, size_t(end + marker.size()));
    uint8_t multiSegment = 0;
    uint64_t engineSize = 0;
    uint64_t librarySize = 0;
    uint32_t count = 0;
    const uint8_t* bytes = nullptr;
    if (!cursor.Read(multiSegment) || !cursor.Read(head.compressionType)) {
        error = "the head ends in its flags";
        return false;
    }
    if (multiSegment > 1) {
        error = "multi-segment flag is neither 0 nor 1";
        return false;
    }
    head.multiSegment = multiSegment == 1;
    // Taken before the field is read, so that it is the position of the size field itself.
    head.setupSizeOffset = cursor.At();
    if (!cursor.Read(head.setupSize) || !cursor.Read(engineSize) || !cursor.Take(engineSize, bytes)) {
        error = "the head ends in the engine";
        return false;
    }
    head.engine.assign(bytes, bytes + engineSize);
    if (!cursor.Read(librarySize) || !cursor.Take(librarySize, bytes)) {
        error = "the head ends in the script library";
        return false;
    }
    head.scriptLibrary.assign(bytes, bytes + librarySize);
    if (!cursor.Read(count)) {
        error = "the head ends before the entry count";
        return false;
    }
    // The count comes from the file and is not used to reserve memory. Each entry must take a full
    // head from the cursor, so an inflated count ends in an error once the bytes run out.
    for (uint32_t i = 0; i < count; ++i) {
        CSetupHeadEntry entry;
        entry.offset = cursor.At();
        SetupHead::EntryHead entryHead;
        if (!cursor.Take(SetupHead::kEntryHeadSize, bytes) || !SetupHead::DecodeEntryHead(bytes, entryHead)) {
            error = "entry " + std::to_string(i) + ": head cut or its name not terminated";
            return false;
        }
        // bytes still points at the entry head here; the Take further down moves it to the stored
        // data, so this check must stay before it.
        if (ReadLE<uint32_t>(bytes + SetupHead::kEntryReservedAt) != 0) {
            error = "entry " + std::to_string(i) + ": reserved field not zero";
            return false;
        }
        entry.name = entryHead.name;
        entry.storedSize = entryHead.storedSize;
        entry.crc = entryHead.crc;
        if (!cursor.Take(entry.storedSize, bytes)) {
            error = "entry \"" + entry.name + "\": data cut";
            return false;
        }
        std::string why;
        if (!Decompress(bytes, size_t(entry.storedSize), head.compressionType, entry.data, why)) {
            error = "entry \"" + entry.name + "\": " + why;
            return false;
        }
        // The CRC covers the decompressed content, so it can be checked only after Decompress.
        if (Crc32(entry.data) != entry.crc) {
            error = "entry \"" + entry.name + "\": CRC does not match its data";
            return false;
        }
        head.entries.push_back(std::move(entry));
    }
    head.headSize = cursor.At();
    return true;
}

namespace {

// A file that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

std::vector<std::string> CSetupHeadReader::SegmentPaths(const std::string& setupPath) {
    std::vector<std::string> paths{setupPath};
    std::filesystem::path path(setupPath);
    const std::string stem = (path.parent_path() / path.stem()).string();
    // For "dir/setup.exe" this tries "dir/setup.2", "dir/setup.3" and so on. The first number
    // missing ends the search, so a later segment beyond a gap is not found.
    for (int n = 2; std::filesystem::exists(stem + "." + std::to_string(n)); ++n)
        paths.push_back(stem + "." + std::to_string(n));
    return paths;
}

bool CSetupHeadReader::ReadDataRegion(const std::string& setupPath, const CSetupHeadContents& head,
                                      std::vector<CSetupDataFile>& files, std::string& error) const {
    // The segments are joined into one run of bytes before anything is taken from it, so a data
    // file may begin in one segment and end in the next.
    std::vector<uint8_t> region;
    for (const std::string& path : SegmentPaths(setupPath)) {
        std::vector<uint8_t> bytes = ReadAll(path);
        size_t from = 0, to = bytes.size();
        if (path == setupPath) {
            // A size field that is set must lie between the head's end and the file's length. With
            // a head of 1000 bytes, a size of 5000 and a file of 6000, bytes 1000 to 4999 belong
            // to the region; with a size of 0 the region runs to the end of the file.
            if (head.headSize > bytes.size() || head.setupSize > bytes.size() ||
                (head.setupSize && head.setupSize < head.headSize)) {
                error = "the setup file is shorter than its head or its size field";
                return false;
            }
            from = size_t(head.headSize);
            if (head.setupSize)
                to = size_t(head.setupSize);
        }
        region.insert(region.end(), bytes.begin() + long(from), bytes.begin() + long(to));
    }
    Cursor cursor(region.data(), region.size(), 0);
    for (size_t i = 0; i < files.size(); ++i) {
        CSetupDataFile& file = files[i];
        const uint8_t* bytes = nullptr;
        // The files carry no names or sizes in the region, so the caller must give them in stored
        // order with the right storedSize; one wrong size shifts every file after it.
        if (!cursor.Take(file.storedSize, bytes)) {
            error = "data file " + std::to_string(i) + " is cut";
            return false;
        }
        if (file.storeOnly) {
            file.data.assign(bytes, bytes + file.storedSize);
        } else {
            std::string why;
            if (!Decompress(bytes, size_t(file.storedSize), head.compressionType, file.data, why)) {
                error = "data file " + std::to_string(i) + ": " + why;
                return false;
            }
        }
        // As for entries, the CRC is that of the content after decompression; for a file stored as
        // it is, that is the stored bytes.
        if (file.checkCrc && Crc32(file.data) != file.crc) {
            error = "data file " + std::to_string(i) + ": CRC does not match its data";
            return false;
        }
    }
    // Leftover bytes mean that the list does not describe the whole region, for example because
    // its last file was left out. An empty list therefore passes only with an empty region.
    if (cursor.At() != region.size()) {
        error = std::to_string(region.size() - cursor.At()) + " bytes after the last data file";
        return false;
    }
    return true;
}

bool CSetupHeadReader::ReadFile(const std::string& path, CSetupHeadContents& head, std::string& error) const {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    // The whole file is held in memory while Read runs; what the head keeps are copies, so the
    // buffer may go afterwards.
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Read(data.data(), data.size(), head, error);
}
