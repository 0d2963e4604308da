// Decodes the compressor's two file forms back with liblzma's own decoders, so that the tests
// check the writer against a reader that owes nothing to it.
#pragma once

#include <lzma.h>

#include <cstdint>
#include <optional>
#include <vector>

// LZMA: the 13-byte header is the classic ".lzma" header, read by liblzma's decoder for it.
inline std::optional<std::vector<uint8_t>> DecodeLzmaAlone(const std::vector<uint8_t>& file) {
    lzma_stream strm = LZMA_STREAM_INIT;
    if (lzma_alone_decoder(&strm, UINT64_MAX) != LZMA_OK)
        return std::nullopt;
    std::vector<uint8_t> out;
    uint8_t buf[65536];
    strm.next_in = file.data();
    strm.avail_in = file.size();
    lzma_ret ret;
    do {
        strm.next_out = buf;
        strm.avail_out = sizeof buf;
        ret = lzma_code(&strm, LZMA_FINISH);
        out.insert(out.end(), buf, buf + (sizeof buf - strm.avail_out));
    } while (ret == LZMA_OK);
    const bool whole = ret == LZMA_STREAM_END && strm.avail_in == 0;
    lzma_end(&strm);
    return whole ? std::optional(out) : std::nullopt;
}

// LZMA2: the property byte gives the dictionary, then the 64-bit size, then the raw stream.
inline std::optional<std::vector<uint8_t>> DecodeLzma2Raw(const std::vector<uint8_t>& file) {
    if (file.size() < 9)
        return std::nullopt;
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA2, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
    if (lzma_properties_decode(&filters[0], nullptr, file.data(), 1) != LZMA_OK)
        return std::nullopt;
    uint64_t size = 0;
    for (int i = 0; i < 8; ++i)
        size |= uint64_t(file[1 + i]) << (8 * i);
    lzma_stream strm = LZMA_STREAM_INIT;
    const lzma_ret init = lzma_raw_decoder(&strm, filters);
    free(filters[0].options);
    if (init != LZMA_OK)
        return std::nullopt;
    std::vector<uint8_t> out;
    uint8_t buf[65536];
    strm.next_in = file.data() + 9;
    strm.avail_in = file.size() - 9;
    lzma_ret ret;
    do {
        strm.next_out = buf;
        strm.avail_out = sizeof buf;
        ret = lzma_code(&strm, LZMA_FINISH);
        out.insert(out.end(), buf, buf + (sizeof buf - strm.avail_out));
    } while (ret == LZMA_OK);
    const bool whole = ret == LZMA_STREAM_END && strm.avail_in == 0 && out.size() == size;
    lzma_end(&strm);
    return whole ? std::optional(out) : std::nullopt;
}

// Either form, by the method.
inline std::optional<std::vector<uint8_t>> DecodeCompressedFile(const std::vector<uint8_t>& file, bool lzma2) {
    return lzma2 ? DecodeLzma2Raw(file) : DecodeLzmaAlone(file);
}
