// Photoshop files: the merged image that follows the layers, raw or run-length (PackBits)
// compressed, at 1, 8 or 16 bits per channel. Layers themselves are not read: the merged
// image is what every other viewer shows for the file. Debian's GraphicsMagick has no
// Photoshop reader, so this small codec is our own.
#include "common/ImageKit.h"
#include "platform/ByteOrder.h"

#include <cstring>

namespace imagekit {

namespace {

enum PsdMode : uint16_t {
    kBitmap = 0,
    kGreyscale = 1,
    kIndexed = 2,
    kRGB = 3,
    kCMYK = 4,
    kMultichannel = 7,
    kDuotone = 8,
};

constexpr size_t kHeaderSize = 26;
constexpr uint16_t kMaxChannels = 56;

struct PsdFile {
    uint16_t channels = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint16_t depth = 0;
    uint16_t mode = 0;
    const uint8_t* colourData = nullptr;
    uint32_t colourDataLength = 0;
    size_t imageData = 0; // offset of the merged image's compression word
};

int ParseHeader(const Source& s, PsdFile& f) {
    if (s.size < kHeaderSize || std::memcmp(s.data, "8BPS", 4) != 0 ||
        ReadBE<uint16_t>(s.data + 4) != 1)
        return IS_ERR_BAD_DATA;
    f.channels = ReadBE<uint16_t>(s.data + 12);
    f.height = ReadBE<uint32_t>(s.data + 14);
    f.width = ReadBE<uint32_t>(s.data + 18);
    f.depth = ReadBE<uint16_t>(s.data + 22);
    f.mode = ReadBE<uint16_t>(s.data + 24);
    if (f.channels == 0 || f.channels > kMaxChannels)
        return IS_ERR_BAD_DATA;
    return IS_OK;
}

// Skips the three length-prefixed sections (colour mode data, image resources, layers)
// that stand between the header and the merged image.
int LocateImageData(const Source& s, PsdFile& f) {
    size_t pos = kHeaderSize;
    for (int section = 0; section < 3; ++section) {
        if (s.size - pos < 4)
            return IS_ERR_BAD_DATA;
        const uint32_t length = ReadBE<uint32_t>(s.data + pos);
        pos += 4;
        if (s.size - pos < length)
            return IS_ERR_BAD_DATA;
        if (section == 0) {
            f.colourData = s.data + pos;
            f.colourDataLength = length;
        }
        pos += length;
    }
    if (s.size - pos < 2)
        return IS_ERR_BAD_DATA;
    f.imageData = pos;
    return IS_OK;
}

// Unpacks one PackBits row; false when the packed bytes do not make exactly one row.
bool UnpackRow(const uint8_t* in, size_t inSize, uint8_t* out, size_t outSize) {
    size_t i = 0, o = 0;
    while (i < inSize && o < outSize) {
        const int8_t n = int8_t(in[i++]);
        if (n >= 0) {
            const size_t count = size_t(n) + 1;
            if (inSize - i < count || outSize - o < count)
                return false;
            std::memcpy(out + o, in + i, count);
            i += count;
            o += count;
        } else if (n != -128) {
            const size_t count = size_t(1 - n);
            if (i >= inSize || outSize - o < count)
                return false;
            std::memset(out + o, in[i++], count);
            o += count;
        }
    }
    return o == outSize;
}

// The planes of the channels that are kept, each height rows of rowBytes, one after another.
int ReadPlanes(const Source& s, const PsdFile& f, uint16_t keep, size_t rowBytes,
               std::vector<uint8_t>& planes) {
    // The planes' data is found in the file before the planes are allocated.
    const size_t planeBytes = rowBytes * f.height;
    size_t pos = f.imageData + 2;
    const uint16_t compression = ReadBE<uint16_t>(s.data + f.imageData);
    if (compression == 0) {
        if ((s.size - pos) / planeBytes < keep)
            return IS_ERR_BAD_DATA;
        planes.assign(s.data + pos, s.data + pos + planeBytes * keep);
        return IS_OK;
    }
    if (compression != 1)
        return IS_ERR_UNSUPPORTED;
    // Every row of every channel has its packed length up front.
    const size_t rows = size_t(f.height) * f.channels;
    if ((s.size - pos) / 2 < rows)
        return IS_ERR_BAD_DATA;
    const uint8_t* counts = s.data + pos;
    pos += rows * 2;
    // Two packed bytes give at most 128 unpacked ones.
    size_t packedTotal = 0;
    for (size_t row = 0; row < size_t(f.height) * keep; ++row) {
        const size_t packed = ReadBE<uint16_t>(counts + row * 2);
        if (rowBytes > 64 * (packed + 1))
            return IS_ERR_BAD_DATA;
        packedTotal += packed;
    }
    if (s.size - pos < packedTotal)
        return IS_ERR_BAD_DATA;
    planes.assign(planeBytes * keep, 0);
    for (size_t row = 0; row < size_t(f.height) * keep; ++row) {
        const size_t packed = ReadBE<uint16_t>(counts + row * 2);
        if (s.size - pos < packed ||
            !UnpackRow(s.data + pos, packed, planes.data() + row * rowBytes, rowBytes))
            return IS_ERR_BAD_DATA;
        pos += packed;
    }
    return IS_OK;
}

void GreyPalette(Raster& r) {
    for (int i = 0; i < 256; ++i)
        r.palette[i] = ISRGBQuad{uint8_t(i), uint8_t(i), uint8_t(i), 0};
    r.paletteCount = 256;
}

} // namespace

int ReadHeaderPSD(const Source& s, Header& h) {
    PsdFile f;
    if (int rc = ParseHeader(s, f))
        return rc;
    h.width = f.width;
    h.height = f.height;
    h.bits = uint32_t(f.depth) * f.channels;
    h.colorType = f.mode;
    return IS_OK;
}

int ReadPSD(const Source& s, Raster& r) {
    PsdFile f;
    if (int rc = ParseHeader(s, f))
        return rc;
    if (int rc = CheckSize(f.width, f.height, s.size, density::kPackBits))
        return rc;
    if (int rc = LocateImageData(s, f))
        return rc;
    const bool bitmap = f.mode == kBitmap;
    if (bitmap ? f.depth != 1 : f.depth != 8 && f.depth != 16)
        return IS_ERR_UNSUPPORTED;
    uint16_t keep;
    switch (f.mode) {
    case kBitmap:
    case kGreyscale:
    case kIndexed:
    case kMultichannel:
    case kDuotone:
        keep = 1;
        break;
    case kRGB:
        keep = 3;
        break;
    case kCMYK:
        keep = 4;
        break;
    default:
        return IS_ERR_UNSUPPORTED; // Lab and the rest have no plain RGB meaning here
    }
    if (f.channels < keep)
        return IS_ERR_BAD_DATA;
    const size_t rowBytes = bitmap ? (size_t(f.width) + 7) / 8 : size_t(f.width) * (f.depth / 8);
    std::vector<uint8_t> planes;
    if (int rc = ReadPlanes(s, f, keep, rowBytes, planes))
        return rc;

    r.width = f.width;
    r.height = f.height;
    const size_t n = size_t(f.width) * f.height;
    const size_t planeBytes = rowBytes * f.height;
    // The sample of a channel at a pixel; 16-bit samples keep their high byte.
    auto sample = [&](uint16_t channel, size_t i) {
        return planes[channel * planeBytes + i * (f.depth / 8)];
    };
    if (bitmap) {
        // A set bit is black.
        r.bits = 1;
        r.pixels = std::move(planes);
        r.palette[0] = ISRGBQuad{255, 255, 255, 0};
        r.palette[1] = ISRGBQuad{0, 0, 0, 0};
        r.paletteCount = 2;
        return IS_OK;
    }
    if (keep == 1) {
        r.bits = 8;
        r.pixels.resize(n);
        for (size_t i = 0; i < n; ++i)
            r.pixels[i] = sample(0, i);
        if (f.mode == kIndexed) {
            if (f.colourDataLength < 768)
                return IS_ERR_BAD_DATA;
            // All reds, then all greens, then all blues.
            const uint8_t* c = f.colourData;
            for (int i = 0; i < 256; ++i)
                r.palette[i] = ISRGBQuad{c[512 + i], c[256 + i], c[i], 0};
            r.paletteCount = 256;
        } else {
            GreyPalette(r);
        }
        return IS_OK;
    }
    r.bits = 24;
    r.pixels.resize(n * 3);
    for (size_t i = 0; i < n; ++i)
        for (uint16_t c = 0; c < 3; ++c) {
            if (f.mode == kRGB) {
                r.pixels[i * 3 + c] = sample(c, i);
            } else {
                // CMYK samples are stored inverted (255 is no ink), so the colour is the
                // product of the stored ink and the stored black.
                r.pixels[i * 3 + c] = uint8_t(sample(c, i) * sample(3, i) / 255);
            }
        }
    return IS_OK;
}

} // namespace imagekit
