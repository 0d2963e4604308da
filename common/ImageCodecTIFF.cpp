// TIFF through libtiff, from and to memory.
#include "common/ImageKit.h"
#include "common/LazyLibrary.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstring>

namespace imagekit {

namespace {
// Opened with the first TIFF picture; the names below hide the header's declarations.
CLazyLibrary g_tiff{VRK_LIBTIFF_SONAME};
// Every libtiff function called below has a line here. A new call needs one too, or its name would
// mean the header's declaration and not the one bound to g_tiff. TIFFGetR and its kin are macros
// and need none.
VRK_LAZY_FUNCTION(g_tiff, TIFFClientOpen);
VRK_LAZY_FUNCTION(g_tiff, TIFFClose);
VRK_LAZY_FUNCTION(g_tiff, TIFFDefaultStripSize);
VRK_LAZY_FUNCTION(g_tiff, TIFFGetField);
VRK_LAZY_FUNCTION(g_tiff, TIFFGetFieldDefaulted);
VRK_LAZY_FUNCTION(g_tiff, TIFFIsTiled);
VRK_LAZY_FUNCTION(g_tiff, TIFFReadRGBAImageOriented);
VRK_LAZY_FUNCTION(g_tiff, TIFFReadScanline);
VRK_LAZY_FUNCTION(g_tiff, TIFFScanlineSize);
VRK_LAZY_FUNCTION(g_tiff, TIFFSetDirectory);
VRK_LAZY_FUNCTION(g_tiff, TIFFSetErrorHandler);
VRK_LAZY_FUNCTION(g_tiff, TIFFSetField);
VRK_LAZY_FUNCTION(g_tiff, TIFFSetWarningHandler);
VRK_LAZY_FUNCTION(g_tiff, TIFFWriteDirectory);
VRK_LAZY_FUNCTION(g_tiff, TIFFWriteScanline);

// A memory stream for libtiff: reading from a source, or writing into a growing buffer.
struct Stream {
    // The stream owns neither buffer. For reading, data and size describe the source and out is
    // null; for writing, out is the target, and data and size follow it as WriteProc fills it. pos
    // may lie beyond size.
    const uint8_t* data = nullptr;
    std::vector<uint8_t>* out = nullptr;
    size_t size = 0;
    size_t pos = 0;
};

// Returns what is left, up to n bytes, so a read near the end comes back short: with size 100 and
// pos 90, a request for 20 yields 10. A position past the end yields 0 and not a wrapped
// difference.
tmsize_t ReadProc(thandle_t h, void* buf, tmsize_t n) {
    auto* s = static_cast<Stream*>(h);
    const size_t available = s->pos < s->size ? s->size - s->pos : 0;
    const size_t count = std::min(available, size_t(n));
    if (count)
        std::memcpy(buf, s->data + s->pos, count);
    s->pos += count;
    return tmsize_t(count);
}

tmsize_t WriteProc(thandle_t h, void* buf, tmsize_t n) {
    auto* s = static_cast<Stream*>(h);
    // A stream opened on a source has no target buffer; reporting zero bytes written makes libtiff
    // see a failed write.
    if (!s->out)
        return 0;
    // Grows the buffer when the write passes its end, and a gap left by a seek is filled with
    // zeros. A write inside the buffer replaces bytes in place, as when libtiff goes back to set a
    // directory offset.
    if (s->pos + size_t(n) > s->out->size())
        s->out->resize(s->pos + size_t(n));
    std::memcpy(s->out->data() + s->pos, buf, size_t(n));
    s->pos += size_t(n);
    // Growing may have moved the buffer, so data is taken anew; ReadProc would otherwise read from
    // the old address.
    s->size = s->out->size();
    s->data = s->out->data();
    return n;
}

toff_t SeekProc(thandle_t h, toff_t off, int whence) {
    auto* s = static_cast<Stream*>(h);
    int64_t base = whence == SEEK_CUR ? int64_t(s->pos) : whence == SEEK_END ? int64_t(s->size) : 0;
    // toff_t is unsigned, so a step backwards arrives as a huge number and the cast makes it
    // negative again: pos 50 with SEEK_CUR and -8 gives 42. A target past the end is accepted.
    const int64_t target = base + int64_t(off);
    if (target < 0)
        return toff_t(-1);
    s->pos = size_t(target);
    return toff_t(s->pos);
}

// Nothing is released here, because the bytes and the buffer belong to the caller of the read and
// write functions.
int CloseProc(thandle_t) {
    return 0;
}
toff_t SizeProc(thandle_t h) {
    return static_cast<Stream*>(h)->size;
}
// Zero means that no mapping is offered, so libtiff fetches its bytes through ReadProc and
// UnmapProc has nothing to undo.
int MapProc(thandle_t, void**, toff_t*) {
    return 0;
}
void UnmapProc(thandle_t, void*, toff_t) {}

// libtiff's errors while a picture is read, counted: some of its readers report a strip they
// could not read or decode and go on with the next, leaving that strip blank.
thread_local int t_errors = 0;
// The message text is dropped, since ReadTIFF needs to know just whether the count is above zero.
void CountError(const char*, const char*, va_list) {
    ++t_errors;
}

// Keeps libtiff from printing while it is in use, and counts its errors.
struct Quiet {
    // These are the handlers that were in force before, put back by the destructor. The
    // constructor already calls libtiff, so a Quiet is created after g_tiff.Open() has succeeded.
    TIFFErrorHandler error, warning;
    Quiet() : error(TIFFSetErrorHandler(CountError)), warning(TIFFSetWarningHandler(nullptr)) {}
    ~Quiet() {
        TIFFSetErrorHandler(error);
        TIFFSetWarningHandler(warning);
    }
};

// Closes the handle on whichever return path is taken. Declare it after the Stream and the Quiet:
// locals are destroyed in reverse order, and TIFFClose may still use the stream and report errors.
struct File {
    TIFF* tif;
    explicit File(TIFF* t) : tif(t) {}
    ~File() {
        if (tif)
            TIFFClose(tif);
    }
};

// libtiff keeps the address of the stream for its later calls, so the stream must outlive the
// handle. The "m" in the mode turns memory mapping off.
TIFF* OpenRead(Stream& s) {
    return TIFFClientOpen("memory", "rm", &s, ReadProc, WriteProc, SeekProc, CloseProc, SizeProc,
                          MapProc, UnmapProc);
}

void FillHeader(TIFF* tif, Header& h) {
    // TIFFGetField leaves a variable alone when its tag is absent, so these starting values count:
    // a missing width stays 0, which CheckSize refuses later. The call is variadic, so each
    // variable must have exactly the type libtiff stores for that tag.
    uint32_t w = 0, ht = 0;
    uint16_t bps = 1, spp = 1, unit = RESUNIT_INCH;
    float x = 0, y = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &ht);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bps);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &spp);
    h.width = w;
    h.height = ht;
    // Bits for a whole pixel, not for a sample: three samples of 8 bits give 24.
    h.bits = uint32_t(bps) * spp;
    // A resolution is taken over when both axes are present; with one missing, the header keeps
    // what it had.
    if (TIFFGetField(tif, TIFFTAG_XRESOLUTION, &x) && TIFFGetField(tif, TIFFTAG_YRESOLUTION, &y)) {
        TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
        h.resolution.x = x;
        h.resolution.y = y;
        h.resolution.unit = unit;
    }
}

// Scanline reading of 1-bit and up-to-8-bit single-sample images, keeping their indexes.
int ReadIndexed(TIFF* tif, uint16_t bps, uint16_t photometric, Raster& r) {
    const tmsize_t scan = TIFFScanlineSize(tif);
    if (scan <= 0)
        return IS_ERR_BAD_DATA;
    std::vector<uint8_t> line(size_t(scan) + 8, 0);
    const int levels = 1 << bps;
    // The depth is set before RowBytes is asked for, as the row size depends on it. Samples of 2
    // and 4 bits are widened to one byte each, while 1-bit rows stay packed.
    r.bits = bps == 1 ? 1 : 8;
    r.pixels.assign(r.RowBytes() * r.height, 0);
    for (uint32_t y = 0; y < r.height; ++y) {
        if (TIFFReadScanline(tif, line.data(), y, 0) < 0)
            return IS_ERR_BAD_DATA;
        uint8_t* out = r.pixels.data() + y * r.RowBytes();
        if (bps == 1) {
            std::memcpy(out, line.data(), std::min(r.RowBytes(), size_t(scan)));
            continue;
        }
        for (uint32_t x = 0; x < r.width; ++x) {
            // Samples are packed from the high bit down. With 4 bits, x = 3 starts at bit 12, so
            // it is byte 1 shifted by 8 - 4 - 4 = 0, its low half; x = 2 takes the high half.
            const size_t bit = size_t(x) * bps;
            out[x] = uint8_t((line[bit / 8] >> (8 - bps - bit % 8)) & (levels - 1));
        }
    }
    if (photometric == PHOTOMETRIC_PALETTE) {
        uint16_t *red, *green, *blue;
        if (!TIFFGetField(tif, TIFFTAG_COLORMAP, &red, &green, &blue))
            return IS_ERR_BAD_DATA;
        // Colour map entries have 16 bits and the high byte is kept, so the 51400 that WriteTIFF
        // stores for a level of 200 comes back as 200.
        for (int i = 0; i < levels; ++i)
            r.palette[i] =
                ISRGBQuad{uint8_t(blue[i] >> 8), uint8_t(green[i] >> 8), uint8_t(red[i] >> 8), 0};
    } else {
        // Grey levels are spread over the full range: 2 bits give 0, 85, 170 and 255. For
        // white-is-zero files the palette is turned round and the stored indexes stay as they are.
        for (int i = 0; i < levels; ++i) {
            uint8_t v = uint8_t(i * 255 / (levels - 1));
            if (photometric == PHOTOMETRIC_MINISWHITE)
                v = uint8_t(255 - v);
            r.palette[i] = ISRGBQuad{v, v, v, 0};
        }
    }
    r.paletteCount = uint32_t(levels);
    return IS_OK;
}
// Scanline reading of plain 8-bit RGB and RGB with unassociated alpha, as stored.
int ReadRGB(TIFF* tif, uint16_t spp, Raster& r) {
    r.bits = spp == 4 ? 32 : 24;
    const tmsize_t scan = TIFFScanlineSize(tif);
    // Each row copy below takes RowBytes from the line buffer, which holds scan bytes; a shorter
    // scanline would be read past its end.
    if (scan < tmsize_t(r.RowBytes()))
        return IS_ERR_BAD_DATA;
    std::vector<uint8_t> line(static_cast<size_t>(scan));
    r.pixels.resize(r.RowBytes() * r.height);
    for (uint32_t y = 0; y < r.height; ++y) {
        if (TIFFReadScanline(tif, line.data(), y, 0) < 0)
            return IS_ERR_BAD_DATA;
        std::memcpy(r.pixels.data() + y * r.RowBytes(), line.data(), r.RowBytes());
    }
    r.paletteCount = 0;
    return IS_OK;
}

// The pixels of the current directory, whose size is already in the raster.
int ReadPixels(TIFF* tif, Raster& r) {
    // Photometric is fetched without libtiff's defaults, so the value set here stands when the tag
    // is absent.
    uint16_t bps = 1, spp = 1, photometric = PHOTOMETRIC_MINISWHITE, planar = PLANARCONFIG_CONTIG;
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bps);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &spp);
    TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    // Tiled pictures are kept out of both direct paths because libtiff's scanline calls work on
    // strips only.
    const bool indexed =
        spp == 1 && (bps == 1 || bps == 2 || bps == 4 || bps == 8) &&
        (photometric == PHOTOMETRIC_PALETTE || photometric == PHOTOMETRIC_MINISBLACK ||
         photometric == PHOTOMETRIC_MINISWHITE) &&
        !TIFFIsTiled(tif);
    if (indexed)
        return ReadIndexed(tif, bps, photometric, r);
    uint16_t extraCount = 0;
    uint16_t* extra = nullptr;
    TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extra);
    // extra is looked at only when extraCount is 1, since it stays null without the tag. Alpha
    // already multiplied into the colours fails this test and goes to the RGBA reader.
    if (photometric == PHOTOMETRIC_RGB && bps == 8 && (spp == 3 || spp == 4) &&
        planar == PLANARCONFIG_CONTIG && !TIFFIsTiled(tif) &&
        (spp == 3 || (extraCount == 1 && extra[0] == EXTRASAMPLE_UNASSALPHA)))
        return ReadRGB(tif, spp, r);

    // Everything else goes through libtiff's RGBA reader, stopping at the first strip or tile
    // it cannot read.
    std::vector<uint32_t> rgba(size_t(r.width) * r.height);
    // The top-left orientation makes row 0 the top one, as the raster expects; libtiff's plain
    // RGBA call starts at the bottom.
    if (!TIFFReadRGBAImageOriented(tif, r.width, r.height, rgba.data(), ORIENTATION_TOPLEFT, 1))
        return IS_ERR_BAD_DATA;
    r.bits = extraCount > 0 ? 32 : 24;
    const uint32_t step = r.bits / 8;
    r.pixels.resize(r.RowBytes() * r.height);
    for (size_t i = 0; i < rgba.size(); ++i) {
        uint8_t* p = &r.pixels[i * step];
        const uint32_t v = rgba[i];
        p[0] = uint8_t(TIFFGetR(v));
        p[1] = uint8_t(TIFFGetG(v));
        p[2] = uint8_t(TIFFGetB(v));
        if (step == 4) {
            // The RGBA reader hands out colours multiplied by alpha.
            const uint8_t a = uint8_t(TIFFGetA(v));
            p[3] = a;
            // Divides the alpha out again with rounding: a stored 64 at alpha 128 gives (16320 +
            // 64) / 128 = 128. Alpha 0 skips the loop, which avoids a division by zero, and the
            // cap keeps a colour larger than its alpha within a byte.
            for (int c = 0; c < 3 && a; ++c)
                p[c] = uint8_t(std::min(255, (p[c] * 255 + a / 2) / a));
        }
    }
    r.paletteCount = 0;
    return IS_OK;
}
} // namespace

const std::string& TIFFLibraryError() {
    return g_tiff.Error();
}

// Opening already loads the first directory, so the header describes the first page; no pixels are
// read and no size limit is applied.
int ReadHeaderTIFF(const Source& src, Header& h) {
    if (!g_tiff.Open())
        return IS_ERR_NO_LIBRARY;
    Quiet quiet;
    Stream s{src.data, nullptr, src.size, 0};
    File f(OpenRead(s));
    if (!f.tif)
        return IS_ERR_BAD_DATA;
    FillHeader(f.tif, h);
    return IS_OK;
}

int ReadTIFF(const Source& src, int page, Raster& r) {
    if (!g_tiff.Open())
        return IS_ERR_NO_LIBRARY;
    Quiet quiet;
    Stream s{src.data, nullptr, src.size, 0};
    File f(OpenRead(s));
    if (!f.tif)
        return IS_ERR_BAD_DATA;
    // Pages count from 0. The negative test comes before the cast because tdir_t is unsigned.
    if (page < 0 || !TIFFSetDirectory(f.tif, tdir_t(page)))
        return IS_ERR_BAD_PARAM;
    Header h;
    FillHeader(f.tif, h);
    // The size is checked on the chosen page, since pages may differ, and before ReadPixels
    // allocates anything from it.
    if (int rc = CheckSize(h.width, h.height, src.size, density::kDeflate))
        return rc;
    r.width = h.width;
    r.height = h.height;
    // A strip that could not be read or decoded (a file cut short, a broken compressed
    // stream) makes the file damaged, even where libtiff went on past it.
    t_errors = 0;
    const int rc = ReadPixels(f.tif, r);
    // A failure code from ReadPixels is passed on as it is; a success with counted errors becomes
    // damaged data, though the raster has been filled by then.
    return rc == IS_OK && t_errors ? IS_ERR_BAD_DATA : rc;
}

int WriteTIFF(const RasterView& img, const WriteSettings& settings, std::vector<uint8_t>& out) {
    if (!g_tiff.Open())
        return IS_ERR_NO_LIBRARY;
    Quiet quiet;
    if (img.width == 0 || img.height == 0)
        return IS_ERR_BAD_PARAM;
    out.clear();
    Stream s{nullptr, &out, 0, 0};
    File f(TIFFClientOpen("memory", "w", &s, ReadProc, WriteProc, SeekProc, CloseProc, SizeProc,
                          MapProc, UnmapProc));
    if (!f.tif)
        return IS_ERR_FILE_WRITE;
    TIFF* tif = f.tif;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, img.width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, img.height);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
    // libtiff refuses a compression it was built without, and that is reported as a bad parameter
    // before any pixels are written.
    if (!TIFFSetField(tif, TIFFTAG_COMPRESSION, uint16_t(settings.tiffCompression)))
        return IS_ERR_BAD_PARAM;
    std::vector<uint16_t> map(3 * 256, 0);
    switch (img.bits) {
    case 1: {
        // Stored as grey levels: which value is black follows the palette.
        const auto lum = [&](int i) {
            const ISRGBQuad& e = img.palette[i];
            return e.rgbRed * 3 + e.rgbGreen * 6 + e.rgbBlue;
        };
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 1);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
        // With entry 0 black and entry 1 white the sums are 0 and 2550, so zero is black. Swapped
        // entries change this tag alone and leave the bits untouched. Equal entries count as black
        // first.
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC,
                     lum(0) > lum(1) ? PHOTOMETRIC_MINISWHITE : PHOTOMETRIC_MINISBLACK);
        break;
    }
    case 8:
        // All 256 entries are read, so the palette must have that many whatever number is in use.
        // Multiplying by 257 spreads a byte over 16 bits: 255 becomes 65535.
        for (uint32_t i = 0; i < 256; ++i) {
            const ISRGBQuad& e = img.palette[i];
            map[i] = uint16_t(e.rgbRed * 257);
            map[256 + i] = uint16_t(e.rgbGreen * 257);
            map[512 + i] = uint16_t(e.rgbBlue * 257);
        }
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE);
        TIFFSetField(tif, TIFFTAG_COLORMAP, map.data(), map.data() + 256, map.data() + 512);
        break;
    case 24:
    case 32:
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, img.bits / 8);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        if (img.bits == 32) {
            // Marks the fourth sample as alpha not multiplied into the colours, the form that
            // ReadRGB takes back unchanged.
            const uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
            TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
        }
        break;
    default:
        return IS_ERR_BAD_PARAM;
    }
    const Resolution& res = settings.resolution;
    // Resolution tags are left out unless both axes are positive. A unit outside 1 to 3 is written
    // as 1, which in TIFF means no absolute unit.
    if (res.x > 0 && res.y > 0) {
        TIFFSetField(tif, TIFFTAG_XRESOLUTION, float(res.x));
        TIFFSetField(tif, TIFFTAG_YRESOLUTION, float(res.y));
        TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT,
                     uint16_t(res.unit >= 1 && res.unit <= 3 ? res.unit : 1));
    }
    const size_t rowBytes = img.RowBytes();
    std::vector<uint8_t> line(rowBytes);
    for (uint32_t y = 0; y < img.height; ++y) {
        // libtiff may alter the line it is given while encoding, so it gets a copy and the
        // caller's pixels stay intact.
        std::memcpy(line.data(), img.pixels + y * rowBytes, rowBytes);
        if (TIFFWriteScanline(tif, line.data(), y, 0) < 0)
            return IS_ERR_FILE_WRITE;
    }
    // Flushes the last strip and writes the directory here, where a failure can still be returned;
    // TIFFClose has no result to test.
    if (!TIFFWriteDirectory(tif))
        return IS_ERR_FILE_WRITE;
    return IS_OK;
}

} // namespace imagekit
