/*
 * Checks type detection, loading and saving of image files from end to end. Fixtures with a known
 * 5 x 3 pattern are detected, loaded and compared pixel by pixel; the writable ones are then
 * saved, and the copy must load as the same picture. Other tests make their own input with
 * SaveFile, GraphicsMagick, libtiff or bytes in memory, and files go into a CTempFolder. Loads
 * pass IS_TYPE_NONE when the type is to be found from the content or the name, and a concrete type
 * when one reader or depth is wanted; the last argument is the page index.
 */
#include "common/ISImageEx.h"
#include "common/ImageFileType.h"
#include "common/tests/ImagePatterns.h"
#include "testsupport/FileContents.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>
#include <magick/api.h>
#include <tiffio.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

using namespace imagetest;
namespace fs = std::filesystem;

namespace {

enum class Pattern { Rgb, Rgba, Indexed, Bits, GreyRamp, Wbmp, GifIndexed };

// type is what detection reports, and bits is the depth after loading, not the depth in the file:
// good-4.bmp and good.wbmp both load with 8 bits.
struct FixtureCase {
    const char* file;
    int type;
    uint32_t bits;
    Pattern pattern;
};

// The colour the pattern gives a pixel (alpha 255 unless the pattern has alpha).
std::array<uint8_t, 4> Expected(Pattern p, uint32_t x, uint32_t y) {
    switch (p) {
    case Pattern::Rgb: {
        auto c = Rgb(x, y);
        return {c[0], c[1], c[2], 255};
    }
    case Pattern::Rgba: {
        auto c = Rgb(x, y);
        return {c[0], c[1], c[2], Alpha(x, y)};
    }
    case Pattern::Indexed: {
        auto c = PaletteColour(Index(x, y));
        return {c[0], c[1], c[2], 255};
    }
    case Pattern::GifIndexed: {
        // Column 0 holds the transparent index, yet alpha 255 is expected: loading records the
        // index in m_transparentIndex, and PixelAt shows the palette colour as it stands.
        if (x == 0)
            return {40, 50, 60, 255}; // palette entry 5
        auto c = PaletteColour(Index(x, y));
        return {c[0], c[1], c[2], 255};
    }
    case Pattern::Bits:
    case Pattern::Wbmp: {
        const uint8_t v = Bit(x, y) ? 255 : 0;
        return {v, v, v, 255};
    }
    case Pattern::GreyRamp: {
        const uint8_t v = uint8_t(x * 60);
        return {v, v, v, 255};
    }
    }
    return {};
}

// A Photo CD file with a red left half and a blue right half, written by GraphicsMagick at
// the format's 768 x 512 base size (a smaller picture would be framed in grey).
bool WritePhotoCD(const std::string& path) {
    InitializeMagick(nullptr);
    constexpr int kWidth = 768, kHeight = 512;
    std::vector<uint8_t> rgb;
    rgb.reserve(size_t(kWidth) * kHeight * 3);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            rgb.insert(rgb.end(), {uint8_t(x < kWidth / 2 ? 200 : 40), 40, uint8_t(x < kWidth / 2 ? 40 : 200)});
    // The exception record must be set up before a call can report into it. It is destroyed at the
    // end whether or not the picture was written.
    ExceptionInfo exception;
    GetExceptionInfo(&exception);
    Image* image = ConstituteImage(kWidth, kHeight, "RGB", CharPixel, rgb.data(), &exception);
    ImageInfo* info = CloneImageInfo(nullptr);
    bool written = false;
    // ConstituteImage returns null on failure. Nothing is written then, the result stays false,
    // and the records below are still released.
    if (image) {
        // The PCD: prefix picks the Photo CD coder, so the extension in the path plays no part.
        std::snprintf(image->filename, sizeof image->filename, "PCD:%s", path.c_str());
        written = WriteImage(info, image) == MagickPass;
        DestroyImage(image);
    }
    DestroyImageInfo(info);
    DestroyExceptionInfo(&exception);
    return written;
}

// The size is checked first, so PixelAt is not asked for a position outside the picture. The first
// difference ends this helper, while the calling test goes on.
void ExpectPattern(const CISImageEx& img, Pattern p, const std::string& what) {
    ASSERT_TRUE(img.IsLoaded()) << what;
    ASSERT_EQ(img.GetWidth(), kW) << what;
    ASSERT_EQ(img.GetHeight(), kH) << what;
    for (uint32_t y = 0; y < kH; ++y)
        for (uint32_t x = 0; x < kW; ++x)
            ASSERT_EQ(PixelAt(img, x, y), Expected(p, x, y)) << what << " at " << x << "," << y;
}

// Each type here must be one that SaveFile can write, because the test below saves every fixture
// back as its own type. Formats that can only be read belong in kReadOnlyFixtures.
const FixtureCase kFixtures[] = {
    {"good-rgb.png", IS_TYPE_PNG, 24, Pattern::Rgb},
    {"good-rgba.png", IS_TYPE_PNG_ALPHA, 32, Pattern::Rgba},
    {"good-palette.png", IS_TYPE_PNG_8, 8, Pattern::Indexed},
    {"good-1bit.png", IS_TYPE_PNG_1, 1, Pattern::Bits},
    {"good-grey.png", IS_TYPE_PNG_8, 8, Pattern::GreyRamp},
    {"good-24.bmp", IS_TYPE_BMP, 24, Pattern::Rgb},
    {"good-8.bmp", IS_TYPE_BMP_8, 8, Pattern::Indexed},
    {"good-rle8.bmp", IS_TYPE_BMP_8, 8, Pattern::Indexed},
    {"good-4.bmp", IS_TYPE_BMP_8, 8, Pattern::Indexed},
    {"good-1.bmp", IS_TYPE_BMP_1, 1, Pattern::Bits},
    {"good-transparent.gif", IS_TYPE_GIF, 8, Pattern::GifIndexed},
    {"good-rle24.tga", IS_TYPE_TGA, 24, Pattern::Rgb},
    {"good-8.tga", IS_TYPE_TGA_8, 8, Pattern::Indexed},
    {"good-8.pcx", IS_TYPE_PCX_8, 8, Pattern::Indexed},
    {"good-24.pcx", IS_TYPE_PCX, 24, Pattern::Rgb},
    {"good.wbmp", IS_TYPE_WBMP, 8, Pattern::Wbmp},
    {"good-rgb.tif", IS_TYPE_TIFF, 24, Pattern::Rgb},
    {"good-rgba.tif", IS_TYPE_TIFF_ALPHA, 32, Pattern::Rgba},
    {"good-palette.tif", IS_TYPE_TIFF_8, 8, Pattern::Indexed},
    {"good-1bit.tif", IS_TYPE_TIFF_1, 1, Pattern::Bits},
};

TEST(ImageFile, FixturesAreDetectedLoadedAndSavedBackUnchanged) {
    CTempFolder temp;
    for (const FixtureCase& c : kFixtures) {
        const std::string path = Fixture(c.file);
        uint32_t w = 0, h = 0;
        EXPECT_EQ(GetImageFileType(path, &w, &h), c.type) << c.file;
        EXPECT_EQ(w, kW) << c.file;
        EXPECT_EQ(h, kH) << c.file;

        CISImageEx img;
        ASSERT_EQ(img.LoadFile(path, true, IS_TYPE_NONE, 0), 0) << c.file;
        EXPECT_EQ(img.m_fileType, c.type) << c.file;
        EXPECT_EQ(img.GetBitsPerPixel(), c.bits) << c.file;
        EXPECT_EQ(img.m_fileName, path);
        ExpectPattern(img, c.pattern, c.file);

        // Written back as the same type, the file reads back with the same pixels.
        const std::string copy = temp / (std::string("copy-") + c.file);
        // The type is passed because the extension is not precise enough: .png stands for
        // IS_TYPE_PNG, while good-palette.png has to be written as IS_TYPE_PNG_8.
        ASSERT_EQ(img.SaveFile(copy, c.type), 0) << c.file;
        CISImageEx again;
        ASSERT_EQ(again.LoadFile(copy, true, IS_TYPE_NONE, 0), 0) << c.file;
        EXPECT_EQ(again.m_fileType, c.type) << c.file;
        EXPECT_EQ(again.GetBitsPerPixel(), c.bits) << c.file;
        ExpectPattern(again, c.pattern, std::string("copy of ") + c.file);
    }
}

TEST(ImageFile, PalettesOfIndexedReads) {
    // White comes first in this palette, so code that takes entry 0 for black would show the
    // picture inverted.
    CISImageEx tif1;
    ASSERT_EQ(tif1.LoadFile(Fixture("good-1bit.tif"), true, IS_TYPE_NONE, 0), 0);
    EXPECT_EQ(tif1.GetPaletteCount(), 2u);
    EXPECT_EQ(tif1.GetPalette()[0].rgbRed, 255) << "entry 0 is white";
    EXPECT_EQ(tif1.GetPalette()[1].rgbRed, 0) << "entry 1 is black";

    // The same object is loaded twice on purpose. FreePixels keeps m_transparentIndex, so a new
    // load has to clear it separately, or the GIF's index 5 would still apply to the BMP.
    CISImageEx gif;
    ASSERT_EQ(gif.LoadFile(Fixture("good-transparent.gif"), true, IS_TYPE_NONE, 0), 0);
    EXPECT_EQ(gif.m_transparentIndex, 5);
    EXPECT_EQ(gif.GetPaletteCount(), 8u);
    EXPECT_EQ(gif.GetPalette()[5].rgbReserved, 0);
    // A later read of a file without transparency drops the index.
    ASSERT_EQ(gif.LoadFile(Fixture("good-8.bmp"), true, IS_TYPE_NONE, 0), 0);
    EXPECT_FALSE(gif.HasTransparentIndex());

    CISImageEx tif8;
    ASSERT_EQ(tif8.LoadFile(Fixture("good-palette.tif"), true, IS_TYPE_NONE, 0), 0);
    EXPECT_EQ(tif8.GetPaletteCount(), 256u);
}

TEST(ImageFile, TypeComesFromContentBeforeExtension) {
    CTempFolder temp;
    fs::copy_file(Fixture("good-rgb.png"), temp / "photo.JPG");
    EXPECT_EQ(GetImageFileType(temp / "photo.JPG"), IS_TYPE_PNG);
    CISImageEx img;
    EXPECT_EQ(img.LoadFile(temp / "photo.JPG", true, IS_TYPE_NONE, 0), 0);
    EXPECT_EQ(img.m_fileType, IS_TYPE_PNG);

    // Unknown content goes by the extension: unlisted gives 5, a listed one is tried.
    fs::copy_file(Fixture("bad-unknown.dat"), temp / "x.xyz");
    fs::copy_file(Fixture("bad-unknown.dat"), temp / "x.png");
    EXPECT_EQ(GetImageFileType(temp / "x.xyz"), IS_TYPE_NONE);
    // The object still holds the PNG loaded above, so this also shows that a failed load empties
    // it. The name is recorded even though nothing was read.
    EXPECT_EQ(img.LoadFile(temp / "x.xyz", true, IS_TYPE_NONE, 0), 5);
    EXPECT_FALSE(img.IsLoaded());
    EXPECT_EQ(img.m_fileName, temp / "x.xyz");
    // Here the name yields a type, so the failure moves from detection to the PNG reader and the
    // code changes from 5 to IS_ERR_BAD_DATA.
    EXPECT_EQ(GetImageFileType(temp / "x.png"), IS_TYPE_PNG);
    EXPECT_EQ(img.LoadFile(temp / "x.png", true, IS_TYPE_NONE, 0), imagekit::IS_ERR_BAD_DATA);
    EXPECT_FALSE(img.IsLoaded());
}

// Only the name is looked at, so the files need not exist, and letter case does not matter. In
// dir.png/file the text after the last dot is png/file, which is not a listed extension.
TEST(ImageFile, ExtensionTable) {
    const struct {
        const char* name;
        int type;
    } rows[] = {
        {"a.BMP", IS_TYPE_BMP},
        {"a.wbmp", IS_TYPE_WBMP},
        {"a.wbm", IS_TYPE_WBMP},
        {"a.tga", IS_TYPE_TGA},
        {"a.jpeg", IS_TYPE_JPG},
        {"a.Jpg", IS_TYPE_JPG},
        {"a.tif", IS_TYPE_TIFF},
        {"a.TIFF", IS_TYPE_TIFF},
        {"a.pcx", IS_TYPE_PCX},
        {"a.gif", IS_TYPE_GIF},
        {"a.png", IS_TYPE_PNG},
        {"a.wmf", IS_TYPE_WMF},
        {"a.emf", IS_TYPE_EMF},
        {"a.psd", IS_TYPE_PSD},
        {"a.xyz", IS_TYPE_NONE},
        {"noext", IS_TYPE_NONE},
        {"dir.png/file", IS_TYPE_NONE}, // the extension is taken from
                                        // the last "." of the whole
                                        // name
        {"a.png.bak", IS_TYPE_NONE},
    };
    for (const auto& row : rows)
        EXPECT_EQ(GetImageTypeFromExtension(row.name), row.type) << row.name;
}

// Formats that are read but never written: loaded, they show the pattern at the depth their
// type is read at.
const FixtureCase kReadOnlyFixtures[] = {
    {"good-rgb.psd", IS_TYPE_PSD, 24, Pattern::Rgb},
    {"good-cmyk.psd", IS_TYPE_PSD, 24, Pattern::Rgb},
    {"good-indexed.psd", IS_TYPE_PSD_8, 8, Pattern::Indexed},
    {"good-grey16.psd", IS_TYPE_PSD_8, 8, Pattern::GreyRamp},
    {"good-bitmap.psd", IS_TYPE_PSD_8, 8, Pattern::Bits},
};

TEST(ImageFile, PhotoshopFilesReadTheirMergedImage) {
    for (const FixtureCase& c : kReadOnlyFixtures) {
        const std::string path = Fixture(c.file);
        uint32_t w = 0, h = 0;
        EXPECT_EQ(GetImageFileType(path, &w, &h), c.type) << c.file;
        EXPECT_EQ(w, kW) << c.file;
        CISImageEx img;
        ASSERT_EQ(img.LoadFile(path, true, IS_TYPE_NONE, 0), 0) << c.file;
        EXPECT_EQ(img.m_fileType, c.type) << c.file;
        EXPECT_EQ(img.GetBitsPerPixel(), c.bits) << c.file;
        ExpectPattern(img, c.pattern, c.file);
        // Asked for the other depth, the same file gives the same colours.
        const int other = c.type == IS_TYPE_PSD ? IS_TYPE_PSD_8 : IS_TYPE_PSD;
        // A type passed to LoadFile takes the place of the detected one and here selects the depth
        // of the result. Even the 24-bit pictures come through 8 bits exactly, since 15 pixels
        // cannot have more than 256 colours.
        ASSERT_EQ(img.LoadFile(path, true, other, 0), 0) << c.file;
        EXPECT_EQ(img.GetBitsPerPixel(), other == IS_TYPE_PSD ? 24u : 8u) << c.file;
        ExpectPattern(img, c.pattern, std::string(c.file) + " read as the other type");
    }
    CISImageEx indexed;
    ASSERT_EQ(indexed.LoadFile(Fixture("good-indexed.psd"), true, IS_TYPE_NONE, 0), 0);
    EXPECT_EQ(indexed.GetPaletteCount(), 256u);

    // Recognised but not decoded: a colour mode with no plain RGB meaning.
    CISImageEx lab;
    // Detection succeeds although decoding does not, so the caller gets IS_ERR_UNSUPPORTED, a file
    // of a kind that is not handled, and not IS_ERR_BAD_DATA, a broken one.
    EXPECT_EQ(GetImageFileType(Fixture("unsupported-lab.psd")), IS_TYPE_PSD);
    EXPECT_EQ(lab.LoadFile(Fixture("unsupported-lab.psd"), true, IS_TYPE_NONE, 0),
              imagekit::IS_ERR_UNSUPPORTED);
    EXPECT_FALSE(lab.IsLoaded());
}

TEST(ImageFile, MetafileIsRenderedTo24Bits) {
    const std::string path = Fixture("good-rect.wmf");
    EXPECT_EQ(GetImageFileType(path), IS_TYPE_WMF);
    CISImageEx img;
    // Set before the load because other formats replace it: a PNG, for one, puts its own
    // resolution here when it is read.
    img.m_writeResolutionX = 96;
    ASSERT_EQ(img.LoadFile(path, true, IS_TYPE_NONE, 0), 0);
    EXPECT_EQ(img.m_fileType, IS_TYPE_WMF);
    EXPECT_EQ(img.GetBitsPerPixel(), 24u);
    // One inch of metafile at 72 dots per inch: blue, with the red square over its middle half.
    ASSERT_EQ(img.GetWidth(), 72u);
    ASSERT_EQ(img.GetHeight(), 72u);
    const std::array<uint8_t, 4> blue{0, 0, 255, 255}, red{255, 0, 0, 255};
    // The middle half of 72 runs from 18 to 54. (36, 36) lies inside it, (2, 2) outside in both
    // directions and (36, 69) outside only vertically, so a square stretched down to the bottom
    // edge would be caught.
    EXPECT_EQ(PixelAt(img, 2, 2), blue);
    EXPECT_EQ(PixelAt(img, 36, 36), red);
    EXPECT_EQ(PixelAt(img, 36, 69), blue);
    EXPECT_EQ(img.m_writeResolutionX, 96) << "a metafile leaves the resolution alone";

    // Loaded from memory (no name to go by), the content still says metafile.
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    CISImageEx fromMemory;
    ASSERT_EQ(fromMemory.LoadFromMemory(bytes.data(), bytes.size(), true, IS_TYPE_NONE, 0), 0);
    EXPECT_EQ(fromMemory.m_fileType, IS_TYPE_WMF);
    EXPECT_EQ(fromMemory.GetWidth(), 72u);
}

TEST(ImageFile, PhotoCDWrittenByGraphicsMagickReads) {
    // The Photo CD file is made here through GraphicsMagick's own writer. The format's lossy
    // colour coding shifts the levels, so each half is checked for its leading channel.
    CTempFolder temp;
    const std::string path = temp / "halves.pcd";
    ASSERT_TRUE(WritePhotoCD(path));
    uint32_t w = 0, h = 0;
    EXPECT_EQ(GetImageFileType(path, &w, &h), IS_TYPE_PCD);
    EXPECT_EQ(w, 768u);
    EXPECT_EQ(h, 512u);
    CISImageEx img;
    ASSERT_EQ(img.LoadFile(path, true, IS_TYPE_NONE, 0), 0);
    EXPECT_EQ(img.m_fileType, IS_TYPE_PCD);
    EXPECT_EQ(img.GetBitsPerPixel(), 24u);
    ASSERT_EQ(img.GetWidth(), 768u);
    ASSERT_EQ(img.GetHeight(), 512u);
    // The samples sit in the middle of each half, 192 columns from the border between them, so
    // colour smeared across that border does not reach them. The levels written are 200 and 40,
    // and the limits of 150 and 100 leave at least 50 for the coding loss.
    const auto left = PixelAt(img, 192, 256), right = PixelAt(img, 576, 256);
    EXPECT_GT(left[0], 150);
    EXPECT_LT(left[2], 100);
    EXPECT_GT(right[2], 150);
    EXPECT_LT(right[0], 100);
}

TEST(ImageFile, LibraryReadersTakeOnlyTheirOwnFormat) {
    // Content of another format handed to the Photo CD or metafile reader is refused, never
    // decoded by whatever coder the library would pick for it.
    const std::vector<uint8_t> png = ReadFileBytes(Fixture("good-rgb.png"));
    // Passing a type skips detection, which would have found a PNG and read it without complaint.
    // The reader itself therefore has to check what it is given.
    for (int type : {IS_TYPE_PCD, IS_TYPE_WMF}) {
        CISImageEx img;
        EXPECT_EQ(img.LoadFromMemory(png.data(), png.size(), true, type, 0),
                  imagekit::IS_ERR_BAD_DATA)
            << type;
        EXPECT_FALSE(img.IsLoaded()) << type;
    }
}

TEST(ImageFile, UnwrittenAndUnreadFormatsSayUnsupported) {
    // No Debian library reads enhanced metafiles.
    CTempFolder temp;
    std::vector<uint8_t> emf(88, 0);
    emf[0] = 1;
    std::memcpy(&emf[40], " EMF", 4);
    CISImageEx img;
    EXPECT_EQ(DetectImageType(imagekit::Source{emf.data(), emf.size()}, nullptr), IS_TYPE_EMF);
    EXPECT_EQ(img.LoadFromMemory(emf.data(), emf.size(), true, IS_TYPE_NONE, 0),
              imagekit::IS_ERR_UNSUPPORTED);
    EXPECT_FALSE(img.IsLoaded());

    // The image needs pixels here, because saving an empty one fails with 5 for that reason alone.
    ASSERT_EQ(img.Create(4, 4, 24), 0);
    for (int type : {IS_TYPE_PSD, IS_TYPE_PSD_8, IS_TYPE_WMF, IS_TYPE_EMF, IS_TYPE_PCD}) {
        const std::string path = temp / ("out" + std::to_string(type));
        EXPECT_EQ(img.SaveFile(path, type), imagekit::IS_ERR_UNSUPPORTED) << type;
        EXPECT_FALSE(fs::exists(path)) << type;
    }
}

TEST(ImageFile, LoadFailuresLeaveTheImageEmpty) {
    CTempFolder temp;
    CISImageEx img;
    // Pixels are created first, so that the empty image checked below is the work of the failed
    // load.
    ASSERT_EQ(img.Create(2, 2, 24), 0);
    EXPECT_EQ(img.LoadFile("", true, IS_TYPE_NONE, 0), 2);
    EXPECT_FALSE(img.IsLoaded());
    EXPECT_EQ(img.LoadFile(temp / "missing.png", true, IS_TYPE_NONE, 0),
              imagekit::IS_ERR_FILE_OPEN);
    EXPECT_EQ(img.m_fileName, temp / "missing.png");
    // A TIFF page that does not exist.
    EXPECT_NE(img.LoadFile(Fixture("good-rgb.tif"), true, IS_TYPE_NONE, 3), 0);
    EXPECT_FALSE(img.IsLoaded());

    // Every fixture cut short fails cleanly or reads (a reader may stop early), never crashes.
    for (const FixtureCase& c : kFixtures) {
        const std::vector<uint8_t> bytes = ReadFileBytes(Fixture(c.file));
        // The lengths run 0, 3, 6 and so on below the full size, so empty input is covered too.
        for (size_t n = 0; n < bytes.size(); n += 3) {
            CISImageEx cut;
            // The type is passed because a cut inside the signature could no longer be recognised,
            // and unknown content in memory goes to the JPEG reader instead of the one under test.
            const int rc = cut.LoadFromMemory(bytes.data(), n, true, c.type, 0);
            EXPECT_EQ(rc == 0, cut.IsLoaded()) << c.file << " cut at " << n;
        }
    }
}

// With false as the second argument alpha is simply left off: the colours match the pattern
// unchanged, unlike ConvertTo24Bit, which blends them onto white. The type becomes IS_TYPE_PNG
// instead of IS_TYPE_PNG_ALPHA, in line with the 24 bits now held.
TEST(ImageFile, PngAlphaIsDroppedUnlessKept) {
    CISImageEx img;
    ASSERT_EQ(img.LoadFile(Fixture("good-rgba.png"), false, IS_TYPE_NONE, 0), 0);
    EXPECT_EQ(img.GetBitsPerPixel(), 24u);
    EXPECT_EQ(img.m_fileType, IS_TYPE_PNG);
    ExpectPattern(img, Pattern::Rgb, "alpha dropped");
}

TEST(ImageFile, LoadFromMemory) {
    const std::vector<uint8_t> bytes = ReadFileBytes(Fixture("good-palette.png"));
    CISImageEx img;
    ASSERT_EQ(img.LoadFromMemory(bytes.data(), bytes.size(), true, IS_TYPE_NONE, 0), 0);
    EXPECT_EQ(img.m_fileName, "memory");
    EXPECT_EQ(img.m_fileType, IS_TYPE_PNG_8);
    ExpectPattern(img, Pattern::Indexed, "from memory");

    // Content of no known format is taken for JPEG, which then fails to read.
    const std::string text = "plain words";
    // Files behave differently: there, unknown content with an unlisted extension gives
    // IS_TYPE_NONE and code 5. Bytes in memory have no name to fall back on, so the caller sees
    // IS_ERR_BAD_DATA from the JPEG reader.
    EXPECT_EQ(
        DetectImageType(
            imagekit::Source{reinterpret_cast<const uint8_t*>(text.data()), text.size()}, nullptr),
        IS_TYPE_JPG);
    EXPECT_EQ(img.LoadFromMemory(reinterpret_cast<const uint8_t*>(text.data()), text.size(), true,
                                 IS_TYPE_NONE, 0),
              imagekit::IS_ERR_BAD_DATA);
    EXPECT_FALSE(img.IsLoaded());
}

// Red grows with x and green with y in steps of 16, which fits a byte up to 16 x 16, where the
// last value is 15 * 16 = 240. Gradual changes like these also survive lossy JPEG better than
// sharp edges.
void MakeRgb(CISImageEx& img, uint32_t w, uint32_t h) {
    ASSERT_EQ(img.Create(w, h, 24), 0);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            uint8_t* p = img.GetPixels() + img.GetRowBytes() * y + x * 3;
            p[0] = uint8_t(x * 16);
            p[1] = uint8_t(y * 16);
            p[2] = 128;
        }
}

TEST(ImageFile, JpegGreyAndColour) {
    CTempFolder temp;
    CISImageEx img;
    MakeRgb(img, 16, 16);
    ASSERT_EQ(img.SaveFile(temp / "grey.jpg", IS_TYPE_JPG_GREY), 0);
    // Without a type the .jpg extension decides, which gives the colour JPEG type.
    ASSERT_EQ(img.SaveFile(temp / "colour.jpg", IS_TYPE_NONE), 0);

    CISImageEx grey;
    ASSERT_EQ(grey.LoadFile(temp / "grey.jpg", true, IS_TYPE_NONE, 0), 0);
    EXPECT_EQ(grey.m_fileType, IS_TYPE_JPG_GREY);
    EXPECT_EQ(grey.GetBitsPerPixel(), 8u);
    ASSERT_EQ(grey.GetPaletteCount(), 256u);
    // Steps of 51 visit 0, 51, 102, 153, 204 and 255. The fourth byte follows the grey level as
    // well.
    for (int i = 0; i < 256; i += 51) {
        const ISRGBQuad& e = grey.GetPalette()[i];
        EXPECT_TRUE(e.rgbRed == i && e.rgbGreen == i && e.rgbBlue == i && e.rgbReserved == i) << i;
    }

    CISImageEx colour;
    ASSERT_EQ(colour.LoadFile(temp / "colour.jpg", true, IS_TYPE_NONE, 0), 0);
    EXPECT_EQ(colour.m_fileType, IS_TYPE_JPG);
    EXPECT_EQ(colour.GetBitsPerPixel(), 24u);
    // Lossy, but close to what was written.
    for (uint32_t y = 0; y < 16; y += 5)
        for (uint32_t x = 0; x < 16; x += 5) {
            const auto got = PixelAt(colour, x, y), want = PixelAt(img, x, y);
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(got[c], want[c], 24) << x << "," << y;
        }
}

// JPEG has no palettes, so the 8-bit picture has to be converted to 24 bits for the file. The
// image in memory must not change with it, as the caller may go on using it.
TEST(ImageFile, SavingLeavesTheImageAlone) {
    CTempFolder temp;
    CISImageEx img;
    ASSERT_EQ(img.LoadFile(Fixture("good-8.bmp"), true, IS_TYPE_NONE, 0), 0);
    ASSERT_EQ(img.SaveFile(temp / "out.jpg", IS_TYPE_JPG), 0);
    EXPECT_EQ(img.GetBitsPerPixel(), 8u);
    CISImageEx jpeg;
    ASSERT_EQ(jpeg.LoadFile(temp / "out.jpg", true, IS_TYPE_NONE, 0), 0);
    EXPECT_EQ(jpeg.m_fileType, IS_TYPE_JPG);
    EXPECT_EQ(jpeg.GetBitsPerPixel(), 24u);

    // A 32-bit image written as BMP is flattened onto white in the file only.
    CISImageEx rgba;
    ASSERT_EQ(rgba.LoadFile(Fixture("good-rgba.png"), true, IS_TYPE_NONE, 0), 0);
    ASSERT_EQ(rgba.SaveFile(temp / "flat.bmp", IS_TYPE_BMP), 0);
    EXPECT_EQ(rgba.GetBitsPerPixel(), 32u);
    CISImageEx flat;
    ASSERT_EQ(flat.LoadFile(temp / "flat.bmp", true, IS_TYPE_NONE, 0), 0);
    EXPECT_EQ(PixelAt(flat, 0, 0), (std::array<uint8_t, 4>{255, 255, 255, 255}))
        << "alpha 0 becomes white";
}

// The codes tell the causes apart: 5 for an empty image or a name that yields no type, 2 for an
// empty name even when the type is given, and IS_ERR_FILE_OPEN when the folder does not exist.
TEST(ImageFile, SaveRefusals) {
    CTempFolder temp;
    CISImageEx empty;
    EXPECT_EQ(empty.SaveFile(temp / "a.png", IS_TYPE_NONE), 5);
    CISImageEx img;
    MakeRgb(img, 3, 3);
    EXPECT_EQ(img.SaveFile(temp / "a.xyz", IS_TYPE_NONE), 5);
    EXPECT_EQ(img.SaveFile("", IS_TYPE_PNG), 2);
    EXPECT_EQ(img.SaveFile(temp / "no/such/folder/a.png", IS_TYPE_NONE),
              imagekit::IS_ERR_FILE_OPEN);
    EXPECT_TRUE(fs::is_empty(temp.Path())) << "nothing is left behind";

    // A failed write keeps the old file whole.
    { std::ofstream(temp / "keep.tif") << "old"; }
    // The stream above is closed at the end of its own statement, so the old contents are on disk
    // before SaveFile runs.
    img.m_tiffCompression = 12345; // no such compression
    EXPECT_NE(img.SaveFile(temp / "keep.tif", IS_TYPE_TIFF), 0);
    EXPECT_EQ(ReadFileText(temp / "keep.tif"), "old");
    // One entry means keep.tif alone: whatever the failed save may have written beside it must be
    // gone too.
    EXPECT_EQ(std::distance(fs::directory_iterator(temp.Path()), fs::directory_iterator()), 1);
}

// Reads the header straight from the file, to see the values as stored rather than what LoadFile
// makes of them. EXPECT is used because ASSERT cannot be used in a function that returns a value;
// after a failure the caller still gets a header, and its own checks then fail.
imagekit::Header JpegHeader(const std::string& path) {
    std::vector<uint8_t> bytes;
    EXPECT_EQ(ReadWholeFile(path, bytes), 0);
    imagekit::Header h;
    EXPECT_EQ(imagekit::ReadHeaderJPEG(imagekit::Source{bytes.data(), bytes.size()}, h), 0);
    return h;
}

TEST(ImageFile, ResolutionTravelsFromFileToFile) {
    CTempFolder temp;
    // 72 dots per inch in, 72 dots per inch out.
    CISImageEx img;
    MakeRgb(img, 8, 8);
    img.m_writeResolutionX = img.m_writeResolutionY = 72;
    img.m_writeResolutionUnit = IS_RES_INCH;
    ASSERT_EQ(img.SaveFile(temp / "72.jpg", IS_TYPE_JPG), 0);
    CISImageEx jpeg;
    ASSERT_EQ(jpeg.LoadFile(temp / "72.jpg", true, IS_TYPE_NONE, 0), 0);
    EXPECT_EQ(jpeg.m_readResolutionX, 72);
    EXPECT_EQ(jpeg.m_resolutionUnit, IS_RES_INCH);
    // No write resolution is set on this image. Loading carried the resolution and unit over to
    // the write side, and that is what brings 72 into the second file.
    ASSERT_EQ(jpeg.SaveFile(temp / "72-again.jpg", IS_TYPE_JPG), 0);
    const imagekit::Header again = JpegHeader(temp / "72-again.jpg");
    EXPECT_EQ(again.resolution.x, 72);
    EXPECT_EQ(again.resolution.y, 72);
    EXPECT_EQ(again.resolution.unit, 1);

    // A GIF has no resolution: 300 x 300 without unit; as JPEG 300 x 300 unit 0, as BMP none.
    CISImageEx gif;
    ASSERT_EQ(gif.LoadFile(Fixture("good-transparent.gif"), true, IS_TYPE_NONE, 0), 0);
    EXPECT_EQ(gif.m_readResolutionX, 300);
    EXPECT_EQ(gif.m_readResolutionY, 300);
    EXPECT_EQ(gif.m_resolutionUnit, IS_RES_NONE);
    ASSERT_EQ(gif.SaveFile(temp / "gif.jpg", IS_TYPE_JPG), 0);
    const imagekit::Header fromGif = JpegHeader(temp / "gif.jpg");
    EXPECT_EQ(fromGif.resolution.x, 300);
    EXPECT_EQ(fromGif.resolution.unit, 0);
    ASSERT_EQ(gif.SaveFile(temp / "gif.bmp", IS_TYPE_BMP), 0);
    CISImageEx bmp;
    ASSERT_EQ(bmp.LoadFile(temp / "gif.bmp", true, IS_TYPE_NONE, 0), 0);
    // BMP stores pixels per metre, which cannot be worked out from 300 without a unit, so the file
    // carries no resolution.
    EXPECT_EQ(bmp.m_readResolutionX, 0);
    EXPECT_EQ(bmp.m_resolutionUnit, IS_RES_NONE);

    // Per-metre files read per centimetre: the PNG's 2835 per metre is 28.35 per cm.
    CISImageEx png;
    ASSERT_EQ(png.LoadFile(Fixture("good-rgb.png"), true, IS_TYPE_NONE, 0), 0);
    EXPECT_DOUBLE_EQ(png.m_readResolutionX, 28.35);
    EXPECT_EQ(png.m_resolutionUnit, IS_RES_CM);
    EXPECT_EQ(png.m_writeResolutionX, 28) << "write resolution is the read one truncated";
    // The write resolution is what goes into the file, so the copy holds 28 and no longer 28.35. A
    // further trip would lose nothing more, as 28 is already whole.
    ASSERT_EQ(png.SaveFile(temp / "cm.png", IS_TYPE_PNG), 0);
    CISImageEx pngAgain;
    ASSERT_EQ(pngAgain.LoadFile(temp / "cm.png", true, IS_TYPE_NONE, 0), 0);
    EXPECT_DOUBLE_EQ(pngAgain.m_readResolutionX, 28);
    EXPECT_EQ(pngAgain.m_resolutionUnit, IS_RES_CM);

    CISImageEx tif;
    ASSERT_EQ(tif.LoadFile(Fixture("good-rgb.tif"), true, IS_TYPE_NONE, 0), 0);
    EXPECT_EQ(tif.m_readResolutionX, 72);
    EXPECT_EQ(tif.m_resolutionUnit, IS_RES_INCH);
}

TEST(ImageFile, TiffPixelsAreMadeSquare) {
    CTempFolder temp;
    const struct {
        uint32_t width, height, bits;
        double xdpi, ydpi;
        uint32_t loadedHeight;
        const char* why;
    } rows[] = {
        {1728, 1100, 24, 204, 98, 2289, "fax resolution: height / (98 / 204)"},
        {40, 30, 24, 200, 180, 30, "|1 - 0.9| is not above 0.25"},
        {40, 30, 1, 204, 98, 30, "1-bit TIFF files are not corrected"},
        {40, 30, 8, 100, 200, 15, "palette TIFF files are corrected too"},
    };
    // The width stays as it is, and the height is divided by ydpi / xdpi when that ratio is more
    // than 0.25 away from 1. For the first row 98 / 204 is about 0.48, and 1100 * 204 / 98 =
    // 2289.8 is cut to 2289. In the last row the ratio is 2, so 30 becomes 15.
    for (const auto& row : rows) {
        CISImageEx img;
        ASSERT_EQ(img.Create(row.width, row.height, row.bits), 0);
        std::fill(img.GetPixels(), img.GetPixels() + img.GetImageBufferSize(), 0);
        img.m_writeResolutionX = row.xdpi;
        img.m_writeResolutionY = row.ydpi;
        img.m_writeResolutionUnit = IS_RES_INCH;
        img.m_tiffCompression = 8; // deflate keeps the big one small
        const int type = row.bits == 1   ? IS_TYPE_TIFF_1
                         : row.bits == 8 ? IS_TYPE_TIFF_8
                                         : IS_TYPE_TIFF;
        const std::string path = temp / "fax.tif";
        ASSERT_EQ(img.SaveFile(path, type), 0) << row.why;
        CISImageEx loaded;
        ASSERT_EQ(loaded.LoadFile(path, true, IS_TYPE_NONE, 0), 0) << row.why;
        EXPECT_EQ(loaded.m_fileType, type) << row.why;
        EXPECT_EQ(loaded.GetWidth(), row.width) << row.why;
        EXPECT_EQ(loaded.GetHeight(), row.loadedHeight) << row.why;
        EXPECT_EQ(loaded.GetBitsPerPixel(), row.bits) << row.why;
    }
}

TEST(ImageFile, EveryWritableTypeReadsBackAsItsReadType) {
    // A colour image written as each type reads back as the type the file holds.
    const struct {
        int written;
        int read;
        uint32_t bits;
    } rows[] = {
        {IS_TYPE_JPG, IS_TYPE_JPG, 24},      {IS_TYPE_JPG_GREY, IS_TYPE_JPG_GREY, 8},
        {IS_TYPE_BMP, IS_TYPE_BMP, 24},      {IS_TYPE_BMP_8, IS_TYPE_BMP_8, 8},
        {IS_TYPE_BMP_1, IS_TYPE_BMP_1, 1},   {IS_TYPE_PCX, IS_TYPE_PCX, 24},
        {IS_TYPE_PCX_8, IS_TYPE_PCX_8, 8},   {IS_TYPE_PNG, IS_TYPE_PNG, 24},
        {IS_TYPE_PNG_8, IS_TYPE_PNG_8, 8},   {IS_TYPE_PNG_ALPHA, IS_TYPE_PNG_ALPHA, 32},
        {IS_TYPE_PNG_1, IS_TYPE_PNG_1, 1},   {IS_TYPE_TIFF, IS_TYPE_TIFF, 24},
        {IS_TYPE_TIFF_8, IS_TYPE_TIFF_8, 8}, {IS_TYPE_TIFF_ALPHA, IS_TYPE_TIFF_ALPHA, 32},
        {IS_TYPE_TIFF_1, IS_TYPE_TIFF_1, 1}, {IS_TYPE_TGA, IS_TYPE_TGA, 24},
        {IS_TYPE_TGA_8, IS_TYPE_TGA_8, 8},   {IS_TYPE_WBMP, IS_TYPE_WBMP, 8},
        {IS_TYPE_GIF, IS_TYPE_GIF, 8},
    };
    CTempFolder temp;
    CISImageEx img;
    MakeRgb(img, 9, 7);
    for (const auto& row : rows) {
        // The name has no extension, so on reading the type can only come from the content.
        const std::string path = temp / ("t" + std::to_string(row.written));
        ASSERT_EQ(img.SaveFile(path, row.written), 0) << row.written;
        CISImageEx back;
        ASSERT_EQ(back.LoadFile(path, true, IS_TYPE_NONE, 0), 0) << row.written;
        EXPECT_EQ(back.m_fileType, row.read) << row.written;
        EXPECT_EQ(back.GetBitsPerPixel(), row.bits) << row.written;
        EXPECT_EQ(back.GetWidth(), 9u) << row.written;
        EXPECT_EQ(back.GetHeight(), 7u) << row.written;
    }
    // One image served all the saves. Had one of them reduced it in place, the rows after it would
    // have been written from the poorer picture.
    EXPECT_EQ(img.GetBitsPerPixel(), 24u);
}

TEST(ImageFile, TiffPagesAreReadByIndex) {
    // Two pages of one grey level each, written straight through libtiff.
    CTempFolder temp;
    const std::string path = temp / "pages.tif";
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(tif, nullptr);
    for (uint8_t level : {40, 200}) {
        // The tags belong to a single page, so they are set again on each turn of the loop.
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 4);
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 2);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        uint8_t row[12];
        std::fill(std::begin(row), std::end(row), level);
        for (uint32_t y = 0; y < 2; ++y)
            ASSERT_EQ(TIFFWriteScanline(tif, row, y, 0), 1);
        // Ends the current page and starts a new one, so the second level becomes page 1 instead
        // of overwriting page 0.
        ASSERT_TRUE(TIFFWriteDirectory(tif));
    }
    // The file has to be closed before it is read, so that everything libtiff still holds reaches
    // the disk.
    TIFFClose(tif);

    for (int page : {0, 1}) {
        CISImageEx img;
        ASSERT_EQ(img.LoadFile(path, true, IS_TYPE_NONE, page), 0) << page;
        EXPECT_EQ(img.m_pageIndex, page);
        EXPECT_EQ(PixelAt(img, 3, 1)[0], page == 0 ? 40 : 200);
    }
    CISImageEx img;
    // Pages count from 0, so 2 is one past the end. The load must fail and not fall back to a page
    // that exists.
    EXPECT_NE(img.LoadFile(path, true, IS_TYPE_NONE, 2), 0);
    EXPECT_FALSE(img.IsLoaded());
}

} // namespace
