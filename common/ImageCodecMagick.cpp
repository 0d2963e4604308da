// Photo CD images and Windows metafiles through GraphicsMagick (which renders metafiles with
// libwmf). Both come out as 24-bit RGB; a metafile is rendered at the library's default
// density (72 dots per inch of the metafile's own size) onto white.
#include "common/ImageKit.h"

#include <magick/api.h>

#include <cstdio>
#include <cstring>
#include <mutex>

namespace imagekit {

namespace {

void StartMagick() {
    static std::once_flag once;
    std::call_once(once, [] {
        InitializeMagick(nullptr);
        // The same ceilings as our own codecs, so that a few header bytes cannot ask for a
        // huge canvas; and no worker threads beside the user-interface thread.
        SetMagickResourceLimit(WidthResource, kMaxDimension);
        SetMagickResourceLimit(HeightResource, kMaxDimension);
        SetMagickResourceLimit(PixelsResource, magick_int64_t(kMaxPixels));
        SetMagickResourceLimit(ThreadsResource, 1);
    });
}

class MagickRead {
public:
    // The coder is named in the file name as well as the magick field: with the explicit
    // prefix GraphicsMagick uses that coder only and never picks another by the content.
    MagickRead(const char* coder, const Source& s, bool ping) {
        StartMagick();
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
        return m_exception.severity == ResourceLimitError ? IS_ERR_MEMORY : IS_ERR_BAD_DATA;
    }
    ExceptionInfo* exception() { return &m_exception; }

private:
    ExceptionInfo m_exception;
    ImageInfo* m_info = nullptr;
    Image* m_image = nullptr;
};

int HeaderWithCoder(const char* coder, const Source& s, Header& h) {
    MagickRead read(coder, s, true);
    if (!read.image())
        return read.Failure();
    h.width = uint32_t(read.image()->columns);
    h.height = uint32_t(read.image()->rows);
    h.bits = 24;
    return IS_OK;
}

int ReadWithCoder(const char* coder, const Source& s, Raster& r) {
    MagickRead read(coder, s, false);
    const Image* image = read.image();
    if (!image)
        return read.Failure();
    const uint32_t width = uint32_t(image->columns), height = uint32_t(image->rows);
    if (!SaneSize(width, height))
        return IS_ERR_BAD_DATA;
    r.width = width;
    r.height = height;
    r.bits = 24;
    r.pixels.resize(size_t(width) * height * 3);
    if (!image->matte)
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

} // namespace

int ReadHeaderPCD(const Source& s, Header& h) {
    return HeaderWithCoder("PCD", s, h);
}

int ReadPCD(const Source& s, Raster& r) {
    return ReadWithCoder("PCD", s, r);
}

int ReadHeaderWMF(const Source& s, Header& h) {
    return HeaderWithCoder("WMF", s, h);
}

int ReadWMF(const Source& s, Raster& r) {
    return ReadWithCoder("WMF", s, r);
}

} // namespace imagekit
