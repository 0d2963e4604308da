// TGA, PCX and WBMP: their headers are ours, their pixels GraphicsMagick's. GraphicsMagick
// reads and writes all three alike, but cannot tell TGA or WBMP content from any other (they
// carry no signature) and allocates a whole picture before its data is seen: our headers
// recognise the formats for the content guess and check the picture's size against the file
// before the pixels are decoded.
#include "common/ImageKit.h"
#include "platform/ByteOrder.h"

namespace imagekit {

namespace {

// ---- TGA
struct TgaHeader {
    uint8_t idLength, mapType, imageType;
    uint16_t mapFirst, mapLength;
    uint8_t mapBits;
    uint16_t width, height;
    uint8_t bits, descriptor;
    size_t dataOffset;
};

int ParseTga(const Source& s, TgaHeader& t) {
    if (s.size < 18)
        return IS_ERR_BAD_DATA;
    const uint8_t* p = s.data;
    t = TgaHeader{p[0],  p[1],  p[2], ReadLE<uint16_t>(p + 3), ReadLE<uint16_t>(p + 5), p[7], ReadLE<uint16_t>(p + 12), ReadLE<uint16_t>(p + 14),
                  p[16], p[17], 0};
    const uint8_t base = t.imageType & ~8;
    if (t.imageType == 0 || (base != 1 && base != 2 && base != 3) || t.imageType > 11 ||
        t.mapType > 1)
        return IS_ERR_BAD_DATA;
    if (base == 1 && (t.mapType != 1 || t.bits != 8 ||
                      (t.mapBits != 24 && t.mapBits != 32 && t.mapBits != 16 && t.mapBits != 15)))
        return IS_ERR_BAD_DATA;
    if (base == 2 && t.bits != 16 && t.bits != 15 && t.bits != 24 && t.bits != 32)
        return IS_ERR_BAD_DATA;
    if (base == 3 && t.bits != 8)
        return IS_ERR_BAD_DATA;
    if (t.width == 0 || t.height == 0 || (t.descriptor & 0xC0))
        return IS_ERR_BAD_DATA;
    const size_t mapBytes = t.mapType ? size_t(t.mapLength) * ((t.mapBits + 7) / 8) : 0;
    t.dataOffset = 18 + size_t(t.idLength) + mapBytes;
    if (t.dataOffset >= s.size)
        return IS_ERR_BAD_DATA;
    return IS_OK;
}

// ---- PCX: a 128-byte header, then the rows, each plane's bytes after the other's, as runs
// (encoding 1) or as they are (encoding 0).
constexpr size_t kPcxHeaderSize = 128;

struct PcxHeader {
    uint8_t bits, planes;
    uint32_t width, height;
    uint16_t bytesPerLine, hdpi, vdpi;
    uint8_t encoding;
};

int ParsePcx(const Source& s, PcxHeader& h) {
    if (s.size < kPcxHeaderSize || s.data[0] != 0x0A || s.data[2] > 1)
        return IS_ERR_BAD_DATA;
    const uint8_t* p = s.data;
    const uint16_t xmin = ReadLE<uint16_t>(p + 4), ymin = ReadLE<uint16_t>(p + 6), xmax = ReadLE<uint16_t>(p + 8), ymax = ReadLE<uint16_t>(p + 10);
    if (xmax < xmin || ymax < ymin)
        return IS_ERR_BAD_DATA;
    h = PcxHeader{p[3],
                  p[65],
                  uint32_t(xmax - xmin) + 1,
                  uint32_t(ymax - ymin) + 1,
                  ReadLE<uint16_t>(p + 66),
                  ReadLE<uint16_t>(p + 12),
                  ReadLE<uint16_t>(p + 14),
                  p[2]};
    // The layouts GraphicsMagick reads: planes of 1, 2, 4 or 8 bits, one to six of them (indexes
    // in one plane, indexes built from the bits of several planes, as the 4 colours of two
    // one-bit planes, and red, green, blue and alpha planes). Whatever it cannot make of a
    // layout it refuses itself, by the same error as a damaged file.
    const bool bits = h.bits == 1 || h.bits == 2 || h.bits == 4 || h.bits == 8;
    const bool known = bits && h.planes >= 1 && h.planes <= 6;
    if (!known || h.bytesPerLine < (h.width * h.bits + 7) / 8)
        return IS_ERR_BAD_DATA;
    return IS_OK;
}

// True when the data after the header holds every row the header asks for. Only counts: a run
// stands for at most 63 bytes, so a file that passes holds no more pixels than its size allows.
bool PcxRowsWhole(const Source& s, const PcxHeader& h) {
    const uint64_t rows = uint64_t(h.bytesPerLine) * h.planes * h.height;
    const size_t data = s.size - kPcxHeaderSize;
    if (h.encoding == 0)
        return data >= rows;
    uint64_t decoded = 0;
    for (size_t pos = kPcxHeaderSize; decoded < rows && pos < s.size;) {
        const uint8_t b = s.data[pos++];
        if ((b & 0xC0) != 0xC0) {
            ++decoded;
            continue;
        }
        if (pos == s.size)
            return false;
        ++pos;
        decoded += b & 0x3F;
    }
    return decoded >= rows;
}

// ---- WBMP: type 0, a fixed-header byte, then width and height as multi-byte integers.
bool ReadMbi(const Source& s, size_t& pos, uint32_t& v) {
    v = 0;
    for (int i = 0; i < 5; ++i) {
        if (pos >= s.size)
            return false;
        const uint8_t b = s.data[pos++];
        v = (v << 7) | (b & 0x7F);
        if (!(b & 0x80))
            return true;
    }
    return false;
}

int ParseWbmp(const Source& s, uint32_t& w, uint32_t& h, size_t& pos) {
    if (s.size < 4 || s.data[0] != 0 || (s.data[1] & 0x9F) != 0)
        return IS_ERR_BAD_DATA;
    pos = 2;
    if (!ReadMbi(s, pos, w) || !ReadMbi(s, pos, h) || w == 0 || h == 0)
        return IS_ERR_BAD_DATA;
    // No signature: the file must be exactly as long as its rows say.
    if (s.size - pos != (size_t(w) + 7) / 8 * h)
        return IS_ERR_BAD_DATA;
    return IS_OK;
}
} // namespace

int ReadHeaderTGA(const Source& s, Header& h) {
    TgaHeader t;
    if (int rc = ParseTga(s, t))
        return rc;
    h.width = t.width;
    h.height = t.height;
    h.bits = t.bits;
    return IS_OK;
}

int ReadTGA(const Source& s, Raster& r) {
    TgaHeader t;
    if (int rc = ParseTga(s, t))
        return rc;
    if (int rc = CheckSize(t.width, t.height, s.size, density::kTgaRuns))
        return rc;
    return ReadThroughMagick("TGA", s, r);
}

int WriteTGA(const RasterView& img, std::vector<uint8_t>& out) {
    if (img.bits != 8 && img.bits != 24)
        return IS_ERR_BAD_PARAM;
    return WriteThroughMagick("TGA", img, out);
}

int ReadHeaderPCX(const Source& s, Header& h) {
    PcxHeader p;
    if (int rc = ParsePcx(s, p))
        return rc;
    h.width = p.width;
    h.height = p.height;
    h.bits = uint32_t(p.bits) * p.planes;
    h.resolution = Resolution{double(p.hdpi), double(p.vdpi), 1};
    return IS_OK;
}

int ReadPCX(const Source& s, Raster& r) {
    PcxHeader h;
    if (int rc = ParsePcx(s, h))
        return rc;
    if (int rc = CheckSize(h.width, h.height, s.size, density::kFixed))
        return rc;
    // A file that ends before its last row is cut short, however large the picture.
    if (!PcxRowsWhole(s, h))
        return IS_ERR_BAD_DATA;
    return ReadThroughMagick("PCX", s, r);
}

int WritePCX(const RasterView& img, const WriteSettings&, std::vector<uint8_t>& out) {
    if (img.bits != 8 && img.bits != 24)
        return IS_ERR_BAD_PARAM;
    return WriteThroughMagick("PCX", img, out);
}

int ReadHeaderWBMP(const Source& s, Header& h) {
    size_t pos;
    if (int rc = ParseWbmp(s, h.width, h.height, pos))
        return rc;
    h.bits = 1;
    return IS_OK;
}

int ReadWBMP(const Source& s, Raster& r) {
    size_t pos;
    uint32_t width, height;
    if (int rc = ParseWbmp(s, width, height, pos))
        return rc;
    if (int rc = CheckSize(width, height, s.size, density::kRaw1Bit))
        return rc;
    return ReadThroughMagick("WBMP", s, r);
}

int WriteWBMP(const RasterView& img, std::vector<uint8_t>& out) {
    if (img.bits != 1)
        return IS_ERR_BAD_PARAM;
    return WriteThroughMagick("WBMP", img, out);
}

} // namespace imagekit
