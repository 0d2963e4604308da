// PCX files made byte by byte in each layout GraphicsMagick reads, with the pixels it reads
// from each: indexes of 1, 2, 4 and 8 bits in one plane, indexes built from the bits of 2, 3 or
// 4 one-bit planes, and red, green and blue planes of 8 bits.
#pragma once

#include "platform/ByteOrder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace pcxlayouts {

using Bytes = std::vector<uint8_t>;
using Colour = std::array<uint8_t, 3>;

constexpr size_t kHeaderSize = 128;

// The picture every file below holds (3 x 2), unless its layout says otherwise.
inline const Colour kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255},
    kBlack{0, 0, 0}, kGrey{128, 128, 128};
inline const std::vector<Colour> kPicture = {kRed, kGreen, kBlue, kWhite, kBlack, kGrey};
inline const std::vector<Colour> kTwoLevel = {kWhite, kBlack, kWhite, kBlack, kWhite, kBlack};
// The indexes of a picture of 2 bits a pixel, into the first four colours.
inline const uint8_t kFourColourIndexes[2][3] = {{0, 1, 2}, {3, 0, 1}};

// A header for 3 x 2 pixels, run-length encoded, with an empty 16-entry palette.
inline Bytes Header(uint8_t bits, uint8_t planes, uint16_t bytesPerLine) {
    Bytes b(kHeaderSize, 0);
    b[0] = 0x0A;
    b[1] = 5;
    b[2] = 1;
    b[3] = bits;
    WriteLE<uint16_t>(b.data() + 8, 2);
    WriteLE<uint16_t>(b.data() + 10, 1);
    b[65] = planes;
    WriteLE<uint16_t>(b.data() + 66, bytesPerLine);
    b[68] = 1;
    return b;
}

// The header's 16-entry palette: the picture's colours, then black.
inline void PutHeaderPalette(Bytes& b) {
    for (size_t i = 0; i < kPicture.size(); ++i)
        std::copy(kPicture[i].begin(), kPicture[i].end(), b.begin() + 16 + long(i) * 3);
}

// A byte of a run-length row: a value of 0xC0 or more is written as a run of one.
inline void PutByte(Bytes& b, uint8_t v) {
    if (v >= 0xC0)
        b.push_back(0xC1);
    b.push_back(v);
}

// The 256-entry palette that ends a 256-colour file: the picture's colours, then black.
inline void AppendVgaPalette(Bytes& b) {
    b.push_back(0x0C);
    for (size_t i = 0; i < 256; ++i) {
        const Colour c = i < kPicture.size() ? kPicture[i] : kBlack;
        b.insert(b.end(), c.begin(), c.end());
    }
}

// Indexes, each row padded to an even length, and the 256-entry palette at the end.
inline Bytes Vga() {
    Bytes b = Header(8, 1, 4);
    b.insert(b.end(), {0, 1, 2, 0, 3, 4, 5, 0});
    AppendVgaPalette(b);
    return b;
}

inline Bytes VgaUncompressed() {
    Bytes b = Header(8, 1, 4);
    b[2] = 0;
    b.insert(b.end(), {0, 1, 2, 0, 3, 4, 5, 0});
    AppendVgaPalette(b);
    return b;
}

// Red, green and blue planes after each other in every row; the grey row is one run per plane.
inline Bytes Rgb() {
    Bytes b = Header(8, 3, 4);
    for (int channel = 0; channel < 3; ++channel) {
        for (int i : {0, 1, 2})
            PutByte(b, kPicture[size_t(i)][size_t(channel)]);
        b.push_back(0);
    }
    for (int channel = 0; channel < 3; ++channel)
        b.insert(b.end(), {0xC3, 128, 0});
    return b;
}

// Uncompressed (encoding 0): every row's bytes as they are, padded to the even line length.
inline Bytes RgbUncompressed() {
    Bytes b = Header(8, 3, 4);
    b[2] = 0;
    for (int row = 0; row < 2; ++row)
        for (size_t channel = 0; channel < 3; ++channel) {
            for (size_t x = 0; x < 3; ++x)
                b.push_back(kPicture[size_t(row) * 3 + x][channel]);
            b.push_back(0);
        }
    return b;
}

// One bit a pixel, set bits white.
inline Bytes TwoLevel() {
    Bytes b = Header(1, 1, 2);
    b.insert(b.end(), {0xA0, 0, 0x40, 0});
    return b;
}

// The same with colours in the header's palette: a one-bit picture is black and white all
// the same.
inline Bytes TwoLevelWithPalette() {
    Bytes b = TwoLevel();
    PutHeaderPalette(b);
    return b;
}

// Two bits a pixel, four pixels a byte, the first in the top bits; the header's palette.
inline Bytes FourColours() {
    Bytes b = Header(2, 1, 2);
    PutHeaderPalette(b);
    for (const auto& row : kFourColourIndexes) {
        PutByte(b, uint8_t(row[0] << 6 | row[1] << 4 | row[2] << 2));
        b.push_back(0);
    }
    return b;
}

// Four bits a pixel, two pixels a byte, the first in the top bits; the header's palette.
inline Bytes SixteenInOnePlane() {
    Bytes b = Header(4, 1, 2);
    PutHeaderPalette(b);
    b.insert(b.end(), {0x01, 0x20, 0x34, 0x50});
    return b;
}

// PLANES one-bit planes after each other in every row: bit N of a pixel's index into the
// header's palette is in plane N.
inline Bytes BitPlanes(uint8_t planes) {
    Bytes b = Header(1, planes, 2);
    PutHeaderPalette(b);
    const uint8_t rows[2][3] = {{0, 1, 2}, {3, 4, 5}};
    for (const auto& row : rows)
        for (int plane = 0; plane < planes; ++plane) {
            uint8_t bits = 0;
            for (int x = 0; x < 3; ++x)
                if (row[x] >> plane & 1)
                    bits |= uint8_t(0x80 >> x);
            b.insert(b.end(), {bits, 0});
        }
    return b;
}

struct Layout {
    const char* what;
    Bytes file;
    // What GraphicsMagick reads from the file, left to right, top to bottom.
    std::vector<Colour> pixels;
    // The bytes a whole file holds after its rows (the 256-colour palette).
    size_t after;
};

inline std::vector<Layout> AllLayouts() {
    const std::vector<Colour> runs = {kRed, kGreen, kBlue, kGrey, kGrey, kGrey};
    std::vector<Colour> fourColours;
    for (const auto& row : kFourColourIndexes)
        for (uint8_t index : row)
            fourColours.push_back(kPicture[index]);
    return {
        {"PCX, 1 bit", TwoLevel(), kTwoLevel, 0},
        {"PCX, 1 bit with a palette in its header", TwoLevelWithPalette(), kTwoLevel, 0},
        {"PCX, 2 bits in one plane", FourColours(), fourColours, 0},
        {"PCX, 16 colours in one plane", SixteenInOnePlane(), kPicture, 0},
        {"PCX, 256 colours", Vga(), kPicture, 769},
        {"PCX, 256 colours, uncompressed", VgaUncompressed(), kPicture, 769},
        {"PCX, 4 colours in 2 planes", BitPlanes(2), fourColours, 0},
        {"PCX, 8 colours in 3 planes", BitPlanes(3), kPicture, 0},
        {"PCX, 16 colours in 4 planes", BitPlanes(4), kPicture, 0},
        {"PCX, 24 bits in planes", Rgb(), runs, 0},
        {"PCX, 24 bits in planes, uncompressed", RgbUncompressed(), kPicture, 0},
    };
}

} // namespace pcxlayouts
