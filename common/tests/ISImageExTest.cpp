/*
 * Exercises CISImageEx in memory: creating, freeing, copying, cropping, resizing and changing
 * depth, on small images whose right answer is known in advance. Sources come from fixture files
 * through Load, or from Create with pixels and palette filled in by hand. Results are compared
 * with PixelAt where the colours matter, whatever the depth, and with Pixels where the stored
 * bytes must be identical. A return of 0 means success. The operations without Into in their name
 * work in place, so a test takes a copy or a Pixels snapshot first when it still needs the
 * original.
 */
#include "common/ISImageEx.h"
#include "common/ImageFileType.h"
#include "common/tests/ImagePatterns.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace imagetest;

namespace {

std::vector<uint8_t> Pixels(const CISImageEx& img) {
    return std::vector<uint8_t>(img.GetPixels(), img.GetPixels() + img.GetImageBufferSize());
}

// One loaded image of each depth the operations must handle; the 4-bit file loads as 8 bits.
const struct DepthCase {
    const char* file;
    uint32_t fileBits;
    uint32_t bits;
} kDepths[] = {
    {"good-1.bmp", 1, 1},    {"good-4.bmp", 4, 8},      {"good-8.bmp", 8, 8},
    {"good-24.bmp", 24, 24}, {"good-rgba.png", 32, 32},
};

// Returns void because the ASSERT macros need a void function. A failed load ends this helper, not
// the calling test.
void Load(CISImageEx& img, const char* file) {
    ASSERT_EQ(img.LoadFile(Fixture(file), true, IS_TYPE_NONE, 0), 0) << file;
}

// Rows take whole bytes without further padding: 10 pixels of 1 bit need (10 + 7) / 8 = 2 bytes,
// and 7 pixels of 8 bits stay at 7, so three rows take 21. Palettes have 2 entries at 1 bit, 256
// at 8 bits and none at 24 and 32.
TEST(ISImageEx, CreateSizesBuffersByDepth) {
    const struct {
        uint32_t w, h, bits;
        size_t rowBytes, bufferSize;
        uint32_t paletteCount;
    } rows[] = {
        {10, 3, 1, 2, 6, 2},   {8, 2, 1, 1, 2, 2},    {7, 3, 8, 7, 21, 256},
        {5, 2, 24, 15, 30, 0}, {5, 2, 32, 20, 40, 0},
    };
    for (const auto& row : rows) {
        CISImageEx img;
        ASSERT_EQ(img.Create(row.w, row.h, row.bits), 0);
        EXPECT_TRUE(img.IsLoaded());
        EXPECT_EQ(img.GetRowBytes(), row.rowBytes) << row.bits;
        EXPECT_EQ(img.GetImageBufferSize(), row.bufferSize) << row.bits;
        EXPECT_EQ(img.GetPaletteCount(), row.paletteCount) << row.bits;
    }
    // About 2^32 x 2^32 pixels of 4 bytes is 2^66 bytes, more than a 64-bit size can hold. Create
    // has to refuse this instead of allocating a wrapped, much too small buffer.
    CISImageEx huge;
    EXPECT_EQ(huge.Create(0xFFFFFFFFu, 0xFFFFFFFFu, 32), 1);
    EXPECT_FALSE(huge.IsLoaded());
}

TEST(ISImageEx, FreeKeepsPropertiesAndSettings) {
    CISImageEx img;
    Load(img, "good-transparent.gif");
    img.m_jpegQuality = 90;
    img.FreePixels();
    EXPECT_FALSE(img.IsLoaded());
    EXPECT_EQ(img.GetPixels(), nullptr);
    EXPECT_EQ(img.GetWidth(), 0u);
    EXPECT_EQ(img.GetPaletteCount(), 0u);
    EXPECT_EQ(img.m_fileType, IS_TYPE_GIF);
    EXPECT_EQ(img.m_transparentIndex, 5);
    EXPECT_EQ(img.m_jpegQuality, 90);
}

// Neither image is ever created or loaded, so both sides of the two-image operations are empty.
// Wrapping the calls in lambdas lets one loop check that they all return the same code, 5.
TEST(ISImageEx, EveryOperationRefusesAnEmptyImage) {
    CISImageEx empty, other;
    const std::function<int()> ops[] = {
        [&] {
            return empty.Crop({0, 0, 1, 1});
        },
        [&] { return empty.Resize(2, 2, 0, false); },
        [&] { return empty.ConvertTo8Bit(nullptr, 0); },
        [&] { return empty.ConvertTo24Bit(); },
        [&] { return empty.ConvertTo32Bit(); },
        [&] { return empty.ConvertToRGBAWithTransparency(); },
        [&] { return empty.ConvertTo8BitInto(other, nullptr, 0); },
        [&] { return empty.ConvertTo24BitInto(other); },
        [&] { return empty.ConvertTo32BitInto(other); },
        [&] { return other.ResizeInto(empty, 2, 2, 0, false); },
        [&] { return other.TakeOver(empty); },
    };
    for (size_t i = 0; i < std::size(ops); ++i)
        EXPECT_EQ(ops[i](), 5) << "operation " << i;
}

// Every operation on every depth: the result has the depth and size it should, and shows the
// fixture's colours where the operation keeps them.
TEST(ISImageEx, OperationsOnEveryDepth) {
    for (const DepthCase& d : kDepths) {
        SCOPED_TRACE(d.file);
        CISImageEx source;
        Load(source, d.file);
        ASSERT_EQ(source.GetBitsPerPixel(), d.bits);

        CISImageEx copy;
        ASSERT_EQ(copy.CopyFrom(source), 0);
        EXPECT_EQ(Pixels(copy), Pixels(source));
        EXPECT_EQ(copy.m_fileType, source.m_fileType);

        // Crop keeps the rectangle's pixels.
        CISImageEx crop;
        ASSERT_EQ(crop.CopyFrom(source), 0);
        // Right and bottom are exclusive: 4 - 1 = 3 columns and 3 - 1 = 2 rows. Starting at column
        // 1 matters for the 1-bit source, where the kept bits do not begin on a byte boundary.
        ASSERT_EQ(crop.Crop({1, 1, 4, 3}), 0);
        ASSERT_EQ(crop.GetWidth(), 3u);
        ASSERT_EQ(crop.GetHeight(), 2u);
        EXPECT_EQ(crop.GetBitsPerPixel(), d.bits);
        for (uint32_t y = 0; y < 2; ++y)
            for (uint32_t x = 0; x < 3; ++x)
                EXPECT_EQ(PixelAt(crop, x, y), PixelAt(source, x + 1, y + 1)) << x << "," << y;

        // The conversions keep every colour (32 bits to fewer lose only alpha).
        for (uint32_t target : {8u, 24u, 32u}) {
            // A fresh copy for each target, because converting in place would otherwise make 24
            // bits start from the 8-bit result.
            CISImageEx conv;
            ASSERT_EQ(conv.CopyFrom(source), 0);
            // No palette is given, so the 8-bit conversion finds its own. The fixtures are 5 x 3
            // pixels, at most 15 colours, which fit in 256 entries; that is why an exact match can
            // be asked for.
            const int rc = target == 8    ? conv.ConvertTo8Bit(nullptr, 0)
                           : target == 24 ? conv.ConvertTo24Bit()
                                          : conv.ConvertTo32Bit();
            ASSERT_EQ(rc, 0) << target;
            EXPECT_EQ(conv.GetBitsPerPixel(), target);
            for (uint32_t y = 0; y < kH; ++y)
                for (uint32_t x = 0; x < kW; ++x) {
                    auto want = PixelAt(source, x, y), got = PixelAt(conv, x, y);
                    // Adding 127 before dividing by 255 rounds to the nearest level. A channel of
                    // 10 at alpha 128 gives 1280 + 32385 = 33665, then 33792 / 255 = 132.
                    if (d.bits == 32 && target != 32) {
                        // Flattened onto white.
                        for (int c = 0; c < 3; ++c)
                            want[c] =
                                uint8_t((want[c] * want[3] + 255 * (255 - want[3]) + 127) / 255);
                        // Set only after the loop, which still needs the original alpha for each
                        // channel.
                        want[3] = 255;
                    }
                    EXPECT_EQ(got, want) << target << " bits at " << x << "," << y;
                }
        }

        CISImageEx rgba;
        ASSERT_EQ(rgba.CopyFrom(source), 0);
        ASSERT_EQ(rgba.ConvertToRGBAWithTransparency(), 0);
        EXPECT_EQ(rgba.GetBitsPerPixel(), 32u);

        // Resizing, smaller and larger; the same size is an unchanged copy.
        for (auto [w, h] : {std::pair{2u, 2u}, std::pair{11u, 7u}, std::pair{kW, kH}}) {
            CISImageEx resized;
            ASSERT_EQ(resized.CopyFrom(source), 0);
            ASSERT_EQ(resized.Resize(w, h, 0, false), 0);
            EXPECT_EQ(resized.GetWidth(), w);
            EXPECT_EQ(resized.GetHeight(), h);
            EXPECT_EQ(resized.GetBitsPerPixel(), d.bits);
            if (w == kW) {
                EXPECT_EQ(Pixels(resized), Pixels(source));
            }
        }
        // The resizes above pass false last and leave a 1-bit image at 1 bit. With true it comes
        // back with 8 bits, which leaves room for levels between black and white.
        CISImageEx greyed;
        ASSERT_EQ(greyed.CopyFrom(source), 0);
        ASSERT_EQ(greyed.Resize(10, 6, 6, true), 0);
        EXPECT_EQ(greyed.GetBitsPerPixel(), d.bits == 1 ? 8u : d.bits)
            << "only 1-bit images turn grey";
    }
}

// All four failures hit the same image one after another, so the comparison at the end also shows
// that none of them left a partial change behind.
TEST(ISImageEx, FailedOperationsKeepTheOldPixels) {
    for (const DepthCase& d : kDepths) {
        SCOPED_TRACE(d.file);
        CISImageEx img;
        Load(img, d.file);
        const auto before = Pixels(img);
        EXPECT_NE(img.Crop({10, 10, 20, 20}), 0) << "entirely outside";
        EXPECT_NE(img.Crop({2, 1, 2, 3}), 0) << "empty";
        EXPECT_NE(img.Resize(0, 3, 0, false), 0);
        EXPECT_NE(img.Resize(0xFFFFFFFFu, 0xFFFFFFFFu, 0, false), 0);
        ASSERT_TRUE(img.IsLoaded());
        EXPECT_EQ(img.GetWidth(), kW);
        EXPECT_EQ(img.GetBitsPerPixel(), d.bits);
        EXPECT_EQ(Pixels(img), before);
    }
}

// The source is 5 x 3 pixels, so {3, 1, 100, 100} is cut to {3, 1, 5, 3} and leaves 2 x 2 pixels.
TEST(ISImageEx, CropNormalisesAndClipsTheRectangle) {
    CISImageEx source;
    Load(source, "good-24.bmp");
    const struct {
        ISRect rect;
        ISRect expected; // in source coordinates
        const char* why;
    } rows[] = {
        {{4, 3, 1, 1}, {1, 1, 4, 3}, "left above right and top above bottom are swapped"},
        {{-5, -5, 2, 2}, {0, 0, 2, 2}, "clipped at the top-left corner"},
        {{3, 1, 100, 100}, {3, 1, 5, 3}, "clipped at the bottom-right corner"},
    };
    for (const auto& row : rows) {
        CISImageEx img;
        ASSERT_EQ(img.CopyFrom(source), 0);
        ASSERT_EQ(img.Crop(row.rect), 0) << row.why;
        ASSERT_EQ(img.GetWidth(), uint32_t(row.expected.right - row.expected.left)) << row.why;
        ASSERT_EQ(img.GetHeight(), uint32_t(row.expected.bottom - row.expected.top)) << row.why;
        for (uint32_t y = 0; y < img.GetHeight(); ++y)
            for (uint32_t x = 0; x < img.GetWidth(); ++x)
                EXPECT_EQ(PixelAt(img, x, y),
                          PixelAt(source, x + row.expected.left, y + row.expected.top))
                    << row.why;
    }
}

TEST(ISImageEx, ConversionsIntoAnotherImageLeaveTheSource) {
    CISImageEx source;
    Load(source, "good-1.bmp");
    const auto before = Pixels(source);
    CISImageEx out8, out24, out32;
    ASSERT_EQ(source.ConvertTo8BitInto(out8, nullptr, 0), 0);
    ASSERT_EQ(source.ConvertTo24BitInto(out24), 0);
    ASSERT_EQ(source.ConvertTo32BitInto(out32), 0);
    EXPECT_EQ(source.GetBitsPerPixel(), 1u);
    EXPECT_EQ(Pixels(source), before);
    EXPECT_EQ(out8.GetPaletteCount(), 256u);
    EXPECT_EQ(out24.GetBitsPerPixel(), 24u);
    EXPECT_EQ(out32.m_fileType, IS_TYPE_BMP_1) << "properties travel with the pixels";
}

TEST(ISImageEx, AlphaInConversions) {
    // Transparent areas become white in 24 bits.
    CISImageEx rgba;
    ASSERT_EQ(rgba.Create(2, 1, 32), 0);
    const uint8_t pixels[] = {10, 20, 30, 0, 10, 20, 30, 255};
    std::memcpy(rgba.GetPixels(), pixels, sizeof pixels);
    ASSERT_EQ(rgba.ConvertTo24Bit(), 0);
    EXPECT_EQ(PixelAt(rgba, 0, 0), (std::array<uint8_t, 4>{255, 255, 255, 255}));
    EXPECT_EQ(PixelAt(rgba, 1, 0), (std::array<uint8_t, 4>{10, 20, 30, 255}));

    // A plain palette (fourth bytes 0) gives an opaque image; a palette with alpha keeps it.
    CISImageEx indexed;
    ASSERT_EQ(indexed.Create(2, 1, 8), 0);
    indexed.GetPixels()[0] = 0;
    indexed.GetPixels()[1] = 1;
    indexed.GetPalette()[0] = ISRGBQuad{1, 2, 3, 0};
    indexed.GetPalette()[1] = ISRGBQuad{4, 5, 6, 0};
    CISImageEx opaque;
    ASSERT_EQ(indexed.ConvertTo32BitInto(opaque), 0);
    EXPECT_EQ(PixelAt(opaque, 0, 0)[3], 255);
    EXPECT_EQ(PixelAt(opaque, 1, 0)[3], 255);
    EXPECT_EQ(indexed.GetPalette()[0].rgbReserved, 0) << "the source's palette is not touched";
    // One nonzero fourth byte changes how the whole palette is read. Entry 0 still holds 0, which
    // counted as opaque a moment ago and now means fully transparent.
    indexed.GetPalette()[1].rgbReserved = 128;
    CISImageEx translucent;
    ASSERT_EQ(indexed.ConvertTo32BitInto(translucent), 0);
    EXPECT_EQ(PixelAt(translucent, 0, 0)[3], 0);
    EXPECT_EQ(PixelAt(translucent, 1, 0)[3], 128);
}

TEST(ISImageEx, TransparentIndexBecomesTransparentWhite) {
    CISImageEx img;
    ASSERT_EQ(img.Create(4, 1, 8), 0);
    for (int i = 0; i < 4; ++i) {
        img.GetPixels()[i] = uint8_t(i + 1);
        img.GetPalette()[i + 1] = ISRGBQuad{uint8_t(i), uint8_t(i), uint8_t(i), 0};
    }
    CISImageEx without;
    ASSERT_EQ(without.CopyFrom(img), 0);
    CISImageEx plain;
    ASSERT_EQ(img.ConvertTo32BitInto(plain), 0);
    ASSERT_EQ(without.ConvertToRGBAWithTransparency(), 0);
    EXPECT_EQ(Pixels(without), Pixels(plain)) << "no index: the same as the 32-bit conversion";

    // Index 3 belongs to pixel 2, since pixel x holds x + 1. That pixel must lose its grey level
    // as well and become white with alpha 0.
    img.m_transparentIndex = 3;
    ASSERT_EQ(img.ConvertToRGBAWithTransparency(), 0);
    for (uint32_t x = 0; x < 4; ++x) {
        const auto p = PixelAt(img, x, 0);
        if (x == 2)
            EXPECT_EQ(p, (std::array<uint8_t, 4>{255, 255, 255, 0}));
        else
            EXPECT_EQ(p[3], 255) << x;
    }
}

// The pair x * 4, y * 4 differs for each pixel, giving 4096 colours for a palette of 256, so only
// closeness can be asked for. The largest values, 63 * 4 and 126 * 2, are both 252 and do not
// wrap.
TEST(ISImageEx, QuantisingManyColoursStaysClose) {
    CISImageEx img;
    ASSERT_EQ(img.Create(64, 64, 24), 0);
    for (uint32_t y = 0; y < 64; ++y)
        for (uint32_t x = 0; x < 64; ++x) {
            uint8_t* p = img.GetPixels() + img.GetRowBytes() * y + x * 3;
            p[0] = uint8_t(x * 4);
            p[1] = uint8_t(y * 4);
            p[2] = uint8_t((x + y) * 2);
        }
    CISImageEx q;
    ASSERT_EQ(img.ConvertTo8BitInto(q, nullptr, 0), 0);
    EXPECT_EQ(q.GetBitsPerPixel(), 8u);
    for (uint32_t y = 0; y < 64; y += 7)
        for (uint32_t x = 0; x < 64; x += 7)
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(PixelAt(q, x, y)[c], PixelAt(img, x, y)[c], 24) << x << "," << y;

    // Onto a given palette of black and white: dark goes black, light goes white.
    const ISRGBQuad bw[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    CISImageEx d;
    // A given palette is used as it is, with 2 entries rather than 256. The first pixel is (0, 0,
    // 0) and the last (252, 252, 252); rows have no padding, so the last byte of the buffer is
    // that last pixel.
    ASSERT_EQ(img.ConvertTo8BitInto(d, bw, 2), 0);
    EXPECT_EQ(d.GetPaletteCount(), 2u);
    EXPECT_EQ(d.GetPixels()[0], 0);
    EXPECT_EQ(d.GetPixels()[d.GetImageBufferSize() - 1], 1);
}

TEST(ISImageEx, ShrinkingOneBitImagesKeepsThinLines) {
    // A one-pixel black line on white, and the reverse, both survive halving.
    for (const bool blackOnWhite : {true, false}) {
        CISImageEx img;
        ASSERT_EQ(img.Create(16, 16, 1), 0);
        img.GetPalette()[0] = ISRGBQuad{0, 0, 0, 0};
        img.GetPalette()[1] = ISRGBQuad{255, 255, 255, 0};
        std::fill(img.GetPixels(), img.GetPixels() + img.GetImageBufferSize(),
                  blackOnWhite ? 0xFF : 0x00);
        for (uint32_t y = 0; y < 16; ++y) {
            // The leftmost pixel is the highest bit of the first byte, so column 3 is 0x80 >> 3 =
            // 0x10. Clearing it selects entry 0, black; setting it selects entry 1, white.
            uint8_t& b = img.GetPixels()[img.GetRowBytes() * y];
            b = blackOnWhite ? uint8_t(b & ~0x10) : uint8_t(b | 0x10); // column 3
        }
        ASSERT_EQ(img.Resize(8, 8, 0, false), 0);
        // Halving maps columns 2 and 3 to column 1, half line and half background. The line has to
        // win both times, so a fixed rule such as "black wins" would fail one of the two runs.
        // Column 6 comes from columns 12 and 13, away from the line.
        const uint8_t line = PixelAt(img, 1, 4)[0], rest = PixelAt(img, 6, 4)[0];
        EXPECT_EQ(line, blackOnWhite ? 0 : 255);
        EXPECT_EQ(rest, blackOnWhite ? 255 : 0);
    }
}

TEST(ISImageEx, ResizeOfColourAveragesAndCarriesProperties) {
    CISImageEx img;
    ASSERT_EQ(img.Create(2, 1, 24), 0);
    const uint8_t pixels[] = {0, 0, 0, 200, 100, 50};
    std::memcpy(img.GetPixels(), pixels, sizeof pixels);
    img.m_readResolutionX = 72.7;
    img.m_fileType = IS_TYPE_PNG;
    ASSERT_EQ(img.Resize(1, 1, 0, false), 0);
    EXPECT_EQ(PixelAt(img, 0, 0), (std::array<uint8_t, 4>{100, 50, 25, 255}));
    EXPECT_EQ(img.m_readResolutionX, 72) << "truncated to whole numbers";
    EXPECT_EQ(img.m_fileType, IS_TYPE_PNG);

    // Transparent pixels lend no colour to their neighbours.
    CISImageEx rgba;
    ASSERT_EQ(rgba.Create(2, 1, 32), 0);
    const uint8_t withAlpha[] = {255, 0, 0, 0, 0, 0, 255, 255};
    std::memcpy(rgba.GetPixels(), withAlpha, sizeof withAlpha);
    // Colour is weighted by alpha: red with alpha 0 counts for nothing, so the result is pure
    // blue. Alpha itself is a plain average, (0 + 255) / 2 = 127.5, rounded to 128.
    ASSERT_EQ(rgba.Resize(1, 1, 14, false), 0);
    const auto p = PixelAt(rgba, 0, 0);
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[2], 255);
    EXPECT_EQ(p[3], 128);
}

} // namespace
