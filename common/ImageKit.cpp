/*
 * Ties the picture codecs together and holds the pixel operations they share. Content is matched
 * to a format, and the format selects the codec that reads a header, reads pixels into a raster or
 * writes them out. The pixel half expands, blends, reduces to a palette, dithers and resamples
 * plain buffers that the caller has already sized. Its rows lie one after another without padding,
 * and 1-bit rows are whole bytes with the leftmost pixel in the high bit. Results of the codecs
 * are IS_ codes, which DescribeError turns into text.
 */
#include "common/ImageKit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace imagekit {

// Rows are not padded beyond whole bytes: 10 pixels of 1 bit take 2 bytes, and 10 of 24 bits take
// 30. The width is widened before multiplying so that large rows do not wrap. Other depths give 0.
size_t Raster::RowBytesFor(uint32_t width, uint32_t bits) {
    switch (bits) {
    case 1:
        return (size_t(width) + 7) / 8;
    case 8:
        return width;
    case 24:
        return size_t(width) * 3;
    case 32:
        return size_t(width) * 4;
    default:
        return 0;
    }
}

std::string DescribeError(int code) {
    switch (code) {
    case IS_OK:
        return {};
    case IS_ERR_MEMORY:
        return "there is not enough memory to read the picture";
    case IS_ERR_FILE_OPEN:
        return "the file cannot be opened";
    case IS_ERR_FILE_READ:
        return "the file cannot be read";
    case IS_ERR_FILE_WRITE:
        return "the file cannot be written";
    case IS_ERR_UNSUPPORTED:
        return "its format is not read on this system";
    case IS_ERR_BAD_DATA:
        return "the file is damaged";
    case IS_ERR_TOO_LARGE:
        return "the picture is too large";
    case IS_ERR_NO_LIBRARY: {
        // The code does not tell which library failed, so the faults of both are gathered, joined
        // by "; " when both have one, with a general sentence when neither does.
        std::string text;
        for (const std::string* fault : {&TIFFLibraryError(), &MagickLibraryError()})
            if (!fault->empty())
                text += (text.empty() ? "" : "; ") + *fault;
        return text.empty() ? "a library its format needs could not be used" : text;
    }
    default:
        return "the picture cannot be read in the form asked for";
    }
}

int CheckSize(uint32_t width, uint32_t height, size_t fileSize, uint32_t density) {
    if (!width || !height)
        return IS_ERR_BAD_DATA;
    // Multiplied in 64 bits, as two 32-bit sides can exceed 32 bits: 65536 by 65536 would wrap to
    // 0.
    const uint64_t pixels = uint64_t(width) * height;
    if (!SaneSize(width, height))
        return IS_ERR_TOO_LARGE;
    // Density is the most pixels that one byte of file may stand for. At a density of 1000, a
    // picture of 4000 by 3000 needs at least 12000 bytes, so a tiny file cannot claim a huge
    // raster. Formats marked kFixed skip this test.
    if (density != density::kFixed && pixels / density > fileSize)
        return IS_ERR_TOO_LARGE;
    return IS_OK;
}

// The length is passed in because some signatures contain zero bytes. The size test comes first
// and keeps the comparison inside the source.
static bool StartsWith(const Source& s, const char* magic, size_t n, size_t at = 0) {
    return s.size >= at + n && std::memcmp(s.data + at, magic, n) == 0;
}

// Clear signatures are tried first and weaker evidence later, so the order matters: a format with
// no signature, tested early, could claim files that belong to another.
Format GuessFormat(const Source& s) {
    if (StartsWith(s, "\x89PNG\r\n\x1a\n", 8))
        return FMT_PNG;
    if (StartsWith(s, "\xFF\xD8\xFF", 3))
        return FMT_JPEG;
    if (StartsWith(s, "GIF87a", 6) || StartsWith(s, "GIF89a", 6))
        return FMT_GIF;
    if (StartsWith(s, "II*\0", 4) || StartsWith(s, "MM\0*", 4))
        return FMT_TIFF;
    if (StartsWith(s, "BM", 2) && s.size >= 26)
        return FMT_BMP;
    if (StartsWith(s, "8BPS", 4))
        return FMT_PSD;
    if (StartsWith(s, "\xD7\xCD\xC6\x9A", 4))
        return FMT_WMF;
    if (s.size >= 44 && s.data[0] == 1 && s.data[1] == 0 && s.data[2] == 0 && s.data[3] == 0 &&
        StartsWith(s, " EMF", 4, 40))
        return FMT_EMF;
    if (StartsWith(s, "PCD_IPI", 7, 2048))
        return FMT_PCD;
    // One leading byte is weak proof, so the neighbouring fields must be in range and the PCX
    // header reader must accept the file; otherwise the search goes on.
    if (s.size >= 128 && s.data[0] == 0x0A && s.data[1] <= 5 && s.data[2] <= 1 &&
        (s.data[3] == 1 || s.data[3] == 2 || s.data[3] == 4 || s.data[3] == 8)) {
        Header h;
        if (ReadHeaderPCX(s, h) == IS_OK)
            return FMT_PCX;
    }
    // TGA and WBMP carry no signature: they are recognised by a header that holds together.
    Header h;
    if (ReadHeaderTGA(s, h) == IS_OK)
        return FMT_TGA;
    if (ReadHeaderWBMP(s, h) == IS_OK)
        return FMT_WBMP;
    return FMT_UNKNOWN;
}

// EMF is recognised by GuessFormat but has no reader here, so it ends in IS_ERR_UNSUPPORTED like
// an unknown format.
int ReadHeader(Format format, const Source& s, Header& header) {
    switch (format) {
    case FMT_PNG:
        return ReadHeaderPNG(s, header);
    case FMT_JPEG:
        return ReadHeaderJPEG(s, header);
    case FMT_TIFF:
        return ReadHeaderTIFF(s, header);
    case FMT_BMP:
        return ReadHeaderBMP(s, header);
    case FMT_GIF:
        return ReadHeaderGIF(s, header);
    case FMT_TGA:
        return ReadHeaderTGA(s, header);
    case FMT_PCX:
        return ReadHeaderPCX(s, header);
    case FMT_WBMP:
        return ReadHeaderWBMP(s, header);
    case FMT_PSD:
        return ReadHeaderPSD(s, header);
    case FMT_PCD:
        return ReadHeaderPCD(s, header);
    case FMT_WMF:
        return ReadHeaderWMF(s, header);
    default:
        return IS_ERR_UNSUPPORTED;
    }
}

// The page number reaches the TIFF reader alone; the other formats ignore it. Running out of
// memory in a codec becomes a result code, so callers need no handler for it.
int Read(Format format, const Source& s, int page, Raster& raster) {
    try {
        switch (format) {
        case FMT_PNG:
            return ReadPNG(s, raster);
        case FMT_JPEG:
            return ReadJPEG(s, raster);
        case FMT_TIFF:
            return ReadTIFF(s, page, raster);
        case FMT_BMP:
            return ReadBMP(s, raster);
        case FMT_GIF:
            return ReadGIF(s, raster);
        case FMT_TGA:
            return ReadTGA(s, raster);
        case FMT_PCX:
            return ReadPCX(s, raster);
        case FMT_WBMP:
            return ReadWBMP(s, raster);
        case FMT_PSD:
            return ReadPSD(s, raster);
        case FMT_PCD:
            return ReadPCD(s, raster);
        case FMT_WMF:
            return ReadWMF(s, raster);
        default:
            return IS_ERR_UNSUPPORTED;
        }
    } catch (const std::bad_alloc&) {
        return IS_ERR_MEMORY;
    }
}

// PSD, PCD, WMF and EMF cannot be written and give IS_ERR_UNSUPPORTED, although the first three
// can be read.
int Write(Format format, const RasterView& image, const WriteSettings& settings,
          std::vector<uint8_t>& out) {
    try {
        switch (format) {
        case FMT_PNG:
            return WritePNG(image, settings, out);
        case FMT_JPEG:
            return WriteJPEG(image, settings, out);
        case FMT_TIFF:
            return WriteTIFF(image, settings, out);
        case FMT_BMP:
            return WriteBMP(image, settings, out);
        case FMT_GIF:
            return WriteGIF(image, out);
        case FMT_TGA:
            return WriteTGA(image, out);
        case FMT_PCX:
            return WritePCX(image, settings, out);
        case FMT_WBMP:
            return WriteWBMP(image, out);
        default:
            return IS_ERR_UNSUPPORTED;
        }
    } catch (const std::bad_alloc&) {
        return IS_ERR_MEMORY;
    }
}

// ---- pixel operations

void Unpack1To8(const uint8_t* src, uint32_t width, uint32_t height, uint8_t* dst) {
    // Each source row starts on a new byte, so the offset is computed per row: at width 10 a row
    // takes 2 bytes and its last 6 bits are skipped. The target gets one byte of 0 or 1 per pixel
    // with no gaps.
    const size_t rowBytes = (size_t(width) + 7) / 8;
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* row = src + y * rowBytes;
        for (uint32_t x = 0; x < width; ++x)
            *dst++ = (row[x >> 3] >> (7 - (x & 7))) & 1;
    }
}

// Looks each index up in the palette and writes 3 or 4 bytes in red, green, blue order, unlike the
// order in which ISRGBQuad is initialised. bits must be 24 or 32, and dst must hold width * height
// * bits / 8 bytes.
void ExpandIndexed(const RasterView& src, uint32_t bits, bool withPaletteAlpha, uint8_t* dst) {
    const size_t rowBytes = src.RowBytes();
    const uint32_t step = bits / 8;
    for (uint32_t y = 0; y < src.height; ++y) {
        const uint8_t* row = src.pixels + y * rowBytes;
        for (uint32_t x = 0; x < src.width; ++x) {
            const uint8_t index = src.bits == 1 ? (row[x >> 3] >> (7 - (x & 7))) & 1 : row[x];
            const ISRGBQuad& e = src.palette[index];
            dst[0] = e.rgbRed;
            dst[1] = e.rgbGreen;
            dst[2] = e.rgbBlue;
            if (step == 4)
                dst[3] = withPaletteAlpha ? e.rgbReserved : 255;
            dst += step;
        }
    }
}

void BlendRGBAOnWhite(const uint8_t* rgba, uint32_t width, uint32_t height, uint8_t* rgb) {
    const size_t n = size_t(width) * height;
    for (size_t i = 0; i < n; ++i, rgba += 4, rgb += 3) {
        // Adding 127 rounds the division to the nearest level. Black at alpha 128 gives (0 + 255 *
        // 127 + 127) / 255 = 127, and alpha 0 gives pure white whatever the colour.
        const unsigned a = rgba[3];
        for (int c = 0; c < 3; ++c)
            rgb[c] = static_cast<uint8_t>((rgba[c] * a + 255 * (255 - a) + 127) / 255);
    }
}

// A squared distance with green weighted most and blue least. Its largest value, 9 * 255 * 255 =
// 585225, fits an int easily.
static int ColourDistance(int r, int g, int b, const ISRGBQuad& e) {
    const int dr = r - e.rgbRed, dg = g - e.rgbGreen, db = b - e.rgbBlue;
    return dr * dr * 3 + dg * dg * 4 + db * db * 2;
}

// A linear search that stops early at an exact match; of equal distances the lowest index wins.
// Entry 0 is read without a test, so count must be at least 1, and at most 256 for the result to
// fit a byte.
static uint8_t Nearest(int r, int g, int b, const ISRGBQuad* palette, uint32_t count) {
    uint32_t best = 0;
    int bestDistance = ColourDistance(r, g, b, palette[0]);
    for (uint32_t i = 1; i < count && bestDistance > 0; ++i) {
        const int d = ColourDistance(r, g, b, palette[i]);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return static_cast<uint8_t>(best);
}

namespace {
// A block of colour cells with inclusive bounds from 0 to 31 per channel, and the number of pixels
// in it.
struct Box {
    int lo[3], hi[3];
    uint64_t count;
};

// Median cut over a 5-bit-per-channel histogram.
void MedianCut(const std::vector<uint32_t>& histogram, ISRGBQuad* palette, uint32_t& paletteCount) {
    // Packs three 5-bit levels into 15 bits, so red 31, green 0, blue 1 is cell 31745. QuantizeRGB
    // fills the histogram with the same layout, and the two must stay in step.
    auto key = [](int r, int g, int b) { return (r << 10) | (g << 5) | b; };
    // Pulls the bounds in to the cells that hold pixels and counts those pixels. Afterwards both
    // end slices on each axis are occupied, so a cut between them leaves pixels on both sides.
    auto shrink = [&](Box& box) {
        int lo[3] = {31, 31, 31}, hi[3] = {0, 0, 0};
        uint64_t count = 0;
        for (int r = box.lo[0]; r <= box.hi[0]; ++r)
            for (int g = box.lo[1]; g <= box.hi[1]; ++g)
                for (int b = box.lo[2]; b <= box.hi[2]; ++b)
                    if (uint32_t c = histogram[key(r, g, b)]) {
                        const int v[3] = {r, g, b};
                        for (int k = 0; k < 3; ++k) {
                            lo[k] = std::min(lo[k], v[k]);
                            hi[k] = std::max(hi[k], v[k]);
                        }
                        count += c;
                    }
        std::copy(lo, lo + 3, box.lo);
        std::copy(hi, hi + 3, box.hi);
        box.count = count;
    };
    std::vector<Box> boxes{Box{{0, 0, 0}, {31, 31, 31}, 0}};
    shrink(boxes[0]);
    while (boxes.size() < 256) {
        // The next box to split is the one with the longest side, not the one with most pixels.
        // When no side is longer than one cell, nothing can be divided and the palette stays below
        // 256 entries.
        int pick = -1, bestAxis = 0, bestSpan = 0;
        for (size_t i = 0; i < boxes.size(); ++i)
            for (int k = 0; k < 3; ++k) {
                const int span = boxes[i].hi[k] - boxes[i].lo[k];
                if (span > bestSpan) {
                    bestSpan = span;
                    pick = int(i);
                    bestAxis = k;
                }
            }
        if (pick < 0)
            break;
        Box& box = boxes[size_t(pick)];
        // Split where half of the box's pixels lie on each side.
        std::vector<uint64_t> slice(32, 0);
        for (int r = box.lo[0]; r <= box.hi[0]; ++r)
            for (int g = box.lo[1]; g <= box.hi[1]; ++g)
                for (int b = box.lo[2]; b <= box.hi[2]; ++b) {
                    const int v[3] = {r, g, b};
                    slice[size_t(v[bestAxis])] += histogram[key(r, g, b)];
                }
        uint64_t acc = 0;
        int cut = box.lo[bestAxis];
        // The loop stops short of the top slice, so the upper part keeps at least that one. With
        // counts 5, 1, 1 the cut falls after the first slice; with 1, 1, 5 half is never reached
        // and it falls after the second.
        for (int v = box.lo[bestAxis]; v < box.hi[bestAxis]; ++v) {
            acc += slice[size_t(v)];
            cut = v;
            if (acc * 2 >= box.count)
                break;
        }
        // The copy is taken before the box's upper bound is lowered. The push_back comes last
        // because it may move the vector's storage and leave the box reference dangling.
        Box upper = box;
        upper.lo[bestAxis] = cut + 1;
        box.hi[bestAxis] = cut;
        shrink(box);
        shrink(upper);
        boxes.push_back(upper);
    }
    paletteCount = 0;
    for (const Box& box : boxes) {
        uint64_t sum[3] = {0, 0, 0}, n = 0;
        for (int r = box.lo[0]; r <= box.hi[0]; ++r)
            for (int g = box.lo[1]; g <= box.hi[1]; ++g)
                for (int b = box.lo[2]; b <= box.hi[2]; ++b)
                    if (uint32_t c = histogram[key(r, g, b)]) {
                        sum[0] += uint64_t(c) * r;
                        sum[1] += uint64_t(c) * g;
                        sum[2] += uint64_t(c) * b;
                        n += c;
                    }
        if (n == 0)
            continue;
        ISRGBQuad& e = palette[paletteCount++];
        // Scales the mean level from 0..31 to 0..255 with rounding: a mean of 16 gives (4080 + 15)
        // / 31 = 132, and 31 gives 255.
        auto level = [&](int k) { return static_cast<uint8_t>(((sum[k] * 255) / n + 15) / 31); };
        e.rgbRed = level(0);
        e.rgbGreen = level(1);
        e.rgbBlue = level(2);
        e.rgbReserved = 0;
    }
}
} // namespace

// Pictures of up to 256 colours are converted without loss; others get a median cut palette and
// nearest matches. palette must have room for 256 entries, and paletteCount receives the number
// used.
void QuantizeRGB(const uint8_t* rgb, uint32_t width, uint32_t height, uint8_t* dst,
                 ISRGBQuad* palette, uint32_t& paletteCount) {
    const size_t n = size_t(width) * height;
    std::unordered_map<uint32_t, uint8_t> exact;
    bool fits = true;
    for (size_t i = 0; i < n && fits; ++i) {
        const uint32_t c =
            (uint32_t(rgb[i * 3]) << 16) | (uint32_t(rgb[i * 3 + 1]) << 8) | rgb[i * 3 + 2];
        if (exact.count(c))
            continue;
        // The 257th distinct colour ends the exact attempt. Until then a new colour takes the
        // current map size as its index, so the palette follows the order of first appearance.
        if (exact.size() == 256)
            fits = false;
        else
            exact.emplace(c, static_cast<uint8_t>(exact.size()));
    }
    if (fits) {
        paletteCount = static_cast<uint32_t>(exact.size());
        for (const auto& [c, index] : exact)
            palette[index] = ISRGBQuad{uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), 0};
        for (size_t i = 0; i < n; ++i)
            dst[i] = exact[(uint32_t(rgb[i * 3]) << 16) | (uint32_t(rgb[i * 3 + 1]) << 8) |
                           rgb[i * 3 + 2]];
        return;
    }
    std::vector<uint32_t> histogram(32768, 0);
    for (size_t i = 0; i < n; ++i)
        ++histogram[size_t((rgb[i * 3] >> 3) << 10 | (rgb[i * 3 + 1] >> 3) << 5 |
                           (rgb[i * 3 + 2] >> 3))];
    MedianCut(histogram, palette, paletteCount);
    // The nearest entry is found once per 5-bit cell, from the first pixel that falls into it, and
    // reused for the rest. That limits the searches to 32768, at the price of slightly different
    // colours in a cell sharing one result.
    std::vector<int> cache(32768, -1);
    for (size_t i = 0; i < n; ++i) {
        const size_t k =
            size_t((rgb[i * 3] >> 3) << 10 | (rgb[i * 3 + 1] >> 3) << 5 | (rgb[i * 3 + 2] >> 3));
        if (cache[k] < 0)
            cache[k] = Nearest(rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2], palette, paletteCount);
        dst[i] = static_cast<uint8_t>(cache[k]);
    }
}

void DitherRGBToPalette(const uint8_t* rgb, uint32_t width, uint32_t height,
                        const ISRGBQuad* palette, uint32_t count, uint8_t* dst) {
    // Floyd-Steinberg error diffusion over two rows of errors.
    std::vector<int> errors(size_t(width + 2) * 3 * 2, 0);
    // Pixel x has its errors at slot x + 1. The spare slot at each end takes what spills over the
    // left and right edges, so the loop needs no edge tests.
    int* current = errors.data();
    int* next = errors.data() + size_t(width + 2) * 3;
    for (uint32_t y = 0; y < height; ++y) {
        // This row was the current one before the swap and still holds spent errors, which would
        // be added again if they were not cleared.
        std::fill(next, next + size_t(width + 2) * 3, 0);
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t* p = rgb + (size_t(y) * width + x) * 3;
            int v[3];
            for (int c = 0; c < 3; ++c)
                v[c] = std::clamp(p[c] + current[(x + 1) * 3 + c] / 16, 0, 255);
            const uint8_t index = Nearest(v[0], v[1], v[2], palette, count);
            dst[size_t(y) * width + x] = index;
            const int chosen[3] = {palette[index].rgbRed, palette[index].rgbGreen,
                                   palette[index].rgbBlue};
            // Errors are kept in sixteenths and divided when a pixel is read. The shares 7, 3, 5
            // and 1 add up to 16, so an error of 16 passes 7 levels to the right and 9 to the row
            // below.
            for (int c = 0; c < 3; ++c) {
                const int e = v[c] - chosen[c];
                current[(x + 2) * 3 + c] += e * 7;
                next[x * 3 + c] += e * 3;
                next[(x + 1) * 3 + c] += e * 5;
                next[(x + 2) * 3 + c] += e;
            }
        }
        std::swap(current, next);
    }
}

namespace {
// The source samples that make up one target sample, with their weights.
struct Taps {
    // Target sample d uses consecutive source samples from first[d] on, one for each entry in
    // weights[d]; the weights sum to 1 apart from rounding.
    std::vector<uint32_t> first;
    std::vector<std::vector<float>> weights;
};

Taps ComputeTaps(uint32_t srcN, uint32_t dstN, Filter filter) {
    Taps taps;
    taps.first.resize(dstN);
    taps.weights.resize(dstN);
    const double scale = double(srcN) / dstN;
    for (uint32_t d = 0; d < dstN; ++d) {
        std::vector<float>& w = taps.weights[d];
        if (filter == Filter::Nearest) {
            // Takes the source sample under the middle of the target one: 4 samples reduced to 2
            // pick 1 and 3. The limit guards the last index against rounding.
            taps.first[d] = std::min<uint32_t>(uint32_t((d + 0.5) * scale), srcN - 1);
            w.assign(1, 1.0f);
            continue;
        }
        if (filter == Filter::Box) {
            // Weights are the overlap of the target's span with each source sample. Reducing 3 to
            // 2, the first target spans 0 to 1.5 and gets 1 and 0.5, which become 2/3 and 1/3
            // below.
            const double a = d * scale, b = (d + 1) * scale;
            const uint32_t s0 = std::min<uint32_t>(uint32_t(a), srcN - 1);
            const uint32_t s1 = std::min<uint32_t>(uint32_t(std::ceil(b)), srcN);
            taps.first[d] = s0;
            for (uint32_t s = s0; s < std::max(s1, s0 + 1); ++s)
                w.push_back(
                    float(std::max(0.0, std::min<double>(b, s + 1) - std::max<double>(a, s))));
        } else {
            // A triangle that widens with reduction but never gets narrower than one sample, so
            // enlarging interpolates. From 2 to 4, target 1 has its centre at 0.25 and mixes the
            // samples 0.75 to 0.25.
            const double support = std::max(scale, 1.0);
            const double centre = (d + 0.5) * scale - 0.5;
            const long s0 = long(std::floor(centre - support)) + 1;
            const long s1 = long(std::ceil(centre + support)) - 1;
            const long lo = std::max(0L, s0), hi = std::min(long(srcN) - 1, s1);
            taps.first[d] = uint32_t(lo);
            for (long s = lo; s <= hi; ++s)
                w.push_back(float(std::max(0.0, 1.0 - std::fabs(s - centre) / support)));
            if (w.empty()) {
                taps.first[d] = uint32_t(std::clamp(long(std::lround(centre)), 0L, long(srcN) - 1));
                w.push_back(1.0f);
            }
        }
        float sum = 0;
        for (float v : w)
            sum += v;
        if (sum <= 0) {
            w.assign(1, 1.0f);
            continue;
        }
        // Samples cut off at the borders leave the weights short of their full sum; dividing by
        // the actual sum keeps edge pixels from turning darker.
        for (float& v : w)
            v /= sum;
    }
    return taps;
}

// Separable resampling of interleaved channels; with alpha (channel 3) the colour channels
// are weighted by it so that transparent pixels lend no colour to their neighbours.
void ResampleFloat(const uint8_t* src, uint32_t sw, uint32_t sh, uint32_t ch, bool alpha,
                   float* out, uint32_t dw, uint32_t dh, Filter filter) {
    // Columns are resampled first into a buffer of dw by sh, then rows from there. The work per
    // pixel thus grows with the sum of the two tap counts and not with their product.
    const Taps tx = ComputeTaps(sw, dw, filter), ty = ComputeTaps(sh, dh, filter);
    std::vector<float> pass(size_t(dw) * sh * ch, 0.0f);
    for (uint32_t y = 0; y < sh; ++y)
        for (uint32_t x = 0; x < dw; ++x) {
            float* o = &pass[(size_t(y) * dw + x) * ch];
            const auto& w = tx.weights[x];
            for (size_t k = 0; k < w.size(); ++k) {
                const uint8_t* p = src + (size_t(y) * sw + tx.first[x] + k) * ch;
                const float a = alpha ? p[3] / 255.0f : 1.0f;
                for (uint32_t c = 0; c < ch; ++c)
                    o[c] += w[k] * (alpha && c < 3 ? p[c] * a : p[c]);
            }
        }
    for (uint32_t y = 0; y < dh; ++y)
        for (uint32_t x = 0; x < dw; ++x) {
            float* o = out + (size_t(y) * dw + x) * ch;
            std::fill(o, o + ch, 0.0f);
            const auto& w = ty.weights[y];
            for (size_t k = 0; k < w.size(); ++k) {
                const float* p = &pass[(size_t(ty.first[y] + k) * dw + x) * ch];
                for (uint32_t c = 0; c < ch; ++c)
                    o[c] += w[k] * p[c];
            }
            if (alpha) {
                // Divides the alpha weighting out again. An opaque red of 255 mixed equally with a
                // clear green pixel gives 127.5 at alpha 127.5, so red returns to 255 and no green
                // appears. Where alpha is 0 the colour is set to 0.
                const float a = o[3] / 255.0f;
                for (int c = 0; c < 3; ++c)
                    o[c] = a > 0 ? o[c] / a : 0.0f;
            }
        }
}

// Rounds to the nearest level and clamps, so float error at the ends cannot wrap round in a byte.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}
} // namespace

// Four channels are taken as colour with alpha in the last place; any other count is filtered
// channel by channel, without weighting.
void ResampleColour(const uint8_t* src, uint32_t sw, uint32_t sh, uint32_t channels, uint8_t* dst,
                    uint32_t dw, uint32_t dh, Filter filter) {
    std::vector<float> out(size_t(dw) * dh * channels);
    ResampleFloat(src, sw, sh, channels, channels == 4, out.data(), dw, dh, filter);
    for (size_t i = 0; i < out.size(); ++i)
        dst[i] = ToByte(out[i]);
}

// Indexes are picked and never averaged, since the mean of indexes 2 and 4 would be entry 3, a
// colour that may have nothing to do with either.
void ResampleIndexes(const uint8_t* src, uint32_t sw, uint32_t sh, uint8_t* dst, uint32_t dw,
                     uint32_t dh) {
    const Taps tx = ComputeTaps(sw, dw, Filter::Nearest), ty = ComputeTaps(sh, dh, Filter::Nearest);
    for (uint32_t y = 0; y < dh; ++y)
        for (uint32_t x = 0; x < dw; ++x)
            dst[size_t(y) * dw + x] = src[size_t(ty.first[y]) * sw + tx.first[x]];
}

// Gives the share of set bits under each target pixel on a scale of 0 to 255. One set bit in a 2
// by 2 block reduced to one pixel gives 63.75.
static std::vector<float> OneBitCoverage(const uint8_t* src, uint32_t sw, uint32_t sh, uint32_t dw,
                                         uint32_t dh) {
    std::vector<uint8_t> bytes(size_t(sw) * sh);
    Unpack1To8(src, sw, sh, bytes.data());
    for (uint8_t& b : bytes)
        b = b ? 255 : 0;
    std::vector<float> cover(size_t(dw) * dh);
    ResampleFloat(bytes.data(), sw, sh, 1, false, cover.data(), dw, dh, Filter::Box);
    return cover;
}

void Resample1Bit(const uint8_t* src, uint32_t sw, uint32_t sh, uint8_t* dst, uint32_t dw,
                  uint32_t dh, int level) {
    const std::vector<float> cover = OneBitCoverage(src, sw, sh, dw, dh);
    const size_t rowBytes = (size_t(dw) + 7) / 8;
    // The bits are only ever set below, so the target has to start out cleared; this also leaves
    // the unused bits at the end of a row zero.
    std::memset(dst, 0, rowBytes * dh);
    // A pixel is set when its coverage reaches level less a half. At level 128 the limit is 127.5,
    // so a block with half its bits set still counts; a lower level keeps thin lines of set bits.
    for (uint32_t y = 0; y < dh; ++y)
        for (uint32_t x = 0; x < dw; ++x)
            if (cover[size_t(y) * dw + x] >= level - 0.5f)
                dst[y * rowBytes + x / 8] |= uint8_t(0x80 >> (x & 7));
}

void Resample1BitToGrey(const uint8_t* src, uint32_t sw, uint32_t sh, uint8_t* dst, uint32_t dw,
                        uint32_t dh, uint8_t grey0, uint8_t grey1) {
    const std::vector<float> cover = OneBitCoverage(src, sw, sh, dw, dh);
    for (size_t i = 0; i < cover.size(); ++i) {
        // The share of set bits moves the result from grey0 to grey1: with 0 and 200, a quarter
        // gives 50. The difference is a signed int, so grey1 may be the darker one.
        const float share = cover[i] / 255.0f;
        dst[i] = ToByte(grey0 + (grey1 - grey0) * share);
    }
}

} // namespace imagekit
