// TGA, PCX and WBMP files made here byte by byte, in each of the forms the formats have, read
// through GraphicsMagick with the pixels (and, where the file has one, the palette) they hold,
// and written back through it.
#include "common/ISImageEx.h"
#include "common/ImageFileType.h"
#include "common/tests/ImagePatterns.h"
#include "common/tests/PcxLayouts.h"
#include "platform/ByteOrder.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

using namespace imagetest;

namespace {

using pcxlayouts::Bytes;
using pcxlayouts::Colour;
using pcxlayouts::kBlack;
using pcxlayouts::kBlue;
using pcxlayouts::kGreen;
using pcxlayouts::kGrey;
using pcxlayouts::kPicture;
using pcxlayouts::kRed;
using pcxlayouts::kTwoLevel;

// The type and depth a PCX layout loads as: 24 bits for red, green and blue planes of 8 bits,
// indexes for the others.
std::pair<int, uint32_t> PcxLoadsAs(const Bytes& file) {
    if (file[3] == 8 && file[65] >= 3)
        return {IS_TYPE_PCX, 24};
    return {IS_TYPE_PCX_8, 8};
}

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

Bytes Wbmp() {
    return {0, 0, 3, 2, 0xA0, 0x40};
}

} // namespace

TEST(ImageMagickFormats, TgaPcxAndWbmpFilesMadeHereReadWithTheirPixelsAndWriteBack) {
    const std::vector<Colour> greys = {{0, 0, 0}, {100, 100, 100}, {200, 200, 200},
                                       {50, 50, 50}, {150, 150, 150}, {250, 250, 250}};
    const std::vector<Colour> runs = {kRed, kGreen, kBlue, kGrey, kGrey, kGrey};
    struct Row {
        std::string what;
        Bytes file;
        int type;
        uint32_t bits;
        std::vector<Colour> pixels;
    };
    std::vector<Row> rows = {
        {"TGA, 24 bits, bottom-up", TgaRgbBottomUp(), IS_TYPE_TGA, 24, kPicture},
        {"TGA, run-length", TgaRuns(), IS_TYPE_TGA, 24, runs},
        {"TGA, colour-mapped", TgaMapped(), IS_TYPE_TGA_8, 8, kPicture},
        {"TGA, grey", TgaGrey(), IS_TYPE_TGA_8, 8, greys},
        {"WBMP", Wbmp(), IS_TYPE_WBMP, 8, kTwoLevel},
    };
    for (const pcxlayouts::Layout& layout : pcxlayouts::AllLayouts()) {
        const auto [type, bits] = PcxLoadsAs(layout.file);
        rows.push_back({layout.what, layout.file, type, bits, layout.pixels});
    }
    CTempFolder temp;
    for (const Row& row : rows) {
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

// Every PCX layout cut short is a damaged file: one byte into its rows, in the middle of them,
// one byte short of its last row, and in the 256-colour palette that ends the file.
TEST(ImageMagickFormats, EveryPcxLayoutCutShortIsDamaged) {
    for (const pcxlayouts::Layout& layout : pcxlayouts::AllLayouts()) {
        const size_t rowsEnd = layout.file.size() - layout.after;
        std::vector<size_t> cuts = {pcxlayouts::kHeaderSize + 1,
                                    pcxlayouts::kHeaderSize + (rowsEnd - pcxlayouts::kHeaderSize) / 2, rowsEnd - 1};
        if (layout.after)
            cuts.insert(cuts.end(), {rowsEnd, rowsEnd + 1, layout.file.size() - 1});
        for (size_t cut : cuts) {
            const Bytes file(layout.file.begin(), layout.file.begin() + long(cut));
            CISImageEx image;
            EXPECT_EQ(image.LoadFromMemory(file.data(), file.size(), true, IS_TYPE_NONE, 0), imagekit::IS_ERR_BAD_DATA)
                << layout.what << " cut to " << cut << " of " << layout.file.size() << " bytes";
            EXPECT_FALSE(image.IsLoaded()) << layout.what << " cut to " << cut;
        }
    }
}
