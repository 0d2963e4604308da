// TGA, PCX and WBMP files made here byte by byte, in each of the forms the formats have, read
// through GraphicsMagick with the pixels (and, where the file has one, the palette) they hold,
// and written back through it.
#include "common/ISImageEx.h"
#include "common/ImageFileType.h"
#include "common/tests/ImagePatterns.h"
#include "platform/ByteOrder.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

using namespace imagetest;

namespace {

using Bytes = std::vector<uint8_t>;
using Colour = std::array<uint8_t, 3>;

// The picture every file below holds (3 x 2), unless its row says otherwise.
const Colour kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255},
    kBlack{0, 0, 0}, kGrey{128, 128, 128};
const std::vector<Colour> kPicture = {kRed, kGreen, kBlue, kWhite, kBlack, kGrey};
const std::vector<Colour> kTwoLevel = {kWhite, kBlack, kWhite, kBlack, kWhite, kBlack};

Bytes TgaHeader(uint8_t imageType, uint8_t mapLength, uint8_t bits, uint8_t descriptor) {
    Bytes b = {0, uint8_t(mapLength ? 1 : 0), imageType, 0, 0, mapLength, 0, uint8_t(mapLength ? 24 : 0)};
    for (int i = 0; i < 4; ++i)
        b.push_back(0);
    AppendLE<uint16_t>(b, 3);
    AppendLE<uint16_t>(b, 2);
    b.push_back(bits);
    b.push_back(descriptor);
    if (mapLength)
        for (const Colour& c : kPicture)
            b.insert(b.end(), {c[2], c[1], c[0]});
    return b;
}

void PutBgr(Bytes& b, const Colour& c) {
    b.insert(b.end(), {c[2], c[1], c[0]});
}

// Rows from the bottom up, as most TGA files store them.
Bytes TgaRgbBottomUp() {
    Bytes b = TgaHeader(2, 0, 24, 0);
    for (int i : {3, 4, 5, 0, 1, 2})
        PutBgr(b, kPicture[size_t(i)]);
    return b;
}

// Run-length packets, top-down: one raw packet of three pixels, one run of three.
Bytes TgaRuns() {
    Bytes b = TgaHeader(10, 0, 24, 0x20);
    b.push_back(0x02);
    for (int i : {0, 1, 2})
        PutBgr(b, kPicture[size_t(i)]);
    b.push_back(0x82);
    PutBgr(b, kGrey);
    return b;
}

Bytes TgaMapped() {
    Bytes b = TgaHeader(1, 6, 8, 0x20);
    for (uint8_t i = 0; i < 6; ++i)
        b.push_back(i);
    return b;
}

Bytes TgaGrey() {
    Bytes b = TgaHeader(3, 0, 8, 0x20);
    b.insert(b.end(), {0, 100, 200, 50, 150, 250});
    return b;
}

Bytes PcxHeader(uint8_t bits, uint8_t planes, uint16_t bytesPerLine) {
    Bytes b(128, 0);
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

// The 256-entry palette that ends a 256-colour file: the picture's colours, then black.
void AppendVgaPalette(Bytes& b) {
    b.push_back(0x0C);
    for (size_t i = 0; i < 256; ++i) {
        const Colour c = i < kPicture.size() ? kPicture[i] : kBlack;
        b.insert(b.end(), c.begin(), c.end());
    }
}

// Indexes, each row padded to an even length, and the 256-entry palette at the end.
Bytes PcxVga() {
    Bytes b = PcxHeader(8, 1, 4);
    // A value of 0xC0 or more is written as a run of one.
    b.insert(b.end(), {0, 1, 2, 0, 3, 4, 5, 0});
    AppendVgaPalette(b);
    return b;
}

// Red, green and blue planes after each other in every row; the grey row is one run per plane.
Bytes PcxRgb() {
    Bytes b = PcxHeader(8, 3, 4);
    for (int channel = 0; channel < 3; ++channel) {
        for (int i : {0, 1, 2}) {
            const uint8_t v = kPicture[size_t(i)][size_t(channel)];
            if (v >= 0xC0)
                b.push_back(0xC1);
            b.push_back(v);
        }
        b.push_back(0);
    }
    for (int channel = 0; channel < 3; ++channel)
        b.insert(b.end(), {0xC3, 128, 0});
    return b;
}

// Uncompressed (encoding 0): every row's bytes as they are, padded to the even line length.
Bytes PcxRgbUncompressed() {
    Bytes b = PcxHeader(8, 3, 4);
    b[2] = 0;
    for (int row = 0; row < 2; ++row)
        for (size_t channel = 0; channel < 3; ++channel) {
            for (size_t x = 0; x < 3; ++x)
                b.push_back(kPicture[size_t(row) * 3 + x][channel]);
            b.push_back(0);
        }
    return b;
}

Bytes PcxVgaUncompressed() {
    Bytes b = PcxHeader(8, 1, 4);
    b[2] = 0;
    b.insert(b.end(), {0, 1, 2, 0, 3, 4, 5, 0});
    AppendVgaPalette(b);
    return b;
}

// One bit a pixel, set bits white.
Bytes PcxTwoLevel() {
    Bytes b = PcxHeader(1, 1, 2);
    b.insert(b.end(), {0xA0, 0, 0x40, 0});
    return b;
}

// Four one-bit planes, their indexes into the 16-entry palette of the header.
Bytes PcxSixteen() {
    Bytes b = PcxHeader(1, 4, 2);
    for (size_t i = 0; i < kPicture.size(); ++i)
        std::copy(kPicture[i].begin(), kPicture[i].end(), b.begin() + 16 + long(i) * 3);
    const uint8_t rows[2][3] = {{0, 1, 2}, {3, 4, 5}};
    for (const auto& row : rows)
        for (int plane = 0; plane < 4; ++plane) {
            uint8_t bits = 0;
            for (int x = 0; x < 3; ++x)
                if (row[x] >> plane & 1)
                    bits |= uint8_t(0x80 >> x);
            b.insert(b.end(), {bits, 0});
        }
    return b;
}

Bytes Wbmp() {
    return {0, 0, 3, 2, 0xA0, 0x40};
}

} // namespace

TEST(ImageMagickFormats, TgaPcxAndWbmpFilesMadeHereReadWithTheirPixelsAndWriteBack) {
    const std::vector<Colour> greys = {{0, 0, 0}, {100, 100, 100}, {200, 200, 200},
                                       {50, 50, 50}, {150, 150, 150}, {250, 250, 250}};
    const std::vector<Colour> runs = {kRed, kGreen, kBlue, kGrey, kGrey, kGrey};
    const struct {
        const char* what;
        Bytes file;
        int type;
        uint32_t bits;
        std::vector<Colour> pixels;
    } rows[] = {
        {"TGA, 24 bits, bottom-up", TgaRgbBottomUp(), IS_TYPE_TGA, 24, kPicture},
        {"TGA, run-length", TgaRuns(), IS_TYPE_TGA, 24, runs},
        {"TGA, colour-mapped", TgaMapped(), IS_TYPE_TGA_8, 8, kPicture},
        {"TGA, grey", TgaGrey(), IS_TYPE_TGA_8, 8, greys},
        {"PCX, 256 colours", PcxVga(), IS_TYPE_PCX_8, 8, kPicture},
        {"PCX, 24 bits in planes", PcxRgb(), IS_TYPE_PCX, 24, runs},
        {"PCX, 24 bits in planes, uncompressed", PcxRgbUncompressed(), IS_TYPE_PCX, 24, kPicture},
        {"PCX, 256 colours, uncompressed", PcxVgaUncompressed(), IS_TYPE_PCX_8, 8, kPicture},
        {"PCX, 1 bit", PcxTwoLevel(), IS_TYPE_PCX_8, 8, kTwoLevel},
        {"PCX, 16 colours in 4 planes", PcxSixteen(), IS_TYPE_PCX_8, 8, kPicture},
        {"WBMP", Wbmp(), IS_TYPE_WBMP, 8, kTwoLevel},
    };
    CTempFolder temp;
    for (const auto& row : rows) {
        const imagekit::Source source{row.file.data(), row.file.size()};
        EXPECT_EQ(DetectImageType(source, nullptr), row.type) << row.what;
        CISImageEx image;
        ASSERT_EQ(image.LoadFromMemory(row.file.data(), row.file.size(), true, IS_TYPE_NONE, 0), 0) << row.what;
        EXPECT_EQ(image.GetBitsPerPixel(), row.bits) << row.what;
        auto expectPixels = [&](const CISImageEx& img, const std::string& what) {
            ASSERT_EQ(img.GetWidth(), 3u) << what;
            ASSERT_EQ(img.GetHeight(), 2u) << what;
            for (uint32_t y = 0; y < 2; ++y)
                for (uint32_t x = 0; x < 3; ++x) {
                    const Colour& c = row.pixels[y * 3 + x];
                    EXPECT_EQ(PixelAt(img, x, y), (std::array<uint8_t, 4>{c[0], c[1], c[2], 255}))
                        << what << " at " << x << "," << y;
                }
        };
        expectPixels(image, row.what);
        if (row.type == IS_TYPE_WBMP) {
            EXPECT_EQ(image.GetPaletteCount(), 2u);
        }

        const std::string copy = temp / "copy";
        ASSERT_EQ(image.SaveFile(copy, row.type), 0) << row.what;
        CISImageEx again;
        ASSERT_EQ(again.LoadFile(copy, true, IS_TYPE_NONE, 0), 0) << row.what;
        EXPECT_EQ(again.m_fileType, row.type) << row.what;
        expectPixels(again, std::string("copy of ") + row.what);
    }
}
