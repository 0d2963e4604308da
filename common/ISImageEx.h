// The in-memory raster image of the design environment: pixels of 1, 8, 24 or 32 bits per
// pixel with a palette, the resolution and type it was read with, and the options used when
// it is written. Rows follow each other top-down without padding; 24-bit pixels are stored
// red, green, blue and 32-bit pixels red, green, blue, alpha (255 opaque).
//
// Every operation that can fail returns 0 for success, 5 when the image holds no pixels (or a
// type cannot be found), 1 when a buffer cannot be allocated, and otherwise a code of the
// image codecs (common/ImageKit.h). A failed operation leaves the earlier pixels in place.
#pragma once

#include "common/ImageKit.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ISRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// Resolution units of the image object.
enum ISResolutionUnit : int32_t { IS_RES_NONE = 1, IS_RES_INCH = 2, IS_RES_CM = 3 };

class CISImageEx {
public:
    CISImageEx();
    virtual ~CISImageEx();
    CISImageEx(const CISImageEx&) = delete;
    CISImageEx& operator=(const CISImageEx&) = delete;

    virtual void FreePixels();

    uint8_t* GetPixels() { return m_loaded ? m_pixels.data() : nullptr; }
    const uint8_t* GetPixels() const { return m_loaded ? m_pixels.data() : nullptr; }
    bool IsLoaded() const { return m_loaded; }

    uint32_t GetWidth() const { return m_width; }
    uint32_t GetHeight() const { return m_height; }
    uint32_t GetBitsPerPixel() const { return m_bitsPerPixel; }
    uint32_t GetPaletteCount() const { return m_paletteCount; }
    ISRGBQuad* GetPalette() { return m_palette; }
    const ISRGBQuad* GetPalette() const { return m_palette; }
    size_t GetRowBytes() const;
    size_t GetImageBufferSize() const;

    int Create(uint32_t width, uint32_t height, uint32_t bitsPerPixel);
    int CopyFrom(const CISImageEx& other);
    // Moves the other image's pixels here with its pixel properties; 5 when it holds none.
    int TakeOver(CISImageEx& other);
    void CopyProperties(const CISImageEx& other);

    // Keeps only the rectangle, clipped to the image; a rectangle outside the image is refused.
    int Crop(ISRect rect);
    int Resize(uint32_t width, uint32_t height, int mode, bool grey);
    // Makes this image the resized copy of the source.
    int ResizeInto(const CISImageEx& source, uint32_t width, uint32_t height, int mode, bool grey);

    int ConvertTo8Bit(const ISRGBQuad* palette, int count);
    int ConvertTo8BitInto(CISImageEx& target, const ISRGBQuad* palette, int count) const;
    int ConvertTo24Bit();
    int ConvertTo24BitInto(CISImageEx& target) const;
    int ConvertTo32Bit();
    int ConvertTo32BitInto(CISImageEx& target) const;
    int ConvertToRGBAWithTransparency();

    // Image files (type codes in common/ImageFileType.h).
    int LoadFile(const std::string& path, bool keepAlpha, int type, int page);
    int LoadFromMemory(const uint8_t* data, size_t size, bool keepAlpha, int type, int page);
    int SaveFile(const std::string& path, int type) const;
    int ReadImage(const imagekit::Source& source, int type, int page);
    int WriteImage(std::vector<uint8_t>& destination, int type) const;

    // Read-side properties: what the last read found.
    double m_readResolutionX = 0.0;
    double m_readResolutionY = 0.0;
    int32_t m_resolutionUnit = 0;
    int32_t m_fileType;
    std::string m_fileName;
    int32_t m_pageIndex = 0;
    // Write options.
    int32_t m_twoLevelThreshold = 128;
    int32_t m_jpegQuality = 75;
    uint8_t m_jpegWriterFlag = 0;
    double m_writeResolutionX = 300.0;
    double m_writeResolutionY = 300.0;
    int32_t m_writeResolutionUnit = IS_RES_NONE;
    int32_t m_tiffCompression = 1;
    uint8_t m_bmpWriterFlag = 0;
    // Palette index of transparent pixels; outside 0-255 means none.
    int32_t m_transparentIndex = -1;

    bool HasTransparentIndex() const {
        return m_transparentIndex >= 0 && m_transparentIndex <= 255;
    }
    imagekit::Resolution GetWriteResolution(int type) const;

private:
    void ReadResolution(const imagekit::Source& source, int type);
    int TakeRaster(imagekit::Raster& raster);
    void ToRaster(imagekit::Raster& raster) const;
    int MakeGreyCopy(CISImageEx& target) const;
    int MakeTwoLevelCopy(CISImageEx& target, int threshold) const;

    uint32_t m_width = 0;
    uint32_t m_height = 0;
    uint32_t m_bitsPerPixel = 0;
    uint32_t m_paletteCount = 0;
    ISRGBQuad m_palette[256] = {};
    bool m_loaded = false;
    std::vector<uint8_t> m_pixels;
};
