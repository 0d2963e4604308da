/*
 * Holds an image as plain pixel rows with a palette and source properties, and copies, crops,
 * resizes and converts it between 1, 8, 24 and 32 bits per pixel. The in-place methods build a
 * temporary image and move its buffer in with TakeOver, so a failure before that leaves the
 * original as it was. Buffers come from Create, which empties its image first; a source whose
 * pixels are read afterwards must therefore be a different object. Methods that can fail return 0
 * for success and an error code otherwise.
 */
#include "common/ISImageEx.h"

#include "common/ImageFileType.h"

#include <algorithm>
#include <cstring>
#include <new>

using namespace imagekit;

namespace {
constexpr int kNoPixels = 5;
constexpr int kNoMemory = 1;

// Resampling modes of the image object, as callers pass them.
constexpr int kModeBoxA = 14;
constexpr int kModeBoxB = 15;
constexpr int kModeBilinearA = 16;
constexpr int kModeBilinearB = 17;
constexpr int kModeNearest = 18;

Filter FilterForMode(int mode, bool enlarged) {
    switch (mode) {
    case kModeBoxA:
    case kModeBoxB:
        return Filter::Box;
    case kModeNearest:
        return Filter::Nearest;
    case kModeBilinearA:
    case kModeBilinearB:
        return Filter::Bilinear;
    default:
        return enlarged ? Filter::Bilinear : Filter::Box;
    }
}

void GreyRamp(ISRGBQuad* palette) {
    // The fourth byte carries the level as well; ConvertTo32BitInto recognises such ramps by it
    // and does not take it for alpha.
    for (int i = 0; i < 256; ++i)
        palette[i] = ISRGBQuad{uint8_t(i), uint8_t(i), uint8_t(i), uint8_t(i)};
}

uint8_t Luminance(const ISRGBQuad& e) {
    // The cast cuts the fraction off: red 100, green 150, blue 200 give 29.9 + 88.05 + 22.8 =
    // 140.75, stored as 140.
    return static_cast<uint8_t>(0.299 * e.rgbRed + 0.587 * e.rgbGreen + 0.114 * e.rgbBlue);
}
} // namespace

CISImageEx::CISImageEx() : m_fileType(IS_TYPE_NONE) {}

CISImageEx::~CISImageEx() {
    CISImageEx::FreePixels();
}

// Palette bytes and properties such as the file name stay. m_loaded, not the buffer, says whether
// there is an image, because an image of zero height is loaded with an empty buffer.
void CISImageEx::FreePixels() {
    m_pixels.clear();
    m_pixels.shrink_to_fit();
    m_loaded = false;
    m_width = m_height = m_bitsPerPixel = m_paletteCount = 0;
}

size_t CISImageEx::GetRowBytes() const {
    return Raster::RowBytesFor(m_width, m_bitsPerPixel);
}

size_t CISImageEx::GetImageBufferSize() const {
    return GetRowBytes() * m_height;
}

int CISImageEx::Create(uint32_t width, uint32_t height, uint32_t bitsPerPixel) {
    // Emptied first, so a failed Create leaves the image unloaded; the size fields are set only
    // once the buffer exists.
    FreePixels();
    const size_t rowBytes = Raster::RowBytesFor(width, bitsPerPixel);
    // A size whose buffer cannot be addressed is refused like an allocation that fails.
    if (rowBytes == 0 && width != 0)
        return IS_ERR_BAD_PARAM;
    // Dividing the limit of 2^40 bytes by the height checks the product without computing it, so
    // rowBytes * height below cannot overflow.
    if (height != 0 && rowBytes > (size_t(1) << 40) / height)
        return kNoMemory;
    try {
        m_pixels.resize(rowBytes * height);
    } catch (const std::bad_alloc&) {
        return kNoMemory;
    }
    m_loaded = true;
    m_width = width;
    m_height = height;
    m_bitsPerPixel = bitsPerPixel;
    // 1 bit gives 2 entries and 8 bits give 256; filling the entries is left to the caller.
    m_paletteCount = bitsPerPixel <= 8 ? (1u << bitsPerPixel) : 0;
    return 0;
}

void CISImageEx::CopyProperties(const CISImageEx& other) {
    m_readResolutionX = other.m_readResolutionX;
    m_readResolutionY = other.m_readResolutionY;
    m_resolutionUnit = other.m_resolutionUnit;
    m_fileName = other.m_fileName;
    m_pageIndex = other.m_pageIndex;
    m_fileType = other.m_fileType;
    m_transparentIndex = other.m_transparentIndex;
}

int CISImageEx::CopyFrom(const CISImageEx& other) {
    // Freeing the pixels first would destroy the source when both are the same image.
    if (&other == this)
        return IsLoaded() ? 0 : kNoPixels;
    FreePixels();
    if (!other.IsLoaded())
        return kNoPixels;
    if (int rc = Create(other.m_width, other.m_height, other.m_bitsPerPixel))
        return rc;
    std::memcpy(m_pixels.data(), other.m_pixels.data(), m_pixels.size());
    std::memcpy(m_palette, other.m_palette, sizeof m_palette);
    // Create set the count from the depth; the source may use fewer entries, for example 16 in an
    // 8-bit image.
    m_paletteCount = other.m_paletteCount;
    CopyProperties(other);
    return 0;
}

// Moves the pixel buffer instead of copying it and leaves OTHER empty. The file name and page
// index are not taken, so an in-place operation keeps those of this image.
int CISImageEx::TakeOver(CISImageEx& other) {
    FreePixels();
    if (!other.IsLoaded())
        return kNoPixels;
    m_pixels = std::move(other.m_pixels);
    m_loaded = true;
    m_width = other.m_width;
    m_height = other.m_height;
    m_bitsPerPixel = other.m_bitsPerPixel;
    m_paletteCount = other.m_paletteCount;
    std::memcpy(m_palette, other.m_palette,
                sizeof(ISRGBQuad) * std::min<uint32_t>(m_paletteCount, 256));
    m_fileType = other.m_fileType;
    m_readResolutionX = other.m_readResolutionX;
    m_readResolutionY = other.m_readResolutionY;
    m_resolutionUnit = other.m_resolutionUnit;
    m_transparentIndex = other.m_transparentIndex;
    other.FreePixels();
    return 0;
}

int CISImageEx::Crop(ISRect r) {
    if (!IsLoaded())
        return kNoPixels;
    if (r.right < r.left)
        std::swap(r.left, r.right);
    if (r.bottom < r.top)
        std::swap(r.top, r.bottom);
    // Clipped to the image, so that a rectangle reaching past an edge never reads outside.
    const int64_t left = std::max<int64_t>(r.left, 0), top = std::max<int64_t>(r.top, 0);
    // Right and bottom are exclusive. On a 100 x 80 image, left 90, top -5, right 120, bottom 10
    // becomes columns 90 to 99 and rows 0 to 9, a 10 x 10 result. The 64-bit type lets signed
    // edges be compared with the unsigned size.
    const int64_t right = std::min<int64_t>(r.right, m_width),
                  bottom = std::min<int64_t>(r.bottom, m_height);
    if (right <= left || bottom <= top)
        return IS_ERR_BAD_PARAM;
    CISImageEx temp;
    if (int rc = temp.Create(uint32_t(right - left), uint32_t(bottom - top), m_bitsPerPixel))
        return rc;
    std::memcpy(temp.m_palette, m_palette, sizeof m_palette);
    temp.m_paletteCount = m_paletteCount;
    temp.CopyProperties(*this);
    const size_t srcRow = GetRowBytes(), dstRow = temp.GetRowBytes();
    if (m_bitsPerPixel == 1) {
        std::fill(temp.m_pixels.begin(), temp.m_pixels.end(), 0);
        for (uint32_t y = 0; y < temp.m_height; ++y) {
            const uint8_t* s = &m_pixels[(size_t(top) + y) * srcRow];
            uint8_t* d = &temp.m_pixels[y * dstRow];
            for (uint32_t x = 0; x < temp.m_width; ++x) {
                // Pixels are packed from the highest bit down and the left edge need not fall on a
                // byte boundary, so bits are moved singly. With left 3, the first pixel is byte 0
                // shifted right by 4, and it is written with mask 0x80.
                const size_t sx = size_t(left) + x;
                if ((s[sx >> 3] >> (7 - (sx & 7))) & 1)
                    d[x >> 3] |= uint8_t(0x80 >> (x & 7));
            }
        }
    } else {
        // Whole bytes per pixel allow a copy by rows: left 10 at 24 bits starts 30 bytes into the
        // source row.
        const size_t bpp = m_bitsPerPixel / 8;
        for (uint32_t y = 0; y < temp.m_height; ++y)
            std::memcpy(&temp.m_pixels[y * dstRow],
                        &m_pixels[(size_t(top) + y) * srcRow + size_t(left) * bpp], dstRow);
    }
    return TakeOver(temp);
}

int CISImageEx::Resize(uint32_t width, uint32_t height, int mode, bool grey) {
    if (!IsLoaded())
        return kNoPixels;
    CISImageEx temp;
    if (int rc = temp.ResizeInto(*this, width, height, mode, grey))
        return rc;
    return TakeOver(temp);
}

int CISImageEx::ResizeInto(const CISImageEx& src, uint32_t width, uint32_t height, int mode,
                           bool grey) {
    if (!src.IsLoaded())
        return kNoPixels;
    // With the size unchanged the result is a plain copy, so GREY has no effect and a 1-bit image
    // stays 1-bit.
    if (width == src.m_width && height == src.m_height)
        return CopyFrom(src);
    if (width == 0 || height == 0 || src.m_width == 0 || src.m_height == 0) {
        FreePixels();
        return IS_ERR_BAD_PARAM;
    }
    const uint32_t bits = grey && src.m_bitsPerPixel == 1 ? 8 : src.m_bitsPerPixel;
    if (int rc = Create(width, height, bits)) {
        FreePixels();
        return rc;
    }
    // Growth in one direction is enough: 100 x 100 to 200 x 50 counts as enlarged.
    const bool enlarged = width > src.m_width || height > src.m_height;
    const uint8_t* s = src.m_pixels.data();
    uint8_t* d = m_pixels.data();
    switch (src.m_bitsPerPixel) {
    case 1:
        if (!grey) {
            int level = 192;
            if (!enlarged) {
                // The minority value keeps its thin lines: a low level when ones are rarer.
                size_t ones = 0;
                std::vector<uint8_t> unpacked(size_t(src.m_width) * src.m_height);
                Unpack1To8(s, src.m_width, src.m_height, unpacked.data());
                for (uint8_t v : unpacked)
                    ones += v;
                // With 100 ones among 1000 pixels, 100 < 900 gives 64; at an even split the level
                // is 192.
                level = ones < unpacked.size() - ones ? 64 : 192;
            }
            Resample1Bit(s, src.m_width, src.m_height, d, width, height, level);
        } else {
            // The two palette colours go in as grey levels, so the output bytes are levels too and
            // get the grey ramp as their palette further down.
            Resample1BitToGrey(s, src.m_width, src.m_height, d, width, height,
                               Luminance(src.m_palette[0]), Luminance(src.m_palette[1]));
        }
        break;
    case 8:
        // Indexes cannot be averaged, as the mean of entries 3 and 5 is entry 4, which may be an
        // unrelated colour; MODE is not used here.
        ResampleIndexes(s, src.m_width, src.m_height, d, width, height);
        break;
    case 24:
    case 32:
        ResampleColour(s, src.m_width, src.m_height, src.m_bitsPerPixel / 8, d, width, height,
                       FilterForMode(mode, enlarged));
        break;
    default:
        FreePixels();
        return IS_ERR_BAD_PARAM;
    }
    if (bits == 8 && src.m_bitsPerPixel == 1) {
        GreyRamp(m_palette);
        m_paletteCount = 256;
    } else {
        std::memcpy(m_palette, src.m_palette, sizeof m_palette);
        m_paletteCount = src.m_paletteCount;
    }
    m_fileType = src.m_fileType;
    m_resolutionUnit = src.m_resolutionUnit;
    m_transparentIndex = src.m_transparentIndex;
    // The fraction of the resolution is cut, so 299.7 becomes 299. File name and page index are
    // not copied on this path.
    m_readResolutionX = double(uint32_t(src.m_readResolutionX));
    m_readResolutionY = double(uint32_t(src.m_readResolutionY));
    return 0;
}

int CISImageEx::ConvertTo8Bit(const ISRGBQuad* palette, int count) {
    if (!IsLoaded())
        return kNoPixels;
    // An image that already has 8 bits keeps its own palette, even when the caller passes one.
    if (m_bitsPerPixel == 8)
        return 0;
    CISImageEx temp;
    if (int rc = ConvertTo8BitInto(temp, palette, count))
        return rc;
    return TakeOver(temp);
}

int CISImageEx::ConvertTo8BitInto(CISImageEx& target, const ISRGBQuad* palette, int count) const {
    if (!IsLoaded())
        return kNoPixels;
    if (&target == this)
        return IS_ERR_BAD_PARAM;
    if (m_bitsPerPixel == 8)
        return target.CopyFrom(*this);
    if (int rc = target.Create(m_width, m_height, 8))
        return rc;
    switch (m_bitsPerPixel) {
    case 32: {
        // Flattened onto white first, as every other 32-bit to fewer-bits conversion does.
        CISImageEx rgb;
        if (int rc = ConvertTo24BitInto(rgb)) {
            target.FreePixels();
            return rc;
        }
        const int rc = rgb.ConvertTo8BitInto(target, palette, count);
        if (rc == 0)
            target.CopyProperties(*this);
        return rc;
    }
    case 24:
        if (palette) {
            // The count is held to 2 to 256, so PALETTE must have at least two entries, and COUNT
            // of them up to 256.
            const uint32_t n = uint32_t(std::clamp(count, 2, 256));
            DitherRGBToPalette(m_pixels.data(), m_width, m_height, palette, n,
                               target.m_pixels.data());
            std::memcpy(target.m_palette, palette, sizeof(ISRGBQuad) * n);
            target.m_paletteCount = n;
        } else {
            // The whole table is cleared first because the count is set to 256 below, whatever
            // number the quantizer reports; entries it leaves unset are then zero.
            std::fill(std::begin(target.m_palette), std::end(target.m_palette), ISRGBQuad{});
            QuantizeRGB(m_pixels.data(), m_width, m_height, target.m_pixels.data(),
                        target.m_palette, target.m_paletteCount);
            target.m_paletteCount = 256;
        }
        break;
    case 1:
        // A bit becomes a byte 0 or 1, so the two source colours stay at entries 0 and 1 and the
        // picture keeps its look.
        Unpack1To8(m_pixels.data(), m_width, m_height, target.m_pixels.data());
        std::fill(std::begin(target.m_palette), std::end(target.m_palette), ISRGBQuad{});
        target.m_palette[0] = m_palette[0];
        target.m_palette[1] = m_palette[1];
        target.m_paletteCount = 256;
        break;
    }
    target.CopyProperties(*this);
    return 0;
}

int CISImageEx::ConvertTo24Bit() {
    if (!IsLoaded())
        return kNoPixels;
    if (m_bitsPerPixel == 24)
        return 0;
    CISImageEx temp;
    if (int rc = ConvertTo24BitInto(temp))
        return rc;
    return TakeOver(temp);
}

int CISImageEx::ConvertTo24BitInto(CISImageEx& target) const {
    if (!IsLoaded())
        return kNoPixels;
    if (&target == this)
        return IS_ERR_BAD_PARAM;
    if (m_bitsPerPixel == 24)
        return target.CopyFrom(*this);
    if (int rc = target.Create(m_width, m_height, 24))
        return rc;
    switch (m_bitsPerPixel) {
    case 1:
    case 8: {
        RasterView view{m_width,        m_height, m_bitsPerPixel, m_pixels.data(), m_palette,
                        m_paletteCount, -1};
        ExpandIndexed(view, 24, false, target.m_pixels.data());
        break;
    }
    case 32:
        // 24-bit pixels have no alpha, so transparency is settled here against white. The 8-bit
        // and grey conversions of 32-bit images pass through this step too.
        BlendRGBAOnWhite(m_pixels.data(), m_width, m_height, target.m_pixels.data());
        break;
    }
    target.m_paletteCount = 0;
    target.CopyProperties(*this);
    return 0;
}

int CISImageEx::ConvertTo32Bit() {
    if (!IsLoaded())
        return kNoPixels;
    if (m_bitsPerPixel == 32)
        return 0;
    CISImageEx temp;
    if (int rc = ConvertTo32BitInto(temp))
        return rc;
    return TakeOver(temp);
}

int CISImageEx::ConvertTo32BitInto(CISImageEx& target) const {
    if (!IsLoaded())
        return kNoPixels;
    if (&target == this)
        return IS_ERR_BAD_PARAM;
    if (m_bitsPerPixel == 32)
        return target.CopyFrom(*this);
    if (int rc = target.Create(m_width, m_height, 32))
        return rc;
    switch (m_bitsPerPixel) {
    case 1:
    case 8: {
        // A palette whose fourth bytes carry no alpha (all zero, or the grey ramps whose
        // fourth byte repeats the level) gives an opaque image.
        ISRGBQuad palette[256];
        // Works on a copy, since the fourth bytes may be changed below and the source must stay as
        // it is.
        std::memcpy(palette, m_palette, sizeof palette);
        bool allGrey = true, anyAlpha = false;
        for (const ISRGBQuad& e : palette) {
            allGrey = allGrey && e.rgbRed == e.rgbGreen && e.rgbGreen == e.rgbBlue &&
                      e.rgbBlue == e.rgbReserved;
            anyAlpha = anyAlpha || e.rgbReserved != 0;
        }
        // A ramp entry {100, 100, 100, 100} would otherwise come out with alpha 100, and a palette
        // of entries like {255, 0, 0, 0} fully transparent. An 8-bit colour palette with some
        // non-zero fourth byte keeps its alphas.
        const bool opaque = m_bitsPerPixel == 1 || allGrey || !anyAlpha;
        if (opaque)
            for (ISRGBQuad& e : palette)
                e.rgbReserved = 255;
        RasterView view{m_width,        m_height, m_bitsPerPixel, m_pixels.data(), palette,
                        m_paletteCount, -1};
        ExpandIndexed(view, 32, true, target.m_pixels.data());
        break;
    }
    case 24: {
        const uint8_t* s = m_pixels.data();
        uint8_t* d = target.m_pixels.data();
        // The pointers run on across row ends, which relies on 24- and 32-bit rows having no
        // padding.
        for (size_t i = 0, n = size_t(m_width) * m_height; i < n; ++i, s += 3, d += 4) {
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
            d[3] = 255;
        }
        break;
    }
    }
    target.m_paletteCount = 0;
    target.CopyProperties(*this);
    return 0;
}

int CISImageEx::ConvertToRGBAWithTransparency() {
    if (IsLoaded() && m_bitsPerPixel == 32)
        return 0;
    if (!IsLoaded() || m_bitsPerPixel != 8 || !HasTransparentIndex())
        return ConvertTo32Bit();
    CISImageEx temp;
    if (int rc = temp.Create(m_width, m_height, 32))
        return rc;
    temp.CopyProperties(*this);
    const uint8_t* s = m_pixels.data();
    uint8_t* d = temp.m_pixels.data();
    for (size_t i = 0, n = size_t(m_width) * m_height; i < n; ++i, d += 4) {
        if (s[i] == m_transparentIndex) {
            // Transparent pixels are white under alpha 0, so they stay white if alpha is later
            // ignored or flattened. Other pixels become opaque whatever the fourth palette byte
            // holds.
            d[0] = d[1] = d[2] = 255;
            d[3] = 0;
        } else {
            const ISRGBQuad& e = m_palette[s[i]];
            d[0] = e.rgbRed;
            d[1] = e.rgbGreen;
            d[2] = e.rgbBlue;
            d[3] = 255;
        }
    }
    temp.m_paletteCount = 0;
    return TakeOver(temp);
}

int CISImageEx::MakeGreyCopy(CISImageEx& target) const {
    // TARGET must be another image, as Create empties it before the source pixels are read.
    if (int rc = target.Create(m_width, m_height, 8))
        return rc;
    GreyRamp(target.m_palette);
    target.m_paletteCount = 256;
    const size_t n = size_t(m_width) * m_height;
    uint8_t* d = target.m_pixels.data();
    if (m_bitsPerPixel <= 8) {
        std::vector<uint8_t> indexes(n);
        if (m_bitsPerPixel == 1)
            Unpack1To8(m_pixels.data(), m_width, m_height, indexes.data());
        else
            std::memcpy(indexes.data(), m_pixels.data(), n);
        for (size_t i = 0; i < n; ++i)
            d[i] = Luminance(m_palette[indexes[i]]);
    } else {
        CISImageEx rgb;
        const CISImageEx* from = this;
        if (m_bitsPerPixel == 32) {
            // Flattened onto white first, so that the colour hidden under transparent pixels does
            // not decide their grey level.
            if (int rc = ConvertTo24BitInto(rgb))
                return rc;
            from = &rgb;
        }
        const uint8_t* s = from->m_pixels.data();
        for (size_t i = 0; i < n; ++i, s += 3)
            d[i] = static_cast<uint8_t>(0.299 * s[0] + 0.587 * s[1] + 0.114 * s[2]);
    }
    target.CopyProperties(*this);
    return 0;
}

int CISImageEx::MakeTwoLevelCopy(CISImageEx& target, int threshold) const {
    CISImageEx grey;
    if (int rc = MakeGreyCopy(grey))
        return rc;
    if (int rc = target.Create(m_width, m_height, 1))
        return rc;
    target.m_palette[0] = ISRGBQuad{0, 0, 0, 0};
    target.m_palette[1] = ISRGBQuad{255, 255, 255, 0};
    target.m_paletteCount = 2;
    const size_t rowBytes = target.GetRowBytes();
    std::fill(target.m_pixels.begin(), target.m_pixels.end(), 0);
    // A level at or above THRESHOLD sets the bit, which is white: with 128, level 128 is white and
    // 127 black; 0 makes the whole image white and 256 the whole image black. Column 10 goes to
    // byte 1 with mask 0x20.
    for (uint32_t y = 0; y < m_height; ++y)
        for (uint32_t x = 0; x < m_width; ++x)
            if (grey.m_pixels[size_t(y) * m_width + x] >= threshold)
                target.m_pixels[y * rowBytes + x / 8] |= uint8_t(0x80 >> (x & 7));
    target.CopyProperties(*this);
    return 0;
}
