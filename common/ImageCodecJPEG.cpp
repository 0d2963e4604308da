// JPEG through libjpeg, from and to memory.
#include "common/ImageKit.h"

#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>

namespace imagekit {

namespace {
struct ErrorManager {
    jpeg_error_mgr base;
    jmp_buf jump;
};

void OnError(j_common_ptr cinfo) {
    longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}
void OnMessage(j_common_ptr, int) {}

// libjpeg only warns where data is missing or wrong, fills the rest of the picture with grey
// and goes on. A picture cut short (an interrupted download or copy) or with a bad scan is a
// damaged file to us, never a picture: such a warning ends the read as an error does. The
// warnings that leave every pixel as the file means it stay warnings: an unknown JFIF revision
// or Adobe transform, a bad ICC marker (no profile is used), odd scan parameters of a
// sequential file (they are not used), and stray bytes between segments, which many cameras
// write and every viewer skips.
bool LosesPixels(int messageCode) {
    switch (messageCode) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_BOGUS_PROGRESSION:
        return true;
    default:
        return false;
    }
}

// Level -1 is a warning; higher levels are trace messages.
void OnReadMessage(j_common_ptr cinfo, int level) {
    if (level < 0 && LosesPixels(cinfo->err->msg_code))
        OnError(cinfo);
}

struct Decompressor {
    jpeg_decompress_struct cinfo{};
    ErrorManager err{};
    Decompressor() {
        cinfo.err = jpeg_std_error(&err.base);
        err.base.error_exit = OnError;
        err.base.emit_message = OnReadMessage;
    }
    ~Decompressor() { jpeg_destroy_decompress(&cinfo); }
};

void FillHeader(const jpeg_decompress_struct& c, Header& h) {
    h.width = c.image_width;
    h.height = c.image_height;
    h.bits = 8u * unsigned(c.num_components);
    if (c.saw_JFIF_marker) {
        h.resolution.x = c.X_density;
        h.resolution.y = c.Y_density;
        h.resolution.unit = c.density_unit;
    }
}
} // namespace

int ReadHeaderJPEG(const Source& s, Header& h) {
    Decompressor d;
    if (setjmp(d.err.jump))
        return IS_ERR_BAD_DATA;
    jpeg_create_decompress(&d.cinfo);
    jpeg_mem_src(&d.cinfo, s.data, static_cast<unsigned long>(s.size));
    jpeg_read_header(&d.cinfo, TRUE);
    FillHeader(d.cinfo, h);
    return IS_OK;
}

int ReadJPEG(const Source& s, Raster& r) {
    Decompressor d;
    std::vector<uint8_t> cmyk;
    if (setjmp(d.err.jump))
        return IS_ERR_BAD_DATA;
    jpeg_create_decompress(&d.cinfo);
    jpeg_mem_src(&d.cinfo, s.data, static_cast<unsigned long>(s.size));
    jpeg_read_header(&d.cinfo, TRUE);
    if (int rc = CheckSize(d.cinfo.image_width, d.cinfo.image_height, s.size, density::kJpeg))
        return rc;
    const bool grey = d.cinfo.num_components == 1;
    const bool isCmyk =
        d.cinfo.jpeg_color_space == JCS_CMYK || d.cinfo.jpeg_color_space == JCS_YCCK;
    d.cinfo.out_color_space = grey ? JCS_GRAYSCALE : isCmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&d.cinfo);
    r.width = d.cinfo.output_width;
    r.height = d.cinfo.output_height;
    r.bits = grey ? 8 : 24;
    r.pixels.resize(r.RowBytes() * r.height);
    if (grey) {
        for (int i = 0; i < 256; ++i)
            r.palette[i] = ISRGBQuad{uint8_t(i), uint8_t(i), uint8_t(i), uint8_t(i)};
        r.paletteCount = 256;
    }
    const size_t outRow = size_t(r.width) * unsigned(d.cinfo.output_components);
    cmyk.resize(isCmyk ? outRow : 0);
    while (d.cinfo.output_scanline < d.cinfo.output_height) {
        const uint32_t y = d.cinfo.output_scanline;
        JSAMPROW row = isCmyk ? cmyk.data() : r.pixels.data() + y * r.RowBytes();
        jpeg_read_scanlines(&d.cinfo, &row, 1);
        if (isCmyk) {
            // Adobe writes CMYK inverted: each stored value is 255 minus the ink.
            uint8_t* out = r.pixels.data() + y * r.RowBytes();
            for (uint32_t x = 0; x < r.width; ++x) {
                const uint8_t* p = &cmyk[x * 4];
                for (int c = 0; c < 3; ++c)
                    out[x * 3 + c] = uint8_t((p[c] * p[3] + 127) / 255);
            }
        }
    }
    jpeg_finish_decompress(&d.cinfo);
    return IS_OK;
}

int WriteJPEG(const RasterView& img, const WriteSettings& settings, std::vector<uint8_t>& out) {
    if (img.bits != 8 && img.bits != 24)
        return IS_ERR_BAD_PARAM;
    if (img.width == 0 || img.height == 0)
        return IS_ERR_BAD_PARAM;
    jpeg_compress_struct cinfo{};
    ErrorManager err{};
    cinfo.err = jpeg_std_error(&err.base);
    err.base.error_exit = OnError;
    err.base.emit_message = OnMessage;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
        return IS_ERR_FILE_WRITE;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = img.width;
    cinfo.image_height = img.height;
    cinfo.input_components = img.bits == 8 ? 1 : 3;
    cinfo.in_color_space = img.bits == 8 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo,
                     settings.jpegQuality < 0     ? 0
                     : settings.jpegQuality > 100 ? 100
                                                  : settings.jpegQuality,
                     TRUE);
    if (settings.jpegProgressive)
        jpeg_simple_progression(&cinfo);
    const Resolution& res = settings.resolution;
    cinfo.write_JFIF_header = TRUE;
    if (res.x >= 1 && res.y >= 1 && res.x <= 65535 && res.y <= 65535) {
        cinfo.density_unit = UINT8(res.unit >= 0 && res.unit <= 2 ? res.unit : 0);
        cinfo.X_density = UINT16(res.x);
        cinfo.Y_density = UINT16(res.y);
    }
    jpeg_start_compress(&cinfo, TRUE);
    const size_t rowBytes = img.RowBytes();
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(img.pixels + cinfo.next_scanline * rowBytes);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    out.assign(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return IS_OK;
}

} // namespace imagekit
