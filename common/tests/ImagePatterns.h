// Patterns of the image fixtures (see tests/data/images/make_fixtures.py) and helpers shared
// by the image tests.
#pragma once

#include "common/ISImageEx.h"
#include "platform/ByteOrder.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace imagetest {

// One entry of a little-endian TIFF directory: a SHORT value sits in the first half of its
// four bytes, any other value or offset fills them.
inline void AppendTiffEntry(std::vector<uint8_t>& b, uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
    AppendLE<uint16_t>(b, tag);
    AppendLE<uint16_t>(b, type);
    AppendLE<uint32_t>(b, count);
    if (type == 3) {
        AppendLE<uint16_t>(b, uint16_t(value));
        AppendLE<uint16_t>(b, 0);
    } else {
        AppendLE<uint32_t>(b, value);
    }
}

// The head of an 8-bit run-length BMP of WIDE x TALL pixels with a palette of two colours: the
// file's size stays 0 for the caller to write once the runs follow.
inline std::vector<uint8_t> RunLengthBmpHead(uint32_t wide, uint32_t tall, const std::array<uint8_t, 8>& palette) {
    std::vector<uint8_t> b = {'B', 'M'};
    AppendLE<uint32_t>(b, 0);
    AppendLE<uint32_t>(b, 0);
    AppendLE<uint32_t>(b, 14 + 40 + 2 * 4);
    AppendLE<uint32_t>(b, 40);
    AppendLE<uint32_t>(b, wide);
    AppendLE<uint32_t>(b, tall);
    AppendLE<uint16_t>(b, 1);
    AppendLE<uint16_t>(b, 8);
    AppendLE<uint32_t>(b, 1);
    for (int i = 0; i < 3; ++i)
        AppendLE<uint32_t>(b, 0);
    AppendLE<uint32_t>(b, 2);
    AppendLE<uint32_t>(b, 0);
    b.insert(b.end(), palette.begin(), palette.end());
    return b;
}

constexpr uint32_t kW = 5, kH = 3;

inline std::array<uint8_t, 3> Rgb(uint32_t x, uint32_t y) {
    return {uint8_t(x * 50), uint8_t(y * 100), uint8_t(200 - x * 30)};
}
inline uint8_t Alpha(uint32_t x, uint32_t) {
    return uint8_t(x * 60);
}
inline uint32_t Index(uint32_t x, uint32_t y) {
    return (x + 2 * y) % 4;
}
inline std::array<uint8_t, 3> PaletteColour(uint32_t i) {
    static const std::array<uint8_t, 3> palette[4] = {
        {255, 0, 0}, {0, 128, 0}, {0, 0, 255}, {255, 255, 255}};
    return palette[i];
}
inline uint32_t Bit(uint32_t x, uint32_t y) {
    return (x + y) % 2;
}

inline std::string Fixture(const std::string& name) {
    return std::string(VRK_TEST_DATA_DIR) + "/images/" + name;
}

// The colour of a pixel of any depth, through the image's palette.
inline std::array<uint8_t, 4> PixelAt(const CISImageEx& img, uint32_t x, uint32_t y) {
    const uint8_t* row = img.GetPixels() + img.GetRowBytes() * y;
    switch (img.GetBitsPerPixel()) {
    case 1:
    case 8: {
        const uint8_t i = img.GetBitsPerPixel() == 1 ? (row[x / 8] >> (7 - x % 8)) & 1 : row[x];
        const ISRGBQuad& e = img.GetPalette()[i];
        return {e.rgbRed, e.rgbGreen, e.rgbBlue, 255};
    }
    case 24:
        return {row[x * 3], row[x * 3 + 1], row[x * 3 + 2], 255};
    default:
        return {row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]};
    }
}

} // namespace imagetest
