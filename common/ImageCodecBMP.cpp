// Windows bitmap files: 1, 4, 8, 16, 24 and 32 bits, uncompressed, run-length (4 and 8 bits)
// and bit-field forms; written uncompressed at 1, 8 or 24 bits.
// GraphicsMagick reads and writes BMP too (a 40-byte header, 24 bits); this codec stays ours
// until its pixels are shown alike in every form read here (run-length gaps left at index 0,
// bit-field scaling, the palette count a file gives), since the build's BMP files are what
// the setup shows.
#include "common/ImageKit.h"
#include "platform/ByteOrder.h"

#include <algorithm>
#include <cstring>

namespace imagekit {

namespace {

// Turns BMP bytes into a top-down Raster and writes a RasterView back as an uncompressed BMP.
// ReadHeaderBMP and ReadBMP both begin with ParseInfo, which fills an Info from either header
// layout, so they agree on what a valid header is. ReadBMP then checks the size, loads the palette
// and either passes run-length data to DecodeRLE or unpacks fixed-length rows itself, with Channel
// scaling 16- and 32-bit samples. No state outlives a call; a failure comes back as an error code,
// and the Raster may by then be partly filled.
constexpr uint32_t BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3;

struct Info {
    uint32_t headerSize = 0;
    // Held in 64 bits so that a height of -2147483648 can be negated without overflow.
    int64_t width = 0, height = 0;
    uint32_t bits = 0, compression = 0, colours = 0;
    int32_t xppm = 0, ypmm = 0;
    uint32_t masks[3] = {0, 0, 0};
    uint32_t offset = 0;
};

// Accepts the 12-byte header and headers of 40 bytes or more. The first test asks for 26 bytes,
// the 14-byte file header plus the smallest info header, so the short layout needs no further size
// check. The range of the dimensions and the kind of compression are left for the callers to
// judge.
int ParseInfo(const Source& s, Info& info) {
    if (s.size < 26 || s.data[0] != 'B' || s.data[1] != 'M')
        return IS_ERR_BAD_DATA;
    info.offset = ReadLE<uint32_t>(s.data + 10);
    info.headerSize = ReadLE<uint32_t>(s.data + 14);
    const uint8_t* h = s.data + 14;
    if (info.headerSize == 12) {
        info.width = ReadLE<uint16_t>(h + 4);
        // The short header holds an unsigned width but a signed height: 0xFFFE is read as -2, two
        // rows stored top-down.
        info.height = int16_t(ReadLE<uint16_t>(h + 6));
        info.bits = ReadLE<uint16_t>(h + 10);
    } else if (info.headerSize >= 40 && s.size >= 14 + size_t(info.headerSize)) {
        info.width = int32_t(ReadLE<uint32_t>(h + 4));
        info.height = int32_t(ReadLE<uint32_t>(h + 8));
        info.bits = ReadLE<uint16_t>(h + 14);
        info.compression = ReadLE<uint32_t>(h + 16);
        info.xppm = int32_t(ReadLE<uint32_t>(h + 24));
        info.ypmm = int32_t(ReadLE<uint32_t>(h + 28));
        info.colours = ReadLE<uint32_t>(h + 32);
        if (info.compression == BI_BITFIELDS) {
            // From 52 bytes on, the header itself holds the masks, at byte 54. A shorter header is
            // followed by them, which for 40 bytes is byte 54 as well.
            const size_t at = info.headerSize >= 52 ? 14 + 40 : 14 + info.headerSize;
            if (s.size < at + 12)
                return IS_ERR_BAD_DATA;
            for (int i = 0; i < 3; ++i)
                info.masks[i] = ReadLE<uint32_t>(s.data + at + 4 * size_t(i));
        }
    } else {
        return IS_ERR_BAD_DATA;
    }
    const uint32_t b = info.bits;
    if (b != 1 && b != 4 && b != 8 && b != 16 && b != 24 && b != 32)
        return IS_ERR_BAD_DATA;
    return IS_OK;
}

// Value of a bit-field channel scaled to 0-255.
uint8_t Channel(uint32_t v, uint32_t mask) {
    // An empty mask has no set bit for the loop below to find, and would make the divisor zero.
    if (!mask)
        return 0;
    int shift = 0;
    while (!((mask >> shift) & 1))
        ++shift;
    const uint32_t m = mask >> shift;
    // Dividing by the channel's own maximum maps full scale to 255 at this depth. With mask 0x7C00
    // the shift is 10 and m is 31, so a sample of 31 gives 255 and 16 gives 131 (4080 / 31,
    // rounded down).
    return uint8_t(((v >> shift) & m) * 255 / m);
}

// Run-length data into one byte per pixel, rows top-down. False when the data is damaged:
// a run that leaves the file, or data that ends before the last row (a file cut short).
bool DecodeRLE(const uint8_t* p, const uint8_t* end, uint32_t bits, uint32_t width, uint32_t height,
               bool bottomUp, uint8_t* out) {
    uint32_t x = 0, y = 0;
    // Pixels outside the picture are dropped while x still advances, so a run too long for its row
    // is clipped and does not wrap into the next. y counts rows in file order; the flip for
    // bottom-up files happens at the store alone.
    auto put = [&](uint8_t v) {
        if (x < width && y < height)
            out[size_t(bottomUp ? height - 1 - y : y) * width + x] = v;
        ++x;
    };
    while (p + 2 <= end) {
        const uint8_t count = p[0], value = p[1];
        p += 2;
        if (count) {
            // At 4 bits the two halves of value alternate, high half first: count 5 with value
            // 0x4A gives 4, 10, 4, 10, 4.
            for (uint32_t i = 0; i < count; ++i)
                put(bits == 8 ? value : uint8_t(i & 1 ? value & 15 : value >> 4));
            continue;
        }
        if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            return true;
        } else if (value == 2) {
            if (p + 2 > end)
                return false;
            // A move stores nothing, so the pixels passed over keep what the caller put in the
            // buffer.
            x += p[0];
            y += p[1];
            p += 2;
        } else {
            // Literal pixels are packed two to a byte at 4 bits, so 5 pixels take 3 bytes; at 8
            // bits they take one byte each.
            const size_t bytes = bits == 8 ? value : (size_t(value) + 1) / 2;
            if (p + bytes > end)
                return false;
            for (uint32_t i = 0; i < value; ++i)
                put(bits == 8 ? p[i] : uint8_t(i & 1 ? p[i / 2] & 15 : p[i / 2] >> 4));
            // Literal data is padded to an even length: 3 bytes of pixels advance p by 4.
            p += (bytes + 1) & ~size_t(1);
        }
        if (y >= height)
            return true;
    }
    // The data ran out before its end-of-bitmap mark: complete only when the last row is.
    return y >= height || (y + 1 == height && x >= width);
}

} // namespace

int ReadHeaderBMP(const Source& s, Header& h) {
    Info info;
    if (int rc = ParseInfo(s, info))
        return rc;
    // A negative width is reported as 0 here, while ReadBMP refuses such a file.
    h.width = uint32_t(info.width < 0 ? 0 : info.width);
    h.height = uint32_t(info.height < 0 ? -info.height : info.height);
    h.bits = info.bits;
    if (info.xppm > 0 && info.ypmm > 0)
        h.resolution = Resolution{double(info.xppm), double(info.ypmm), 1};
    return IS_OK;
}

int ReadBMP(const Source& s, Raster& r) {
    Info info;
    if (int rc = ParseInfo(s, info))
        return rc;
    // A positive height means that the first stored row is the bottom of the picture; a negative
    // one means that rows are stored top-down.
    const bool bottomUp = info.height > 0;
    const int64_t height = bottomUp ? info.height : -info.height;
    if (info.width <= 0)
        return IS_ERR_BAD_DATA;
    // Uncompressed rows are checked against the file below, before they are allocated.
    const bool runs = info.compression == BI_RLE8 || info.compression == BI_RLE4;
    if (int rc = CheckSize(uint32_t(info.width), uint32_t(height), s.size,
                           runs ? density::kBmpRuns : density::kFixed))
        return rc;
    r.width = uint32_t(info.width);
    r.height = uint32_t(height);
    const uint32_t bits = info.bits;

    if (bits <= 8) {
        const size_t entrySize = info.headerSize == 12 ? 3 : 4;
        uint32_t count = info.colours ? info.colours : 1u << bits;
        // A stored count of 0 stands for the full palette, and a larger one is capped at what the
        // depth can index: 300 at 8 bits becomes 256.
        count = std::min<uint32_t>(count, 1u << bits);
        const size_t at =
            14 + size_t(info.headerSize) + (info.compression == BI_BITFIELDS ? 12 : 0);
        for (uint32_t i = 0; i < count; ++i) {
            const size_t e = at + i * entrySize;
            if (e + 3 > s.size)
                return IS_ERR_BAD_DATA;
            r.palette[i] = ISRGBQuad{s.data[e], s.data[e + 1], s.data[e + 2], 0};
        }
        r.paletteCount = count;
    }
    // Keeps data below end, so that end - data in the row check further down is positive before it
    // becomes a size_t.
    if (info.offset >= s.size)
        return IS_ERR_BAD_DATA;
    const uint8_t* data = s.data + info.offset;
    const uint8_t* end = s.data + s.size;

    if (runs) {
        // DecodeRLE chooses its unpacking by bits alone, so the compression kind must match the
        // depth before it is called.
        if ((info.compression == BI_RLE8) != (bits == 8) ||
            (info.compression == BI_RLE4) != (bits == 4))
            return IS_ERR_BAD_DATA;
        r.bits = 8;
        r.pixels.assign(size_t(r.width) * r.height, 0);
        if (!DecodeRLE(data, end, bits, r.width, r.height, bottomUp, r.pixels.data()))
            return IS_ERR_BAD_DATA;
        return IS_OK;
    }
    if (info.compression != BI_RGB && info.compression != BI_BITFIELDS)
        return IS_ERR_UNSUPPORTED;

    // Stored rows are padded to whole 4-byte units: 5 pixels at 24 bits are 120 bits, giving (120
    // + 31) / 32 = 4 units, or 16 bytes.
    const size_t stride = ((size_t(r.width) * bits + 31) / 32) * 4;
    if (size_t(end - data) < stride * r.height)
        return IS_ERR_BAD_DATA;
    // 4-bit pixels are widened to one index per byte, and 16- and 32-bit ones become 24-bit RGB.
    r.bits = bits == 1 ? 1 : bits <= 8 ? 8 : 24;
    const size_t rowBytes = r.RowBytes();
    r.pixels.assign(rowBytes * r.height, 0);
    uint32_t masks[3] = {info.masks[0], info.masks[1], info.masks[2]};
    // Files without masks get the standard layouts: five bits per channel at 16 bits, eight at 32.
    // The 24-bit case below does not use them.
    if (info.compression != BI_BITFIELDS) {
        if (bits == 16) {
            masks[0] = 0x7C00;
            masks[1] = 0x03E0;
            masks[2] = 0x001F;
        } else {
            masks[0] = 0xFF0000;
            masks[1] = 0x00FF00;
            masks[2] = 0x0000FF;
        }
    }
    for (uint32_t y = 0; y < r.height; ++y) {
        const uint8_t* in = data + stride * (bottomUp ? r.height - 1 - y : y);
        uint8_t* out = r.pixels.data() + rowBytes * y;
        switch (bits) {
        case 1:
            std::memcpy(out, in, rowBytes);
            break;
        case 4:
            for (uint32_t x = 0; x < r.width; ++x)
                out[x] = x & 1 ? in[x / 2] & 15 : in[x / 2] >> 4;
            break;
        case 8:
            std::memcpy(out, in, rowBytes);
            break;
        case 24:
            for (uint32_t x = 0; x < r.width; ++x) {
                // The file stores blue first, the Raster red first, so the outer bytes change
                // places.
                out[x * 3] = in[x * 3 + 2];
                out[x * 3 + 1] = in[x * 3 + 1];
                out[x * 3 + 2] = in[x * 3];
            }
            break;
        default:
            for (uint32_t x = 0; x < r.width; ++x) {
                const uint32_t v = bits == 16 ? ReadLE<uint16_t>(in + x * 2) : ReadLE<uint32_t>(in + x * 4);
                for (int c = 0; c < 3; ++c)
                    out[x * 3 + c] = Channel(v, masks[c]);
            }
            break;
        }
    }
    return IS_OK;
}

int WriteBMP(const RasterView& img, const WriteSettings& settings, std::vector<uint8_t>& out) {
    if (img.bits != 1 && img.bits != 8 && img.bits != 24)
        return IS_ERR_BAD_PARAM;
    const uint32_t colours = img.bits <= 8 ? 1u << img.bits : 0;
    const size_t stride = ((size_t(img.width) * img.bits + 31) / 32) * 4;
    // The pixels follow the two headers and a full palette: 54 + 256 * 4 = 1078 at 8 bits, 54 + 8
    // = 62 at 1 bit, 54 at 24 bits.
    const size_t offset = 14 + 40 + size_t(colours) * 4;
    const size_t total = offset + stride * img.height;
    // The file size field has 32 bits, so anything larger cannot be described.
    if (total > 0xFFFFFFFFu)
        return IS_ERR_BAD_PARAM;
    out.clear();
    out.reserve(total);
    out.push_back('B');
    out.push_back('M');
    AppendLE<uint32_t>(out, uint32_t(total));
    AppendLE<uint32_t>(out, 0);
    AppendLE<uint32_t>(out, uint32_t(offset));
    AppendLE<uint32_t>(out, 40);
    AppendLE<uint32_t>(out, img.width);
    AppendLE<uint32_t>(out, img.height);
    AppendLE<uint16_t>(out, 1);
    AppendLE<uint16_t>(out, uint16_t(img.bits));
    AppendLE<uint32_t>(out, BI_RGB);
    AppendLE<uint32_t>(out, uint32_t(stride * img.height));
    AppendLE<uint32_t>(out, uint32_t(int32_t(settings.resolution.x)));
    AppendLE<uint32_t>(out, uint32_t(int32_t(settings.resolution.y)));
    AppendLE<uint32_t>(out, colours);
    AppendLE<uint32_t>(out, 0);
    for (uint32_t i = 0; i < colours; ++i) {
        // The palette is written at full length whatever the view holds; entries it lacks become
        // black.
        const ISRGBQuad e = i < img.paletteCount ? img.palette[i] : ISRGBQuad{};
        out.push_back(e.rgbBlue);
        out.push_back(e.rgbGreen);
        out.push_back(e.rgbRed);
        out.push_back(0);
    }
    const size_t rowBytes = img.RowBytes();
    // The height was written as a positive number, so the rows must go out from the last to the
    // first. The decrement inside the test lets the unsigned y reach 0 and stop there.
    for (uint32_t y = img.height; y-- > 0;) {
        const uint8_t* in = img.pixels + rowBytes * y;
        const size_t start = out.size();
        if (img.bits == 24) {
            for (uint32_t x = 0; x < img.width; ++x) {
                out.push_back(in[x * 3 + 2]);
                out.push_back(in[x * 3 + 1]);
                out.push_back(in[x * 3]);
            }
        } else {
            out.insert(out.end(), in, in + rowBytes);
        }
        // Zero-fills the row up to the stride, for example 15 bytes of pixels to 16.
        out.resize(start + stride, 0);
    }
    return IS_OK;
}

} // namespace imagekit
