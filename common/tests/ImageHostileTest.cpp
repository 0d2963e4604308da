// Image files whose few header bytes ask for a huge picture: every reader refuses them as too
// large for their file (a PCX, whose runs are counted, as cut short) before it allocates the
// picture, so reading costs memory in proportion to the file.
#include "common/ISImageEx.h"
#include "common/ImageFileType.h"
#include "common/tests/ImagePatterns.h"
#include "platform/ByteOrder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <sys/resource.h>

#include <cstring>
#include <functional>

using namespace imagetest;

namespace {

using Bytes = std::vector<uint8_t>;

void Put16BE(Bytes& b, uint16_t v) {
    b.push_back(uint8_t(v >> 8));
    b.push_back(uint8_t(v));
}
void Put32BE(Bytes& b, uint32_t v) {
    Put16BE(b, uint16_t(v >> 16));
    Put16BE(b, uint16_t(v));
}

// 65500 x 1024 pixels (JPEG's widest): within the ceilings, so only the file's size can
// tell that the header lies.
constexpr uint16_t kWide = 65500, kTall = 1024;

// The 40-byte Photoshop file: CMYK at 16 bits, no sections, raw data that is not there.
Bytes Photoshop() {
    Bytes b = {'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0};
    Put16BE(b, 4);
    Put32BE(b, kTall);
    Put32BE(b, kWide);
    Put16BE(b, 16);
    Put16BE(b, 4);
    for (int section = 0; section < 3; ++section)
        Put32BE(b, 0);
    Put16BE(b, 0);
    return b;
}

void PngChunk(Bytes& b, const char* type, const Bytes& data) {
    Put32BE(b, uint32_t(data.size()));
    const size_t start = b.size();
    b.insert(b.end(), type, type + 4);
    b.insert(b.end(), data.begin(), data.end());
    Put32BE(b, uint32_t(crc32(0, b.data() + start, uInt(b.size() - start))));
}

// RGBA header and an image data chunk of a few bytes.
Bytes Png() {
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes ihdr;
    Put32BE(ihdr, kWide);
    Put32BE(ihdr, kTall);
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    PngChunk(b, "IHDR", ihdr);
    PngChunk(b, "IDAT", {0x78, 0x9c, 0x63, 0x00, 0x00});
    return b;
}

// A real 8 x 8 JPEG whose frame header is made to say 65535 x 1024.
Bytes Jpeg() {
    CISImageEx small;
    EXPECT_EQ(small.Create(8, 8, 24), 0);
    std::memset(small.GetPixels(), 0x80, small.GetImageBufferSize());
    Bytes b;
    EXPECT_EQ(small.WriteImage(b, IS_TYPE_JPG), 0);
    for (size_t i = 2; i + 9 < b.size(); ++i)
        if (b[i] == 0xFF && (b[i + 1] == 0xC0 || b[i + 1] == 0xC2)) {
            const uint8_t size[] = {kTall >> 8, kTall & 0xFF, kWide >> 8, kWide & 0xFF};
            std::memcpy(b.data() + i + 5, size, sizeof size);
            break;
        }
    return b;
}

// A logical screen of 65535 x 1024 around a one-pixel image.
Bytes Gif() {
    Bytes b = {'G', 'I', 'F', '8', '9', 'a'};
    AppendLE<uint16_t>(b, kWide);
    AppendLE<uint16_t>(b, kTall);
    b.insert(b.end(), {0x80, 0, 0, 0, 0, 0, 255, 255, 255});
    b.push_back(0x2C);
    for (int i = 0; i < 2; ++i)
        AppendLE<uint16_t>(b, 0);
    AppendLE<uint16_t>(b, 1);
    AppendLE<uint16_t>(b, 1);
    b.insert(b.end(), {0, 2, 2, 0x44, 0x01, 0, 0x3B});
    return b;
}

// Run-length 8-bit rows that end at once with the end-of-bitmap mark.
Bytes BmpRuns() {
    Bytes b = imagetest::RunLengthBmpHead(kWide, kTall, {0, 0, 0, 0, 255, 255, 255, 0});
    b.insert(b.end(), {0, 1});
    WriteLE<uint32_t>(b.data() + 2, uint32_t(b.size()));
    return b;
}

// A grey run-length TGA with a single run.
Bytes Tga() {
    Bytes b = {0, 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    AppendLE<uint16_t>(b, kWide);
    AppendLE<uint16_t>(b, kTall);
    b.insert(b.end(), {8, 0x20, 0xFF, 0x80});
    return b;
}

// An 8-bit PCX with its palette and one run of data.
Bytes Pcx() {
    Bytes b(128, 0);
    b[0] = 0x0A;
    b[1] = 5;
    b[2] = 1;
    b[3] = 8;
    WriteLE<uint16_t>(b.data() + 8, kWide - 1);
    WriteLE<uint16_t>(b.data() + 10, kTall - 1);
    b[65] = 1;
    WriteLE<uint16_t>(b.data() + 66, kWide);
    b.insert(b.end(), {0xFF, 0});
    b.push_back(0x0C);
    b.resize(b.size() + 768, 0);
    return b;
}

// An uncompressed grey TIFF whose single strip lies beyond the end of the file.
Bytes Tiff() {
    Bytes b = {'I', 'I', 42, 0};
    AppendLE<uint32_t>(b, 8);
    const struct {
        uint16_t tag, type;
        uint32_t value;
    } entries[] = {{256, 4, kWide}, {257, 4, kTall}, {258, 3, 8},           {259, 3, 1},
                   {262, 3, 1},     {273, 4, 200},   {277, 3, 1},           {278, 4, kTall},
                   {279, 4, uint32_t(kWide) * kTall}};
    AppendLE<uint16_t>(b, uint16_t(std::size(entries)));
    for (const auto& e : entries)
        imagetest::AppendTiffEntry(b, e.tag, e.type, 1, e.value);
    AppendLE<uint32_t>(b, 0);
    return b;
}

long PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

} // namespace

TEST(ImageHostile, HeadersThatAskForMoreThanTheFileHoldsAreRefusedAsTooLarge) {
    const struct {
        const char* what;
        std::function<Bytes()> make;
        int type;
        int code = imagekit::IS_ERR_TOO_LARGE;
    } rows[] = {
        {"Photoshop", Photoshop, IS_TYPE_PSD}, {"PNG", Png, IS_TYPE_PNG_ALPHA},
        {"JPEG", Jpeg, IS_TYPE_JPG},           {"GIF", Gif, IS_TYPE_GIF},
        {"BMP runs", BmpRuns, IS_TYPE_BMP_8},  {"TGA", Tga, IS_TYPE_TGA_8},
        {"TIFF", Tiff, IS_TYPE_TIFF_8},
        // A PCX's runs are counted to their end before anything is allocated: runs that end
        // before the rows the header asks for are a cut file, whatever the header asks.
        {"PCX", Pcx, IS_TYPE_PCX_8, imagekit::IS_ERR_BAD_DATA},
    };
    const long before = PeakMegabytes();
    for (const auto& row : rows) {
        const Bytes file = row.make();
        const imagekit::Source source{file.data(), file.size()};
        uint32_t width = 0, height = 0;
        EXPECT_EQ(DetectImageType(source, nullptr, &width, &height), row.type) << row.what;
        EXPECT_EQ(width, kWide) << row.what;
        EXPECT_EQ(height, kTall) << row.what;
        CISImageEx image;
        EXPECT_EQ(image.LoadFromMemory(file.data(), file.size(), true, IS_TYPE_NONE, 0), row.code)
            << row.what << " of " << file.size() << " bytes";
        EXPECT_FALSE(image.IsLoaded()) << row.what;
    }
    // Each of these asked for 64 MB to 512 MB; none was allocated.
    EXPECT_LT(PeakMegabytes() - before, 48);
}
