// Photo CD images, Windows metafiles, and the pixels of TGA, PCX and WBMP files, through
// GraphicsMagick (which renders metafiles with libwmf). Photo CD and metafiles come out as
// 24-bit RGB; a metafile is rendered at the library's default density (72 dots per inch of
// the metafile's own size) onto white. TGA, PCX and WBMP are also written through it.
#include "common/ImageKit.h"
#include "common/LazyLibrary.h"

#include <magick/api.h>

#include <cstdio>
#include <cstring>
#include <mutex>

namespace imagekit {

namespace {

// Opened on the first picture that needs it; the names below hide the header's declarations.
CLazyLibrary g_magick{VRK_GRAPHICSMAGICK_SONAME};
VRK_LAZY_FUNCTION(g_magick, InitializeMagick);
VRK_LAZY_FUNCTION(g_magick, SetMagickResourceLimit);
VRK_LAZY_FUNCTION(g_magick, GetExceptionInfo);
VRK_LAZY_FUNCTION(g_magick, CloneImageInfo);
VRK_LAZY_FUNCTION(g_magick, PingBlob);
VRK_LAZY_FUNCTION(g_magick, BlobToImage);
VRK_LAZY_FUNCTION(g_magick, DestroyImageList);
VRK_LAZY_FUNCTION(g_magick, DestroyImageInfo);
VRK_LAZY_FUNCTION(g_magick, DestroyExceptionInfo);
VRK_LAZY_FUNCTION(g_magick, AcquireImagePixels);
VRK_LAZY_FUNCTION(g_magick, AccessImmutableIndexes);
VRK_LAZY_FUNCTION(g_magick, DispatchImage);
VRK_LAZY_FUNCTION(g_magick, ConstituteImage);
VRK_LAZY_FUNCTION(g_magick, AllocateImage);
VRK_LAZY_FUNCTION(g_magick, AllocateImageColormap);
VRK_LAZY_FUNCTION(g_magick, SetImagePixels);
VRK_LAZY_FUNCTION(g_magick, AccessMutableIndexes);
VRK_LAZY_FUNCTION(g_magick, SyncImagePixels);
VRK_LAZY_FUNCTION(g_magick, DestroyImage);
VRK_LAZY_FUNCTION(g_magick, ImageToBlob);
VRK_LAZY_FUNCTION(g_magick, MagickFree);

// A metafile of a few bytes may ask for any size: it is drawn at 16 megapixels at most.
constexpr uint64_t kMaxRenderedPixels = uint64_t(1) << 24;

// False when the library cannot be used: MagickLibraryError() says why.
bool StartMagick() {
    if (!g_magick.Open())
        return false;
    static std::once_flag once;
    std::call_once(once, [] {
        InitializeMagick(nullptr);
        // The same ceilings as our own codecs, so that a few header bytes cannot ask for a
        // huge canvas; and no worker threads beside the user-interface thread.
        SetMagickResourceLimit(WidthResource, kMaxDimension);
        SetMagickResourceLimit(HeightResource, kMaxDimension);
        SetMagickResourceLimit(PixelsResource, magick_int64_t(kMaxRenderedPixels));
        SetMagickResourceLimit(ThreadsResource, 1);
    });
    return true;
}

class MagickRead {
public:
    // The coder is named in the file name as well as the magick field: with the explicit
    // prefix GraphicsMagick uses that coder only and never picks another by the content.
    // After StartMagick.
    MagickRead(const char* coder, const Source& s, bool ping) {
        GetExceptionInfo(&m_exception);
        m_info = CloneImageInfo(nullptr);
        std::snprintf(m_info->filename, sizeof m_info->filename, "%s:memory", coder);
        std::snprintf(m_info->magick, sizeof m_info->magick, "%s", coder);
        if (s.size)
            m_image = ping ? PingBlob(m_info, s.data, s.size, &m_exception)
                           : BlobToImage(m_info, s.data, s.size, &m_exception);
    }
    ~MagickRead() {
        if (m_image)
            DestroyImageList(m_image);
        DestroyImageInfo(m_info);
        DestroyExceptionInfo(&m_exception);
    }
    MagickRead(const MagickRead&) = delete;
    MagickRead& operator=(const MagickRead&) = delete;

    Image* image() const { return m_image; }
    int Failure() const {
        return m_exception.severity == ResourceLimitError ? IS_ERR_TOO_LARGE : IS_ERR_BAD_DATA;
    }
    // Several coders meet the end of the data or a bad run, record it and hand back the
    // picture so far with the rest blank: a picture with a corrupt-image warning, or with any
    // error, is a damaged file, not a picture. Other warnings (an unknown option, a feature
    // drawn another way) leave every pixel as the file means it.
    bool Damaged() const {
        const auto damaging = [](const ExceptionInfo& e) {
            return e.severity == CorruptImageWarning || e.severity >= ErrorException;
        };
        return damaging(m_exception) || (m_image && damaging(m_image->exception));
    }
    ExceptionInfo* exception() { return &m_exception; }

private:
    ExceptionInfo m_exception;
    ImageInfo* m_info = nullptr;
    Image* m_image = nullptr;
};

int HeaderWithCoder(const char* coder, const Source& s, Header& h) {
    if (!StartMagick())
        return IS_ERR_NO_LIBRARY;
    MagickRead read(coder, s, true);
    if (!read.image())
        return read.Failure();
    h.width = uint32_t(read.image()->columns);
    h.height = uint32_t(read.image()->rows);
    h.bits = 24;
    return IS_OK;
}

// The palette entry of a colour-map entry.
ISRGBQuad Entry(const PixelPacket& p) {
    return ISRGBQuad{ScaleQuantumToChar(p.blue), ScaleQuantumToChar(p.green),
                     ScaleQuantumToChar(p.red), 0};
}

int ReadIndexes(Image* image, Raster& r, ExceptionInfo* exception) {
    r.bits = 8;
    r.pixels.resize(size_t(r.width) * r.height);
    for (uint32_t y = 0; y < r.height; ++y) {
        const IndexPacket* indexes =
            AcquireImagePixels(image, 0, long(y), r.width, 1, exception)
                ? AccessImmutableIndexes(image)
                : nullptr;
        if (!indexes)
            return IS_ERR_BAD_DATA;
        for (uint32_t x = 0; x < r.width; ++x) {
            if (indexes[x] >= image->colors)
                return IS_ERR_BAD_DATA;
            r.pixels[size_t(y) * r.width + x] = uint8_t(indexes[x]);
        }
    }
    for (unsigned long i = 0; i < image->colors; ++i)
        r.palette[i] = Entry(image->colormap[i]);
    r.paletteCount = uint32_t(image->colors);
    return IS_OK;
}

// As stored, a colour-mapped picture keeps its indexes and palette and an alpha channel is
// dropped; otherwise the picture comes as 24-bit RGB flattened onto white.
int ReadWithCoder(const char* coder, const Source& s, Raster& r, bool asStored) {
    if (!StartMagick())
        return IS_ERR_NO_LIBRARY;
    MagickRead read(coder, s, false);
    Image* image = read.image();
    if (!image)
        return read.Failure();
    if (read.Damaged())
        return IS_ERR_BAD_DATA;
    const uint32_t width = uint32_t(image->columns), height = uint32_t(image->rows);
    if (int rc = CheckSize(width, height, s.size, density::kFixed))
        return rc;
    r.width = width;
    r.height = height;
    if (asStored && image->storage_class == PseudoClass && image->colors >= 1 &&
        image->colors <= 256)
        return ReadIndexes(image, r, read.exception());
    r.bits = 24;
    r.pixels.resize(size_t(width) * height * 3);
    if (!image->matte || asStored)
        return DispatchImage(image, 0, 0, width, height, "RGB", CharPixel, r.pixels.data(),
                             read.exception()) == MagickPass
                   ? IS_OK
                   : IS_ERR_BAD_DATA;
    // A matte image (a metafile drawn on a transparent canvas) is flattened onto white.
    std::vector<uint8_t> rgba(size_t(width) * height * 4);
    if (DispatchImage(image, 0, 0, width, height, "RGBA", CharPixel, rgba.data(),
                      read.exception()) != MagickPass)
        return IS_ERR_BAD_DATA;
    BlendRGBAOnWhite(rgba.data(), width, height, r.pixels.data());
    return IS_OK;
}

// An image of GraphicsMagick's with the view's pixels: 24-bit pixels as they are, 1- and 8-bit
// ones as indexes into a colour map of the view's palette (2 or 256 entries).
Image* ToMagick(const RasterView& view, const ImageInfo* info, ExceptionInfo* exception) {
    if (view.bits == 24)
        return ConstituteImage(view.width, view.height, "RGB", CharPixel, view.pixels, exception);
    Image* image = AllocateImage(info);
    if (!image)
        return nullptr;
    image->columns = view.width;
    image->rows = view.height;
    const unsigned long colours = view.bits == 1 ? 2 : 256;
    bool ok = AllocateImageColormap(image, colours) == MagickPass;
    for (unsigned long i = 0; ok && i < colours; ++i) {
        const ISRGBQuad e = i < view.paletteCount ? view.palette[i] : ISRGBQuad{};
        image->colormap[i].red = ScaleCharToQuantum(e.rgbRed);
        image->colormap[i].green = ScaleCharToQuantum(e.rgbGreen);
        image->colormap[i].blue = ScaleCharToQuantum(e.rgbBlue);
        image->colormap[i].opacity = OpaqueOpacity;
    }
    const size_t rowBytes = view.RowBytes();
    for (uint32_t y = 0; ok && y < view.height; ++y) {
        PixelPacket* pixels = SetImagePixels(image, 0, long(y), view.width, 1);
        IndexPacket* indexes = pixels ? AccessMutableIndexes(image) : nullptr;
        ok = indexes != nullptr;
        const uint8_t* row = view.pixels + rowBytes * y;
        for (uint32_t x = 0; ok && x < view.width; ++x) {
            const uint8_t index = view.bits == 1 ? (row[x >> 3] >> (7 - (x & 7))) & 1 : row[x];
            indexes[x] = index;
            pixels[x] = image->colormap[index];
        }
        ok = ok && SyncImagePixels(image) == MagickPass;
    }
    if (!ok) {
        DestroyImage(image);
        return nullptr;
    }
    return image;
}

} // namespace

const std::string& MagickLibraryError() {
    return g_magick.Error();
}

int ReadHeaderPCD(const Source& s, Header& h) {
    return HeaderWithCoder("PCD", s, h);
}

int ReadPCD(const Source& s, Raster& r) {
    return ReadWithCoder("PCD", s, r, false);
}

int ReadHeaderWMF(const Source& s, Header& h) {
    return HeaderWithCoder("WMF", s, h);
}

int ReadWMF(const Source& s, Raster& r) {
    return ReadWithCoder("WMF", s, r, false);
}

int ReadThroughMagick(const char* coder, const Source& s, Raster& r) {
    return ReadWithCoder(coder, s, r, true);
}

int WriteThroughMagick(const char* coder, const RasterView& view, std::vector<uint8_t>& out) {
    if (view.bits != 1 && view.bits != 8 && view.bits != 24)
        return IS_ERR_BAD_PARAM;
    if (!StartMagick())
        return IS_ERR_NO_LIBRARY;
    ExceptionInfo exception;
    GetExceptionInfo(&exception);
    ImageInfo* info = CloneImageInfo(nullptr);
    std::snprintf(info->magick, sizeof info->magick, "%s", coder);
    Image* image = ToMagick(view, info, &exception);
    int rc = IS_ERR_MEMORY;
    if (image) {
        std::snprintf(image->magick, sizeof image->magick, "%s", coder);
        std::snprintf(image->filename, sizeof image->filename, "%s:memory", coder);
        size_t length = 0;
        if (void* blob = ImageToBlob(info, image, &length, &exception)) {
            const auto* bytes = static_cast<const uint8_t*>(blob);
            out.assign(bytes, bytes + length);
            MagickFree(blob);
            rc = IS_OK;
        } else {
            rc = IS_ERR_FILE_WRITE;
        }
        DestroyImage(image);
    }
    DestroyImageInfo(info);
    DestroyExceptionInfo(&exception);
    return rc;
}

} // namespace imagekit
