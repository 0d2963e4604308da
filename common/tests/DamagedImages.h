// Damaged pictures made from good ones: each good picture is written by the image object's own
// writers (or built byte by byte where those never write the form), checked to load, and then
// damaged the way an interrupted download or copy, or a flipped bit, damages a file.
#pragma once

#include "common/ISImageEx.h"
#include "common/ImageFileType.h"
#include "common/tests/ImagePatterns.h"
#include "common/tests/PcxLayouts.h"
#include "platform/ByteOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace damagedimages {

using Bytes = std::vector<uint8_t>;

// 64 x 48 pixels (unless asked for more) of colours that change from pixel to pixel, so that
// the compressed data is most of the file and every part of it carries pixels.
inline void DrawPicture(CISImageEx& image, uint32_t width = 64, uint32_t height = 48) {
    ASSERT_EQ(image.Create(width, height, 24), 0);
    ASSERT_EQ(image.GetRowBytes(), width * 3);
    uint8_t* p = image.GetPixels();
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x, p += 3) {
            p[0] = uint8_t(x * 4 + y * 7);
            p[1] = uint8_t(x * y);
            p[2] = uint8_t(255 - y * 5 + (x % 3) * 40);
        }
}

// The picture written as TYPE (progressive when asked, for JPEG); the write must succeed.
inline Bytes Written(int type, bool progressive = false) {
    CISImageEx image;
    DrawPicture(image);
    image.m_jpegWriterFlag = progressive ? 1 : 0;
    Bytes b;
    EXPECT_EQ(image.WriteImage(b, type), 0) << "type " << type;
    return b;
}

// Where TEXT first occurs at or after FROM; the size when it does not.
inline size_t Find(const Bytes& b, const char* text, size_t length, size_t from = 0) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text);
    const auto at = std::search(b.begin() + long(from), b.end(), bytes, bytes + length);
    return size_t(at - b.begin());
}

inline void AppendBE32(Bytes& b, uint32_t v) {
    b.insert(b.end(), {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
}

inline Bytes Cut(Bytes b, size_t at) {
    EXPECT_LT(at, b.size());
    b.resize(at);
    return b;
}

// Cut halfway between the start of the first scan's data and the end of the file: inside the
// scan data of a baseline file, inside a later scan of a progressive one.
inline Bytes JpegCutInScans(bool progressive) {
    const Bytes b = Written(IS_TYPE_JPG, progressive);
    const size_t sos = Find(b, "\xFF\xDA", 2);
    EXPECT_LT(sos + 4, b.size());
    if (sos + 4 >= b.size())
        return b;
    const size_t scan = sos + 2 + size_t(b[sos + 2] << 8 | b[sos + 3]);
    return Cut(b, scan + (b.size() - scan) / 2);
}

// The offset of a PNG chunk's type and its data length.
inline size_t PngChunk(const Bytes& b, const char* type, uint32_t& length) {
    const size_t at = Find(b, type, 4);
    EXPECT_LT(at + 4, b.size()) << type;
    length = at + 4 < b.size() ? ReadBE<uint32_t>(b.data() + at - 4) : 0;
    return at;
}

inline Bytes PngCutInImageData() {
    const Bytes b = Written(IS_TYPE_PNG);
    uint32_t length = 0;
    const size_t at = PngChunk(b, "IDAT", length);
    return Cut(b, at + 4 + length / 2);
}

// The checksum of a chunk made wrong by one bit.
inline Bytes PngBadChecksum(Bytes b, const char* type) {
    uint32_t length = 0;
    const size_t at = PngChunk(b, type, length);
    b[at + 4 + length] ^= 0x01;
    return b;
}

// A text chunk with a wrong checksum after the header.
inline Bytes PngWithBadTextChecksum() {
    Bytes b = Written(IS_TYPE_PNG);
    uint32_t length = 0;
    const size_t after = PngChunk(b, "IHDR", length) + 4 + length + 4;
    const char text[] = "Comment\0made by hand";
    Bytes chunk;
    AppendBE32(chunk, uint32_t(sizeof text - 1));
    chunk.insert(chunk.end(), {'t', 'E', 'X', 't'});
    chunk.insert(chunk.end(), text, text + sizeof text - 1);
    AppendBE32(chunk, 0x12345678);
    b.insert(b.begin() + long(after), chunk.begin(), chunk.end());
    return b;
}

// A GIF whose image data holds a third of its codes, closed as a whole file is: the sub-blocks
// end with their terminator and the file with its trailer.
inline Bytes GifCodesEndEarly() {
    const Bytes b = Written(IS_TYPE_GIF);
    // The writer's layout: screen and 256-entry palette, the image descriptor, the code size.
    const size_t descriptor = 13 + 768;
    EXPECT_EQ(b[descriptor], 0x2C);
    size_t pos = descriptor + 10 + 1;
    Bytes codes;
    while (b[pos] != 0) {
        codes.insert(codes.end(), b.begin() + long(pos) + 1, b.begin() + long(pos) + 1 + b[pos]);
        pos += size_t(b[pos]) + 1;
    }
    codes.resize(codes.size() / 3);
    Bytes out(b.begin(), b.begin() + long(descriptor) + 11);
    for (size_t i = 0; i < codes.size(); i += 255) {
        const size_t n = std::min<size_t>(255, codes.size() - i);
        out.push_back(uint8_t(n));
        out.insert(out.end(), codes.begin() + long(i), codes.begin() + long(i + n));
    }
    out.insert(out.end(), {0, 0x3B});
    return out;
}

// An 8-bit run-length BMP of 4 x 4 pixels, one run a row and end-of-line marks between
// them; ROWS of them, then the end-of-bitmap mark when END.
inline Bytes BmpRuns(int rows, bool end) {
    Bytes b = imagetest::RunLengthBmpHead(4, 4, {0, 0, 255, 0, 255, 255, 255, 0});
    for (int row = 0; row < rows; ++row) {
        if (row > 0)
            b.insert(b.end(), {0, 0});
        b.insert(b.end(), {4, uint8_t(row % 2)});
    }
    if (end)
        b.insert(b.end(), {0, 1});
    WriteLE<uint32_t>(b.data() + 2, uint32_t(b.size()));
    return b;
}

// An uncompressed 16-bit grey TIFF of 8 x 8 pixels with its directory first and one row a
// strip (the form libtiff reads through its RGBA reader), cut after STRIPS of its rows.
inline Bytes TiffStripsCut(int strips) {
    constexpr uint32_t kSide = 8, kRow = kSide * 2, kEntries = 9;
    const uint32_t arrays = 8 + 2 + kEntries * 12 + 4;
    const uint32_t data = arrays + 2 * kSide * 4;
    Bytes b = {'I', 'I', 42, 0};
    AppendLE<uint32_t>(b, 8);
    AppendLE<uint16_t>(b, kEntries);
    const struct {
        uint16_t tag, type;
        uint32_t count, value;
    } entries[kEntries] = {{256, 3, 1, kSide},         {257, 3, 1, kSide}, {258, 3, 1, 16},
                           {259, 3, 1, 1},             {262, 3, 1, 1},     {273, 4, kSide, arrays},
                           {277, 3, 1, 1},             {278, 3, 1, 1},     {279, 4, kSide, arrays + kSide * 4}};
    for (const auto& e : entries)
        imagetest::AppendTiffEntry(b, e.tag, e.type, e.count, e.value);
    AppendLE<uint32_t>(b, 0);
    for (uint32_t row = 0; row < kSide; ++row)
        AppendLE<uint32_t>(b, data + row * kRow);
    for (uint32_t row = 0; row < kSide; ++row)
        AppendLE<uint32_t>(b, kRow);
    for (uint32_t i = 0; i < kSide * kSide; ++i)
        AppendLE<uint16_t>(b, uint16_t(i * 1000));
    b.resize(data + size_t(strips) * kRow);
    return b;
}

// The picture as an uncompressed 24-bit PCX (encoding 0, what GraphicsMagick's own tools
// write): each row its red, green and blue planes of 64 bytes, as they are.
inline Bytes PcxUncompressed() {
    CISImageEx image;
    DrawPicture(image);
    Bytes b(128, 0);
    b[0] = 0x0A;
    b[1] = 5;
    b[3] = 8;
    WriteLE<uint16_t>(b.data() + 8, 63);
    WriteLE<uint16_t>(b.data() + 10, 47);
    b[65] = 3;
    WriteLE<uint16_t>(b.data() + 66, 64);
    b[68] = 1;
    for (uint32_t y = 0; y < 48; ++y)
        for (int channel = 0; channel < 3; ++channel)
            for (uint32_t x = 0; x < 64; ++x)
                b.push_back(image.GetPixels()[y * image.GetRowBytes() + x * 3 + uint32_t(channel)]);
    return b;
}

// The image object's run-length PCX of 256 x 192 pixels of the same colours: cut a few runs
// after its header, its bytes are fewer than its header's rows would need even at the densest
// runs, so only where its runs end can tell that it was cut.
inline Bytes LargePcx() {
    CISImageEx image;
    DrawPicture(image, 256, 192);
    Bytes b;
    EXPECT_EQ(image.WriteImage(b, IS_TYPE_PCX), 0);
    EXPECT_EQ(b[2], 1) << "written as runs";
    return b;
}

struct Damaged {
    const char* what;
    const char* extension;
    std::function<Bytes()> good;
    std::function<Bytes()> damaged;
};

// Every damaged picture beside the good one it was made from.
inline std::vector<Damaged> AllDamaged() {
    auto cutInHalf = [](int type) { return [type] { return Cut(Written(type), Written(type).size() / 2); }; };
    auto written = [](int type, bool progressive = false) { return [=] { return Written(type, progressive); }; };
    std::vector<Damaged> all = {
        {"a JPEG cut in its scan data", "jpg", written(IS_TYPE_JPG), [] { return JpegCutInScans(false); }},
        {"a progressive JPEG cut in its scan data", "jpg", written(IS_TYPE_JPG, true),
         [] { return JpegCutInScans(true); }},
        {"a PNG cut in its image data", "png", written(IS_TYPE_PNG), PngCutInImageData},
        {"a PNG whose image data fails its checksum", "png", written(IS_TYPE_PNG),
         [] { return PngBadChecksum(Written(IS_TYPE_PNG), "IDAT"); }},
        {"a PNG whose header fails its checksum", "png", written(IS_TYPE_PNG),
         [] { return PngBadChecksum(Written(IS_TYPE_PNG), "IHDR"); }},
        {"a GIF cut short", "gif", written(IS_TYPE_GIF), cutInHalf(IS_TYPE_GIF)},
        {"a GIF whose codes end before its last pixel", "gif", written(IS_TYPE_GIF), GifCodesEndEarly},
        {"a BMP cut short", "bmp", written(IS_TYPE_BMP), cutInHalf(IS_TYPE_BMP)},
        {"a run-length BMP cut before its last row", "bmp", [] { return BmpRuns(4, true); },
         [] { return BmpRuns(2, false); }},
        {"a TIFF cut short", "tif", written(IS_TYPE_TIFF), cutInHalf(IS_TYPE_TIFF)},
        {"a TIFF with its directory first, cut in its strips", "tif", [] { return TiffStripsCut(8); },
         [] { return TiffStripsCut(5); }},
        {"a TGA cut short", "tga", written(IS_TYPE_TGA), cutInHalf(IS_TYPE_TGA)},
        {"a PCX cut short", "pcx", written(IS_TYPE_PCX), cutInHalf(IS_TYPE_PCX)},
        {"a large PCX cut a few runs after its header", "pcx", LargePcx, [] { return Cut(LargePcx(), 160); }},
        {"an uncompressed PCX cut short", "pcx", PcxUncompressed,
         [] { return Cut(PcxUncompressed(), PcxUncompressed().size() / 2); }},
        {"an uncompressed PCX one byte short of its last row", "pcx", PcxUncompressed,
         [] { return Cut(PcxUncompressed(), PcxUncompressed().size() - 1); }},
    };
    // Every layout of PCX, cut in the middle of its rows.
    for (const pcxlayouts::Layout& layout : pcxlayouts::AllLayouts()) {
        const Bytes file = layout.file;
        const size_t middle = pcxlayouts::kHeaderSize + (file.size() - layout.after - pcxlayouts::kHeaderSize) / 2;
        all.push_back({layout.what, "pcx", [file] { return file; }, [file, middle] { return Cut(file, middle); }});
    }
    return all;
}

} // namespace damagedimages
