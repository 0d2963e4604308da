// Reading and writing image files for the image object.
#include "common/ISImageEx.h"

#include "common/ImageFileType.h"

#include "platform/AtomicWrite.h"

#include <cerrno>
#include <cmath>
#include <cstring>

using namespace imagekit;

namespace {
// Missing pixels and an unknown type share the code 5, so a caller of SaveFile or WriteImage
// cannot tell from the result which of the two it met.
constexpr int kNoPixels = 5;
constexpr int kNoType = 5;
constexpr int kEmptyPath = 2;

// The depth each type is read at.
uint32_t BitsReadFor(int type) {
    // ReadImage passes this depth to Coerce, so the depth after a load depends on the type code
    // and not on what the file stored. WBMP is held at 8 bits although it carries two palette
    // entries, while the TIFF_1, PNG_1 and BMP_1 types stay packed at 1 bit.
    switch (type) {
    case IS_TYPE_JPG_GREY:
    case IS_TYPE_BMP_8:
    case IS_TYPE_PCX_8:
    case IS_TYPE_PNG_8:
    case IS_TYPE_TIFF_8:
    case IS_TYPE_TGA_8:
    case IS_TYPE_PSD_8:
    case IS_TYPE_WBMP:
    case IS_TYPE_GIF:
        return 8;
    case IS_TYPE_PNG_ALPHA:
    case IS_TYPE_TIFF_ALPHA:
        return 32;
    case IS_TYPE_TIFF_1:
    case IS_TYPE_PNG_1:
    case IS_TYPE_BMP_1:
        return 1;
    default:
        return 24;
    }
}

uint8_t Luma(const ISRGBQuad& e) {
    // The cast truncates: pure red gives 76.245 and so 76, pure blue 29.07 and so 29.
    return uint8_t(0.299 * e.rgbRed + 0.587 * e.rgbGreen + 0.114 * e.rgbBlue);
}

// Brings a decoded raster to the depth its type is read at.
int Coerce(Raster& r, uint32_t bits) {
    // Past this point the depths differ, so the branches below need not handle equal ones. The
    // result is built in a separate raster and moved into r at the end, which leaves r untouched
    // when the depth is refused.
    if (r.bits == bits)
        return IS_OK;
    Raster out;
    out.width = r.width;
    out.height = r.height;
    out.bits = bits;
    out.pixels.resize(out.RowBytes() * out.height);
    const size_t n = size_t(r.width) * r.height;
    const RasterView view{r.width,   r.height,       r.bits, r.pixels.data(),
                          r.palette, r.paletteCount, -1};
    if (bits == 24 || bits == 32) {
        if (r.bits <= 8) {
            // The palette is copied so that each entry can be made opaque without changing the
            // raster's own. The expansion to 32 bits then has alpha 255 to take from it, whatever
            // the reserved bytes held.
            ISRGBQuad opaque[256];
            std::memcpy(opaque, r.palette, sizeof opaque);
            for (ISRGBQuad& e : opaque)
                e.rgbReserved = 255;
            RasterView v = view;
            v.palette = opaque;
            ExpandIndexed(v, bits, true, out.pixels.data());
        } else {
            // Only 24 to 32 and 32 to 24 come here. The three colour bytes sit first in both
            // layouts, so copying them is enough: going down drops the alpha byte, going up fills
            // it with 255.
            const uint32_t from = r.bits / 8, to = bits / 8;
            for (size_t i = 0; i < n; ++i) {
                std::memcpy(&out.pixels[i * to], &r.pixels[i * from], 3);
                if (to == 4)
                    out.pixels[i * 4 + 3] = 255;
            }
        }
    } else if (bits == 8) {
        // Two-colour pixels keep their palette and only change packing, so no colours are lost.
        // Deeper pixels have to be quantized to a new palette.
        if (r.bits == 1) {
            Unpack1To8(r.pixels.data(), r.width, r.height, out.pixels.data());
            std::memcpy(out.palette, r.palette, sizeof out.palette);
            out.paletteCount = 2;
        } else {
            // The quantizer is given tightly packed RGB, so a 32-bit source loses its alpha here.
            std::vector<uint8_t> rgb(n * 3);
            for (size_t i = 0; i < n; ++i)
                std::memcpy(&rgb[i * 3], &r.pixels[i * (r.bits / 8)], 3);
            QuantizeRGB(rgb.data(), r.width, r.height, out.pixels.data(), out.palette,
                        out.paletteCount);
        }
    } else if (bits == 1) {
        // Two-level: dark pixels become index 0 (black), light ones index 1 (white).
        std::vector<uint8_t> grey(n);
        // A 1-bit source has already returned at the top, so the pixels are either 8-bit indices
        // to look up in the palette or direct colours of 3 or 4 bytes.
        if (r.bits == 8) {
            for (size_t i = 0; i < n; ++i)
                grey[i] = Luma(r.palette[r.pixels[i]]);
        } else {
            for (size_t i = 0; i < n; ++i) {
                const uint8_t* p = &r.pixels[i * (r.bits / 8)];
                grey[i] = uint8_t(0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]);
            }
        }
        // Rows start on a byte boundary and the leftmost pixel is the highest bit: x = 10 goes to
        // byte 1 with mask 0x20. The resized buffer starts as zeros, so only light pixels, 128 and
        // above, need a bit set.
        const size_t rowBytes = out.RowBytes();
        for (uint32_t y = 0; y < r.height; ++y)
            for (uint32_t x = 0; x < r.width; ++x)
                if (grey[size_t(y) * r.width + x] >= 128)
                    out.pixels[y * rowBytes + x / 8] |= uint8_t(0x80 >> (x & 7));
        out.palette[0] = ISRGBQuad{0, 0, 0, 0};
        out.palette[1] = ISRGBQuad{255, 255, 255, 0};
        out.paletteCount = 2;
    } else {
        return IS_ERR_BAD_PARAM;
    }
    out.transparentIndex = r.transparentIndex;
    r = std::move(out);
    return IS_OK;
}

// Pixels per metre for a resolution in the image object's units.
double PerMetre(double v, int unit) {
    // 300 per inch becomes 300 * 10000 / 254, about 11811 per metre, and 118 per centimetre
    // becomes 11800. Any unit other than inch counts as centimetre, so callers check for these two
    // units first.
    return unit == IS_RES_INCH ? v * 10000.0 / 254.0 : v * 100.0;
}

} // namespace

void CISImageEx::ReadResolution(const Source& source, int type) {
    Header h;
    const Format format = FormatOfImageType(type);
    const bool known = type == IS_TYPE_JPG || type == IS_TYPE_JPG_GREY || type == IS_TYPE_BMP ||
                       type == IS_TYPE_BMP_8 || type == IS_TYPE_PNG || type == IS_TYPE_PNG_8 ||
                       type == IS_TYPE_PNG_1 || type == IS_TYPE_TIFF || type == IS_TYPE_TIFF_8 ||
                       type == IS_TYPE_TIFF_1;
    // Types outside the list, the alpha variants of PNG and TIFF among them, and files whose
    // header cannot be read get 300 by 300 with no unit.
    if (!known || ReadHeader(format, source, h) != IS_OK) {
        m_readResolutionX = m_readResolutionY = 300.0;
        m_resolutionUnit = IS_RES_NONE;
        return;
    }
    m_readResolutionX = h.resolution.x;
    m_readResolutionY = h.resolution.y;
    m_resolutionUnit = IS_RES_NONE;
    // Each format numbers its units differently: inch is 1 in JPEG but 2 in TIFF, and centimetre
    // is 2 and 3. Unit 1 of BMP and PNG means per metre, which becomes per centimetre, so 11811
    // reads as 118.11. Any other unit code leaves the values as found, with no unit.
    switch (format) {
    case FMT_JPEG:
        if (h.resolution.unit == 1)
            m_resolutionUnit = IS_RES_INCH;
        else if (h.resolution.unit == 2)
            m_resolutionUnit = IS_RES_CM;
        break;
    case FMT_BMP:
    case FMT_PNG:
        if (h.resolution.unit == 1) {
            m_resolutionUnit = IS_RES_CM;
            m_readResolutionX /= 100.0;
            m_readResolutionY /= 100.0;
        }
        break;
    case FMT_TIFF:
        if (h.resolution.unit == 2)
            m_resolutionUnit = IS_RES_INCH;
        else if (h.resolution.unit == 3)
            m_resolutionUnit = IS_RES_CM;
        break;
    default:
        break;
    }
}

Resolution CISImageEx::GetWriteResolution(int type) const {
    const double x = m_writeResolutionX, y = m_writeResolutionY;
    const int unit = m_writeResolutionUnit;
    // The reverse of the mapping in ReadResolution. The unit number in the result has meaning only
    // for the format it was made for. Types that leave the switch without a return get zero
    // resolution with unit 1.
    switch (FormatOfImageType(type)) {
    case FMT_JPEG:
        if (type == IS_TYPE_JPG || type == IS_TYPE_JPG_GREY)
            return {x, y, unit == IS_RES_INCH ? 1 : unit == IS_RES_CM ? 2 : 0};
        break;
    case FMT_TIFF:
        if (type != IS_TYPE_TIFF_ALPHA)
            return {x, y, unit == IS_RES_INCH ? 2 : unit == IS_RES_CM ? 3 : 1};
        break;
    case FMT_BMP:
        if (type == IS_TYPE_BMP || type == IS_TYPE_BMP_8) {
            if (unit == IS_RES_INCH || unit == IS_RES_CM)
                return {PerMetre(x, unit), PerMetre(y, unit), 0};
            return {0, 0, 0};
        }
        break;
    case FMT_PNG:
        if (type == IS_TYPE_PNG || type == IS_TYPE_PNG_8 || type == IS_TYPE_PNG_1) {
            // PNG stores pixels per metre when the unit is known. Without a unit the two numbers
            // are passed on unscaled with unit 0, so only their ratio says anything.
            if (unit == IS_RES_INCH || unit == IS_RES_CM)
                return {PerMetre(x, unit), PerMetre(y, unit), 1};
            return {x, y, 0};
        }
        break;
    default:
        break;
    }
    return {0, 0, 1};
}

int CISImageEx::TakeRaster(Raster& raster) {
    FreePixels();
    // The pixel buffer is moved, not copied, so the raster must not be used for its pixels
    // afterwards. The palette is copied whole, but its count is set to 0 above 8 bits, where
    // pixels hold colours directly.
    m_pixels = std::move(raster.pixels);
    m_loaded = true;
    m_width = raster.width;
    m_height = raster.height;
    m_bitsPerPixel = raster.bits;
    m_paletteCount = raster.bits <= 8 ? raster.paletteCount : 0;
    std::memcpy(m_palette, raster.palette, sizeof m_palette);
    m_transparentIndex = raster.transparentIndex;
    return 0;
}

int CISImageEx::ReadImage(const Source& source, int type, int page) {
    // The old pixels are released before the type is checked or anything is decoded, so a failed
    // read does not bring the earlier image back.
    FreePixels();
    if (type < 0 || type >= IS_TYPE_NONE)
        return kNoType;
    Raster raster;
    if (int rc = Read(FormatOfImageType(type), source, page, raster))
        return rc;
    if (int rc = Coerce(raster, BitsReadFor(type)))
        return rc;
    // These adjustments work on the raster after Coerce, so they can rely on the depth given by
    // BitsReadFor, and they must come before TakeRaster moves it into the image.
    switch (type) {
    case IS_TYPE_JPG_GREY:
        // A grey ramp makes each pixel value its own level: index 200 shows as 200, 200, 200.
        for (int i = 0; i < 256; ++i)
            raster.palette[i] = ISRGBQuad{uint8_t(i), uint8_t(i), uint8_t(i), uint8_t(i)};
        raster.paletteCount = 256;
        break;
    case IS_TYPE_TIFF_8:
        raster.paletteCount = 256;
        break;
    case IS_TYPE_TIFF_1:
        // Entry 0 is white and entry 1 black, whichever way the file stored its bits.
        if (Luma(raster.palette[0]) < Luma(raster.palette[1]))
            for (uint8_t& b : raster.pixels)
                b = uint8_t(~b);
        // The fixed palette is set only after the comparison above, which needs the colours as
        // read. With black at entry 0, a byte 0x0F is inverted to 0xF0: its first four pixels
        // change from 0 to 1 and stay black.
        raster.palette[0] = ISRGBQuad{255, 255, 255, 0};
        raster.palette[1] = ISRGBQuad{0, 0, 0, 0};
        raster.paletteCount = 2;
        break;
    case IS_TYPE_WBMP:
        raster.paletteCount = 2;
        break;
    case IS_TYPE_GIF: {
        Header h;
        // The palette count follows the depth in the GIF header, so 3 bits give 8 entries. If the
        // header cannot be read, the decoder's count stands.
        if (ReadHeaderGIF(source, h) == IS_OK && h.bits >= 1 && h.bits <= 8)
            raster.paletteCount = 1u << h.bits;
        if (raster.transparentIndex >= 0 && raster.transparentIndex <= 255)
            raster.palette[raster.transparentIndex].rgbReserved = 0;
        break;
    }
    default:
        break;
    }
    // Only GIF keeps a transparent index; for the other types it is cleared so that no palette
    // entry is later taken as transparent.
    if (type != IS_TYPE_GIF)
        raster.transparentIndex = -1;
    TakeRaster(raster);
    m_fileType = type;
    if (type == IS_TYPE_TIFF || type == IS_TYPE_TIFF_8 || type == IS_TYPE_TIFF_ALPHA ||
        type == IS_TYPE_TIFF_1)
        m_pageIndex = page;
    // A rendered metafile has no resolution of its own: the image keeps the one it had.
    if (type == IS_TYPE_WMF || type == IS_TYPE_EMF) {
        m_pageIndex = 0;
        return 0;
    }
    ReadResolution(source, type);
    // The write resolution follows the file just read, cut to whole numbers: 118.11 is written
    // back as 118, while the read fields keep the fraction.
    m_writeResolutionX = double(uint32_t(m_readResolutionX));
    m_writeResolutionY = double(uint32_t(m_readResolutionY));
    m_writeResolutionUnit = m_resolutionUnit;

    // Fax-like TIFF files with pixels much taller than wide are stretched to square pixels.
    if ((type == IS_TYPE_TIFF || type == IS_TYPE_TIFF_8) &&
        m_readResolutionX != m_readResolutionY && m_readResolutionX != 0) {
        const double r = m_readResolutionY / m_readResolutionX;
        // A fax page of 204 by 98 gives r = 0.48, which differs from 1 by more than 0.25, so 1000
        // rows become 2081 at the same width. The test works in both directions: a ratio of 2
        // halves the height. A height outside 1 to kMaxDimension leaves the image as it is.
        if (r != 0 && std::fabs(1 - r) > 0.25) {
            const double h = m_height / r;
            if (h >= 1 && h <= kMaxDimension) {
                CISImageEx temp;
                if (int rc = temp.ResizeInto(*this, m_width, uint32_t(h), 0, false))
                    return rc;
                TakeOver(temp);
            }
        }
    }
    return 0;
}

int CISImageEx::LoadFile(const std::string& path, bool keepAlpha, int type, int page) {
    FreePixels();
    if (path.empty())
        return kEmptyPath;
    // The name is stored before the file is read, so it names the last path tried even when
    // loading fails.
    m_fileName = path;
    std::vector<uint8_t> data;
    if (int rc = ReadWholeFile(path, data))
        return rc;
    const Source source{data.data(), data.size()};
    if (type == IS_TYPE_NONE)
        type = DetectImageType(source, path.c_str());
    if (type == IS_TYPE_NONE)
        return kNoType;
    // Dropping alpha only swaps the PNG type, detected or given by the caller, for the 24-bit one.
    // TIFF files with alpha are still read at 32 bits.
    if (!keepAlpha && type == IS_TYPE_PNG_ALPHA)
        type = IS_TYPE_PNG;
    return ReadImage(source, type, page);
}

int CISImageEx::LoadFromMemory(const uint8_t* data, size_t size, bool keepAlpha, int type,
                               int page) {
    FreePixels();
    if (!data)
        return IS_ERR_BAD_PARAM;
    const Source source{data, size};
    // Without a file name, detection has only the bytes to go by. If it finds nothing, ReadImage
    // refuses IS_TYPE_NONE and returns 5.
    if (type == IS_TYPE_NONE)
        type = DetectImageType(source, nullptr);
    if (!keepAlpha && type == IS_TYPE_PNG_ALPHA)
        type = IS_TYPE_PNG;
    const int rc = ReadImage(source, type, page);
    m_fileName = "memory";
    return rc;
}

int CISImageEx::SaveFile(const std::string& path, int type) const {
    if (!IsLoaded())
        return kNoPixels;
    if (path.empty())
        return kEmptyPath;
    if (type == IS_TYPE_NONE)
        type = GetImageTypeFromExtension(path);
    if (type == IS_TYPE_NONE)
        return kNoType;
    std::vector<uint8_t> data;
    // The whole file is encoded in memory first, so a conversion or encoding error returns before
    // the destination path is touched.
    if (int rc = WriteImage(data, type))
        return rc;
    // Through a temporary file, so that a failed write never leaves a truncated file.
    const std::string_view bytes(reinterpret_cast<const char*>(data.data()), data.size());
    const int error = vrk::WriteFileAtomic(path, bytes);
    if (error == 0)
        return 0;
    return error == ENOENT || error == ENOTDIR || error == EACCES ? IS_ERR_FILE_OPEN
                                                                  : IS_ERR_FILE_WRITE;
}

int CISImageEx::WriteImage(std::vector<uint8_t>& out, int type) const {
    if (!IsLoaded())
        return kNoPixels;
    const Format format = FormatOfImageType(type);
    if (format == FMT_UNKNOWN)
        return kNoType;
    WriteSettings settings;
    settings.resolution = GetWriteResolution(type);
    settings.jpegQuality = m_jpegQuality;
    settings.jpegProgressive = m_jpegWriterFlag != 0;
    settings.tiffCompression = m_tiffCompression;

    // The pixels actually written: this image's own when it has the depth the type writes,
    // else a converted copy; this image never changes.
    CISImageEx copy;
    const CISImageEx* img = this;
    // The conversion in the argument runs first and fills the copy; the lambda then points img at
    // it and hands the conversion's code through.
    auto use = [&](int rc) {
        img = &copy;
        return rc;
    };
    int rc = 0;
    switch (type) {
    case IS_TYPE_JPG:
    case IS_TYPE_BMP:
    case IS_TYPE_PCX:
    case IS_TYPE_PNG:
    case IS_TYPE_TIFF:
    case IS_TYPE_TGA:
        if (m_bitsPerPixel != 24)
            rc = use(ConvertTo24BitInto(copy));
        break;
    case IS_TYPE_JPG_GREY:
        // The grey copy is made even from 8-bit pixels, because their palette may hold colours.
        rc = use(MakeGreyCopy(copy));
        break;
    case IS_TYPE_PNG_ALPHA:
    case IS_TYPE_TIFF_ALPHA:
        if (m_bitsPerPixel != 32)
            rc = use(ConvertTo32BitInto(copy));
        break;
    case IS_TYPE_BMP_8:
    case IS_TYPE_PCX_8:
    case IS_TYPE_PNG_8:
    case IS_TYPE_TIFF_8:
    case IS_TYPE_TGA_8:
    case IS_TYPE_GIF:
        if (m_bitsPerPixel != 8)
            rc = use(ConvertTo8BitInto(copy, nullptr, 0));
        break;
    // WBMP goes through the image's own threshold at every depth, whereas the 1-bit types below
    // use a fixed 128 and write pixels that are already 1-bit unchanged.
    case IS_TYPE_WBMP:
        rc = use(MakeTwoLevelCopy(copy, m_twoLevelThreshold));
        break;
    case IS_TYPE_TIFF_1:
    case IS_TYPE_PNG_1:
    case IS_TYPE_BMP_1:
        if (m_bitsPerPixel != 1)
            rc = use(MakeTwoLevelCopy(copy, 128));
        break;
    default:
        return IS_ERR_UNSUPPORTED;
    }
    // This check has to come before the view is built, since after a failed conversion img already
    // points at a copy that may hold no pixels.
    if (rc)
        return rc;
    // The view borrows pixels and palette from this image or from the local copy, both of which
    // outlive the call to Write.
    RasterView view{img->m_width,
                    img->m_height,
                    img->m_bitsPerPixel,
                    img->GetPixels(),
                    img->m_palette,
                    img->m_paletteCount,
                    -1};
    if (type == IS_TYPE_GIF)
        view.transparentIndex = m_transparentIndex;
    // The destination is cleared only here, so the earlier error returns leave its contents as
    // they were.
    out.clear();
    return Write(format, view, settings, out);
}
