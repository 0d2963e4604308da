// PNG through libpng, from and to memory.
#include "common/ImageKit.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace imagekit {

namespace {
// Read position over a source already in memory; ReadData keeps pos at or below source->size, so
// size - pos cannot wrap.
struct MemoryReader {
    const Source* source;
    size_t pos;
};

// Hands libpng exactly the requested bytes or fails. png_error does not return: it ends in
// ThrowingError, which jumps out before the copy.
void ReadData(png_structp png, png_bytep out, png_size_t length) {
    auto* r = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (r->source->size - r->pos < length)
        png_error(png, "truncated");
    std::memcpy(out, r->source->data + r->pos, length);
    r->pos += length;
}

// Appends, so bytes already in the vector stay in front, and a write that fails midway leaves its
// partial output there.
void WriteData(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Given a null flush callback, libpng would install its own, which treats the io pointer as a
// FILE.
void FlushData(png_structp) {}

// Keeps libpng's warnings off stderr, including those for discarded ancillary chunks.
void Quiet(png_structp, png_const_charp) {}

// Lands at the caller's setjmp, where the error code is returned. That setjmp must come before the
// libpng calls that can fail, or libpng aborts the process.
void ThrowingError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

// Owns a read structure and its info for the lifetime of one read.
struct ReadSession {
    png_structp png = nullptr;
    png_infop info = nullptr;
    // libpng keeps this member's address, so a session must stay where it was constructed.
    MemoryReader reader;
    explicit ReadSession(const Source& s) : reader{&s, 0} {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, ThrowingError, Quiet);
        if (png)
            info = png_create_info_struct(png);
        if (png && info) {
            png_set_read_fn(png, &reader, ReadData);
            // A bad checksum on a chunk the picture is made of (its header, palette or image
            // data) is a damaged file. One on an ancillary chunk (a text, a time, a colour
            // hint) only loses that chunk, as in every libpng-based viewer: refusing the
            // picture for it would refuse files other tools show.
            png_set_crc_action(png, PNG_CRC_ERROR_QUIT, PNG_CRC_WARN_DISCARD);
        }
    }
    // Also runs after a failed creation; libpng accepts null structures here.
    ~ReadSession() { png_destroy_read_struct(&png, &info, nullptr); }
    bool ok() const { return png && info; }
};

// Needs png_read_info first.
void FillHeader(png_structp png, png_infop info, Header& h) {
    h.width = png_get_image_width(png, info);
    h.height = png_get_image_height(png, info);
    h.colorType = png_get_color_type(png, info);
    // Bits per pixel as stored in the file: 8-bit RGBA gives 32, 16-bit RGB gives 48.
    h.bits = png_get_bit_depth(png, info) * png_get_channels(png, info);
    png_uint_32 x = 0, y = 0;
    int unit = 0;
    if (png_get_pHYs(png, info, &x, &y, &unit)) {
        h.resolution.x = x;
        h.resolution.y = y;
        h.resolution.unit = unit;
    }
}
} // namespace

int ReadHeaderPNG(const Source& s, Header& h) {
    ReadSession session(s);
    if (!session.ok())
        return IS_ERR_MEMORY;
    if (setjmp(png_jmpbuf(session.png)))
        return IS_ERR_BAD_DATA;
    // Stops at the first image data chunk, so damaged pixels go unnoticed here.
    png_read_info(session.png, session.info);
    FillHeader(session.png, session.info, h);
    return IS_OK;
}

// On failure r may already hold a size, a palette or some of the rows, so callers must go by the
// return code.
int ReadPNG(const Source& s, Raster& r) {
    ReadSession session(s);
    if (!session.ok())
        return IS_ERR_MEMORY;
    png_structp png = session.png;
    png_infop info = session.info;
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png)))
        return IS_ERR_BAD_DATA;
    png_read_info(png, info);
    Header h;
    FillHeader(png, info, h);
    if (int rc = CheckSize(h.width, h.height, s.size, density::kDeflate))
        return rc;
    const int colorType = h.colorType;
    const int depth = png_get_bit_depth(png, info);
    r.width = h.width;
    r.height = h.height;
    r.paletteCount = 0;
    // 16-bit grey fails the depth test and is expanded to RGB below.
    if ((colorType == PNG_COLOR_TYPE_PALETTE || colorType == PNG_COLOR_TYPE_GRAY) && depth <= 8) {
        // Indexed or grey: kept as indexes, 1-bit files as packed bits.
        if (colorType == PNG_COLOR_TYPE_PALETTE) {
            png_colorp palette = nullptr;
            int count = 0;
            png_get_PLTE(png, info, &palette, &count);
            png_bytep alpha = nullptr;
            int alphaCount = 0;
            png_color_16p unused = nullptr;
            png_get_tRNS(png, info, &alpha, &alphaCount, &unused);
            // Entries past the end of tRNS are opaque. With four colours and tRNS bytes 10, 0 the
            // alphas are 10, 0, 255, 255; with no tRNS they are all 0.
            for (int i = 0; i < count && i < 256; ++i)
                r.palette[i] =
                    ISRGBQuad{palette[i].blue, palette[i].green, palette[i].red,
                              uint8_t(i < alphaCount ? alpha[i] : (alphaCount ? 255 : 0))};
            r.paletteCount = uint32_t(count);
        } else {
            const int levels = 1 << depth;
            for (int i = 0; i < levels; ++i) {
                // Spreads the levels over 0 to 255: depth 2 gives 0, 85, 170, 255.
                const uint8_t v = uint8_t(i * 255 / (levels - 1));
                r.palette[i] = ISRGBQuad{v, v, v, 0};
            }
            r.paletteCount = uint32_t(levels);
        }
        if (depth == 1) {
            r.bits = 1;
        } else {
            r.bits = 8;
            // Unpacks 2- and 4-bit pixels to one per byte without scaling, so the values still
            // index the palette.
            png_set_packing(png);
        }
    } else {
        png_set_expand(png);
        png_set_strip_16(png);
        if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb(png);
        // png_set_expand turns tRNS into an alpha channel, so such a picture needs 32 bits even
        // when its colour type has no alpha.
        const bool alpha =
            (colorType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
        r.bits = alpha ? 32 : 24;
    }
    png_set_interlace_handling(png);
    // Applies the transformations requested above; only then does png_get_rowbytes report the size
    // of the converted rows.
    png_read_update_info(png, info);
    const size_t rowBytes = r.RowBytes();
    // libpng writes full rows through pointers spaced rowBytes apart, so both sizes must agree or
    // rows would overlap or overrun.
    if (png_get_rowbytes(png, info) != rowBytes)
        return IS_ERR_BAD_DATA;
    r.pixels.assign(rowBytes * r.height, 0);
    rows.resize(r.height);
    for (uint32_t y = 0; y < r.height; ++y)
        rows[y] = r.pixels.data() + y * rowBytes;
    png_read_image(png, rows.data());
    // Reads on to the end chunk, so a file cut off after its pixels is still refused.
    png_read_end(png, nullptr);
    return IS_OK;
}

int WritePNG(const RasterView& img, const WriteSettings& settings, std::vector<uint8_t>& out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, ThrowingError, Quiet);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        return IS_ERR_MEMORY;
    }
    // Built before setjmp, so an error jump stays within its scope and the vector is still
    // destroyed on return.
    std::vector<png_bytep> rows(img.height);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return IS_ERR_FILE_WRITE;
    }
    png_set_write_fn(png, &out, WriteData, FlushData);
    int colorType, depth = 8;
    switch (img.bits) {
    case 1:
    case 8:
        colorType = PNG_COLOR_TYPE_PALETTE;
        depth = int(img.bits);
        break;
    case 24:
        colorType = PNG_COLOR_TYPE_RGB;
        break;
    case 32:
        colorType = PNG_COLOR_TYPE_RGB_ALPHA;
        break;
    default:
        png_destroy_write_struct(&png, &info);
        return IS_ERR_BAD_PARAM;
    }
    png_set_IHDR(png, info, img.width, img.height, depth, colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        // PNG needs at least one entry and no more than the depth can index: at depth 1, a count
        // of 200 becomes 2 and 0 becomes 1.
        const uint32_t count =
            std::max<uint32_t>(1, std::min<uint32_t>(img.paletteCount, 1u << depth));
        png_color palette[256] = {};
        for (uint32_t i = 0; i < count; ++i)
            palette[i] =
                png_color{img.palette[i].rgbRed, img.palette[i].rgbGreen, img.palette[i].rgbBlue};
        png_set_PLTE(png, info, palette, int(count));
        if (img.transparentIndex >= 0 && uint32_t(img.transparentIndex) < count) {
            png_byte alpha[256];
            std::memset(alpha, 255, sizeof alpha);
            alpha[img.transparentIndex] = 0;
            // Entries after the transparent one default to opaque and are left out: index 5 writes
            // five 255s and a 0.
            png_set_tRNS(png, info, alpha, img.transparentIndex + 1, nullptr);
        }
    }
    const Resolution& res = settings.resolution;
    // pHYs holds whole numbers: fractions are dropped, and a value below 1, which would become 0,
    // leaves the chunk out.
    if (res.x >= 1 && res.y >= 1)
        png_set_pHYs(png, info, png_uint_32(res.x), png_uint_32(res.y),
                     res.unit == 1 ? PNG_RESOLUTION_METER : PNG_RESOLUTION_UNKNOWN);
    // Writes the header chunks, so the palette, transparency and resolution must be set by now.
    png_write_info(png, info);
    const size_t rowBytes = img.RowBytes();
    // The cast only satisfies libpng's signature; it copies each row before filtering it.
    for (uint32_t y = 0; y < img.height; ++y)
        rows[y] = const_cast<png_bytep>(img.pixels + y * rowBytes);
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return IS_OK;
}

} // namespace imagekit
