// The image codecs beneath the image object: format guessing, header queries, readers and
// writers over whole files held in memory. PNG, JPEG and TIFF go through libpng, libjpeg and
// libtiff; Photo CD and Windows metafiles are read, and TGA, PCX and WBMP read and written,
// through GraphicsMagick, after headers of our own have recognised them (TGA and WBMP carry no
// signature) and checked their size; BMP, GIF and Photoshop files have small codecs of their
// own (see their files for why). Enhanced metafiles are recognised but no library here reads
// them, and Photoshop, Photo CD and metafiles are not written: those give IS_ERR_UNSUPPORTED.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One palette entry: blue, green, red and a fourth byte that serves as alpha where a
// conversion asks for one.
struct ISRGBQuad {
    uint8_t rgbBlue = 0;
    uint8_t rgbGreen = 0;
    uint8_t rgbRed = 0;
    uint8_t rgbReserved = 0;
};

namespace imagekit {

// Result codes of the codecs. 0 is success; 1 and 5 mean the same as in the image object.
enum Code : int {
    IS_OK = 0,
    IS_ERR_MEMORY = 1,
    IS_ERR_FILE_OPEN = 2,
    IS_ERR_FILE_READ = 3,
    IS_ERR_FILE_WRITE = 4,
    IS_ERR_UNSUPPORTED = 5,
    // The file is damaged: not of its format, cut short, failing a checksum of a chunk the
    // picture is made of, or with data its decoder could only fill in. A reader never hands
    // back a picture with a part it had to make up.
    IS_ERR_BAD_DATA = 6,
    IS_ERR_BAD_PARAM = 7,
    // The header asks for more pixels than the ceilings below, or than the file's bytes can
    // hold in its format.
    IS_ERR_TOO_LARGE = 8,
    // The library that reads or writes the format could not be loaded, or lacks a function.
    IS_ERR_NO_LIBRARY = 9,
};

// The reason of a code in words, for messages that name the file beside it ("the file is
// damaged"), with the library and its fault for IS_ERR_NO_LIBRARY; empty for 0.
std::string DescribeError(int code);

// Formats by the numbers the content guess answers with.
enum Format : int {
    FMT_UNKNOWN = 0,
    FMT_BMP = 1,
    FMT_GIF = 2,
    FMT_JPEG = 3,
    FMT_PNG = 4,
    FMT_PCX = 5,
    FMT_TIFF = 6,
    FMT_WMF = 7,
    FMT_EMF = 8,
    FMT_PSD = 10,
    FMT_WBMP = 13,
    FMT_TGA = 14,
    FMT_PCD = 16,
};

// A resolution in the file format's own unit coding.
struct Resolution {
    double x = 0.0;
    double y = 0.0;
    int unit = 0;
};

// A whole image file held in memory.
struct Source {
    const uint8_t* data = nullptr;
    size_t size = 0;
};

// What a header query tells: size, bits per pixel as stored, the PNG colour type or the PSD
// colour mode where the format has one, and the stored resolution.
struct Header {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t bits = 0;
    int colorType = -1;
    Resolution resolution;
};

// Decoded pixels in the image object's layout (1, 8, 24 or 32 bits, rows without padding).
struct Raster {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t bits = 0;
    std::vector<uint8_t> pixels;
    ISRGBQuad palette[256] = {};
    uint32_t paletteCount = 0;
    int transparentIndex = -1;

    size_t RowBytes() const { return RowBytesFor(width, bits); }
    static size_t RowBytesFor(uint32_t width, uint32_t bits);
};

// Pixels to write, borrowed from their owner.
struct RasterView {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t bits = 0;
    const uint8_t* pixels = nullptr;
    const ISRGBQuad* palette = nullptr;
    uint32_t paletteCount = 0;
    int transparentIndex = -1;

    size_t RowBytes() const { return Raster::RowBytesFor(width, bits); }
};

struct WriteSettings {
    Resolution resolution;
    int jpegQuality = 75;
    bool jpegProgressive = false;
    int tiffCompression = 1;
};

// Largest width or height the codecs accept, so that a hostile header cannot ask for
// an absurd allocation.
constexpr uint32_t kMaxDimension = 65535;
constexpr uint64_t kMaxPixels = uint64_t(1) << 26;
inline bool SaneSize(uint32_t width, uint32_t height) {
    return width && height && width <= kMaxDimension && height <= kMaxDimension &&
           uint64_t(width) * height <= kMaxPixels;
}

// The most pixels one byte of a file can stand for in each coding (the densest run, code or
// deflate stream a format allows), so that what a reader allocates stays proportional to the
// size of the file it reads.
namespace density {
constexpr uint32_t kRaw1Bit = 8;        // WBMP and other uncompressed 1-bit rows
constexpr uint32_t kTgaRuns = 64;       // a TGA run: 128 pixels in 2 bytes
constexpr uint32_t kPackBits = 512;     // a Photoshop PackBits run: 128 bytes of 1-bit pixels in 2
constexpr uint32_t kBmpRuns = 1024;     // a BMP row ended by its end-of-line mark alone
constexpr uint32_t kJpeg = 1024;        // blocks coded by their DC difference and end-of-block
constexpr uint32_t kLzw = 2731;         // a 12-bit GIF code for a string of up to 4,096 pixels
constexpr uint32_t kDeflate = 8256;     // deflate's 1,032 to 1 over 1-bit PNG or TIFF rows
constexpr uint32_t kFixed = 0;          // a format of fixed size or a metafile: the ceilings only
} // namespace density

// IS_OK when a picture of that size may be read from a file of that many bytes coded at the
// given density (pixels per byte; kFixed checks the ceilings only): IS_ERR_BAD_DATA for an
// empty size, IS_ERR_TOO_LARGE beyond the ceilings or the density.
int CheckSize(uint32_t width, uint32_t height, size_t fileSize, uint32_t density);

Format GuessFormat(const Source& source);
int ReadHeader(Format format, const Source& source, Header& header);
// Reads a page at the file's own depth brought to 1, 8, 24 or 32 bits.
int Read(Format format, const Source& source, int page, Raster& raster);
// Writes the pixels; which depths a format takes is up to the caller (the image object).
int Write(Format format, const RasterView& image, const WriteSettings& settings,
          std::vector<uint8_t>& out);

// Per-format entry points behind the three above.
int ReadHeaderPNG(const Source&, Header&);
int ReadPNG(const Source&, Raster&);
int WritePNG(const RasterView&, const WriteSettings&, std::vector<uint8_t>&);
int ReadHeaderJPEG(const Source&, Header&);
int ReadJPEG(const Source&, Raster&);
int WriteJPEG(const RasterView&, const WriteSettings&, std::vector<uint8_t>&);
int ReadHeaderTIFF(const Source&, Header&);
int ReadTIFF(const Source&, int page, Raster&);
int WriteTIFF(const RasterView&, const WriteSettings&, std::vector<uint8_t>&);
int ReadHeaderBMP(const Source&, Header&);
int ReadBMP(const Source&, Raster&);
int WriteBMP(const RasterView&, const WriteSettings&, std::vector<uint8_t>&);
int ReadHeaderGIF(const Source&, Header&);
int ReadGIF(const Source&, Raster&);
int WriteGIF(const RasterView&, std::vector<uint8_t>&);
int ReadHeaderTGA(const Source&, Header&);
int ReadTGA(const Source&, Raster&);
int WriteTGA(const RasterView&, std::vector<uint8_t>&);
int ReadHeaderPCX(const Source&, Header&);
int ReadPCX(const Source&, Raster&);
int WritePCX(const RasterView&, const WriteSettings&, std::vector<uint8_t>&);
int ReadHeaderWBMP(const Source&, Header&);
int ReadWBMP(const Source&, Raster&);
int WriteWBMP(const RasterView&, std::vector<uint8_t>&);
int ReadHeaderPSD(const Source&, Header&);
int ReadPSD(const Source&, Raster&);
int ReadHeaderPCD(const Source&, Header&);
int ReadPCD(const Source&, Raster&);
int ReadHeaderWMF(const Source&, Header&);
int ReadWMF(const Source&, Raster&);
// Pixels through GraphicsMagick's coder of that name, for formats whose header our own reader
// has checked: a colour-mapped picture keeps its indexes and palette (8 bits), any other
// comes as 24-bit RGB. The writer takes 1-, 8- (a 256-entry colour map) and 24-bit pixels.
int ReadThroughMagick(const char* coder, const Source&, Raster&);
int WriteThroughMagick(const char* coder, const RasterView&, std::vector<uint8_t>&);
// Why libtiff, or GraphicsMagick, could not be used; empty while nothing asked for it or it could.
const std::string& TIFFLibraryError();
const std::string& MagickLibraryError();

// Pixel operations shared by the image object and the codecs.
// Expands 1- or 8-bit indexes through the palette into 24 or 32 bits (alpha from the palette
// when withPaletteAlpha, else 255).
void ExpandIndexed(const RasterView& src, uint32_t bits, bool withPaletteAlpha, uint8_t* dst);
// Unpacks 1-bit rows into one byte per pixel.
void Unpack1To8(const uint8_t* src, uint32_t width, uint32_t height, uint8_t* dst);
// Chooses up to 256 colours for 24-bit pixels (exactly when there are at most 256) and maps
// every pixel to its nearest one.
void QuantizeRGB(const uint8_t* rgb, uint32_t width, uint32_t height, uint8_t* dst,
                 ISRGBQuad* palette, uint32_t& paletteCount);
// Maps 24-bit pixels onto a given palette with error diffusion.
void DitherRGBToPalette(const uint8_t* rgb, uint32_t width, uint32_t height,
                        const ISRGBQuad* palette, uint32_t count, uint8_t* dst);
// Blends RGBA pixels onto a white background.
void BlendRGBAOnWhite(const uint8_t* rgba, uint32_t width, uint32_t height, uint8_t* rgb);

// Resampling filters the image object chooses from its mode numbers.
enum class Filter { Nearest, Box, Bilinear };
// Resamples 24-bit (channels 3) or 32-bit (channels 4, alpha-weighted) pixels.
void ResampleColour(const uint8_t* src, uint32_t sw, uint32_t sh, uint32_t channels, uint8_t* dst,
                    uint32_t dw, uint32_t dh, Filter filter);
// Resamples 8-bit indexes by nearest neighbour.
void ResampleIndexes(const uint8_t* src, uint32_t sw, uint32_t sh, uint8_t* dst, uint32_t dw,
                     uint32_t dh);
// Resamples 1-bit pixels: a target pixel is 1 when the share of 1 bits under it, scaled to
// 0-255, reaches the level.
void Resample1Bit(const uint8_t* src, uint32_t sw, uint32_t sh, uint8_t* dst, uint32_t dw,
                  uint32_t dh, int level);
// Resamples 1-bit pixels into 8-bit grey levels, mixing the grey levels of index 0 and
// index 1 by their share of the area.
void Resample1BitToGrey(const uint8_t* src, uint32_t sw, uint32_t sh, uint8_t* dst, uint32_t dw,
                        uint32_t dh, uint8_t grey0, uint8_t grey1);

} // namespace imagekit
