// Small codecs of our own for formats without a library here: TGA, PCX and WBMP.
#include "common/ImageKit.h"
#include "platform/ByteOrder.h"

#include <algorithm>
#include <cstring>

namespace imagekit {

namespace {

void GreyPalette(Raster& r) {
    for (int i = 0; i < 256; ++i)
        r.palette[i] = ISRGBQuad{uint8_t(i), uint8_t(i), uint8_t(i), 0};
    r.paletteCount = 256;
}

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

void Tga16(const uint8_t* p, uint8_t* rgb) {
    const uint16_t v = ReadLE<uint16_t>(p);
    rgb[0] = uint8_t(((v >> 10) & 31) * 255 / 31);
    rgb[1] = uint8_t(((v >> 5) & 31) * 255 / 31);
    rgb[2] = uint8_t((v & 31) * 255 / 31);
}

// ---- PCX
struct PcxHeader {
    uint8_t bits, planes;
    uint32_t width, height;
    uint16_t bytesPerLine, hdpi, vdpi;
};

int ParsePcx(const Source& s, PcxHeader& h) {
    if (s.size < 128 || s.data[0] != 0x0A || s.data[2] != 1)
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
                  ReadLE<uint16_t>(p + 14)};
    const bool known = (h.bits == 8 && (h.planes == 1 || h.planes == 3 || h.planes == 4)) ||
                       (h.bits == 1 && (h.planes == 1 || h.planes == 4));
    if (!known || h.bytesPerLine < (h.width * h.bits + 7) / 8)
        return IS_ERR_BAD_DATA;
    return IS_OK;
}

void PcxEncodeLine(const uint8_t* line, size_t n, std::vector<uint8_t>& out) {
    for (size_t i = 0; i < n;) {
        size_t run = 1;
        while (i + run < n && run < 63 && line[i + run] == line[i])
            ++run;
        if (run > 1 || line[i] >= 0xC0)
            out.push_back(uint8_t(0xC0 | run));
        out.push_back(line[i]);
        i += run;
    }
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

void PutMbi(std::vector<uint8_t>& out, uint32_t v) {
    uint8_t bytes[5];
    int n = 0;
    do {
        bytes[n++] = uint8_t(v & 0x7F);
        v >>= 7;
    } while (v);
    while (n-- > 0)
        out.push_back(uint8_t(bytes[n] | (n ? 0x80 : 0)));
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
    if (!SaneSize(t.width, t.height))
        return IS_ERR_BAD_DATA;
    const uint8_t base = t.imageType & ~8;
    const bool rle = t.imageType & 8;
    const uint32_t pixelBytes = (t.bits + 7) / 8;
    r.width = t.width;
    r.height = t.height;
    if (base == 1) {
        const uint32_t entry = (t.mapBits + 7) / 8;
        const uint8_t* map = s.data + 18 + t.idLength;
        for (uint32_t i = 0; i < t.mapLength && t.mapFirst + i < 256; ++i) {
            const uint8_t* e = map + size_t(i) * entry;
            uint8_t rgb[3];
            if (entry == 2)
                Tga16(e, rgb);
            else
                rgb[0] = e[2], rgb[1] = e[1], rgb[2] = e[0];
            r.palette[t.mapFirst + i] = ISRGBQuad{rgb[2], rgb[1], rgb[0], 0};
        }
        r.paletteCount = std::min<uint32_t>(256, uint32_t(t.mapFirst) + t.mapLength);
    } else if (base == 3) {
        GreyPalette(r);
    }
    const bool alpha = base == 2 && t.bits == 32 && (t.descriptor & 15);
    r.bits = base == 2 ? (alpha ? 32 : 24) : 8;
    const uint32_t outBytes = r.bits / 8;
    const size_t n = size_t(r.width) * r.height;
    std::vector<uint8_t> raw(n * pixelBytes);
    const uint8_t* p = s.data + t.dataOffset;
    const uint8_t* end = s.data + s.size;
    if (!rle) {
        if (size_t(end - p) < raw.size())
            return IS_ERR_BAD_DATA;
        std::memcpy(raw.data(), p, raw.size());
    } else {
        size_t i = 0;
        while (i < n) {
            if (p >= end)
                return IS_ERR_BAD_DATA;
            const uint8_t packet = *p++;
            const size_t count = std::min<size_t>((packet & 0x7F) + 1, n - i);
            const size_t need = (packet & 0x80) ? pixelBytes : count * pixelBytes;
            if (size_t(end - p) < need)
                return IS_ERR_BAD_DATA;
            for (size_t k = 0; k < count; ++k)
                std::memcpy(&raw[(i + k) * pixelBytes], (packet & 0x80) ? p : p + k * pixelBytes,
                            pixelBytes);
            p += need;
            i += count;
        }
    }
    r.pixels.resize(n * outBytes);
    const bool topDown = t.descriptor & 0x20, rightToLeft = t.descriptor & 0x10;
    for (uint32_t y = 0; y < r.height; ++y)
        for (uint32_t x = 0; x < r.width; ++x) {
            const uint32_t sy = topDown ? y : r.height - 1 - y,
                           sx = rightToLeft ? r.width - 1 - x : x;
            const uint8_t* in = &raw[(size_t(sy) * r.width + sx) * pixelBytes];
            uint8_t* out = &r.pixels[(size_t(y) * r.width + x) * outBytes];
            if (outBytes == 1) {
                out[0] = in[0];
            } else if (pixelBytes == 2) {
                Tga16(in, out);
            } else {
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
                if (outBytes == 4)
                    out[3] = in[3];
            }
        }
    return IS_OK;
}

int WriteTGA(const RasterView& img, std::vector<uint8_t>& out) {
    if ((img.bits != 8 && img.bits != 24) || img.width > 65535 || img.height > 65535)
        return IS_ERR_BAD_PARAM;
    const bool mapped = img.bits == 8;
    out = {0, uint8_t(mapped ? 1 : 0), uint8_t(mapped ? 1 : 2)};
    AppendLE<uint16_t>(out, 0);
    AppendLE<uint16_t>(out, mapped ? 256 : 0);
    out.push_back(mapped ? 24 : 0);
    AppendLE<uint16_t>(out, 0);
    AppendLE<uint16_t>(out, 0);
    AppendLE<uint16_t>(out, img.width);
    AppendLE<uint16_t>(out, img.height);
    out.push_back(uint8_t(img.bits));
    out.push_back(0x20); // rows top-down
    if (mapped)
        for (uint32_t i = 0; i < 256; ++i) {
            const ISRGBQuad e = i < img.paletteCount ? img.palette[i] : ISRGBQuad{};
            out.insert(out.end(), {e.rgbBlue, e.rgbGreen, e.rgbRed});
        }
    const size_t n = size_t(img.width) * img.height;
    for (size_t i = 0; i < n; ++i) {
        if (mapped) {
            out.push_back(img.pixels[i]);
        } else {
            const uint8_t* p = img.pixels + i * 3;
            out.insert(out.end(), {p[2], p[1], p[0]});
        }
    }
    return IS_OK;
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
    if (!SaneSize(h.width, h.height))
        return IS_ERR_BAD_DATA;
    r.width = h.width;
    r.height = h.height;
    const size_t lineBytes = size_t(h.bytesPerLine) * h.planes;
    std::vector<uint8_t> line(lineBytes);
    const uint8_t* p = s.data + 128;
    const uint8_t* end = s.data + s.size;
    const bool vga = h.bits == 8 && h.planes == 1;
    if (vga) {
        if (s.size < 128 + 769 || s.data[s.size - 769] != 0x0C)
            return IS_ERR_BAD_DATA;
        end = s.data + s.size - 769;
        const uint8_t* pal = end + 1;
        for (int i = 0; i < 256; ++i)
            r.palette[i] = ISRGBQuad{pal[i * 3 + 2], pal[i * 3 + 1], pal[i * 3], 0};
        r.paletteCount = 256;
    } else if (h.bits == 1) {
        const uint32_t count = h.planes == 1 ? 2 : 16;
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t* e = s.data + 16 + i * 3;
            r.palette[i] = ISRGBQuad{e[2], e[1], e[0], 0};
        }
        if (h.planes == 1) {
            r.palette[0] = ISRGBQuad{0, 0, 0, 0};
            r.palette[1] = ISRGBQuad{255, 255, 255, 0};
        }
        r.paletteCount = count;
    }
    r.bits = h.bits == 1 ? (h.planes == 1 ? 1 : 8) : (h.planes == 1 ? 8 : 24);
    const size_t rowBytes = r.RowBytes();
    r.pixels.assign(rowBytes * r.height, 0);
    for (uint32_t y = 0; y < r.height; ++y) {
        for (size_t i = 0; i < lineBytes;) {
            if (p >= end)
                return IS_ERR_BAD_DATA;
            uint8_t b = *p++;
            size_t count = 1;
            if ((b & 0xC0) == 0xC0) {
                count = b & 0x3F;
                if (p >= end)
                    return IS_ERR_BAD_DATA;
                b = *p++;
            }
            for (size_t k = 0; k < count && i < lineBytes; ++k)
                line[i++] = b;
        }
        uint8_t* out = r.pixels.data() + rowBytes * y;
        if (r.bits == 1 || vga) {
            std::memcpy(out, line.data(), rowBytes);
        } else if (h.bits == 1) {
            for (uint32_t x = 0; x < r.width; ++x) {
                uint8_t v = 0;
                for (uint32_t plane = 0; plane < 4; ++plane)
                    v |= uint8_t(((line[plane * h.bytesPerLine + x / 8] >> (7 - x % 8)) & 1)
                                 << plane);
                out[x] = v;
            }
        } else {
            for (uint32_t x = 0; x < r.width; ++x)
                for (int c = 0; c < 3; ++c)
                    out[x * 3 + c] = line[size_t(c) * h.bytesPerLine + x];
        }
    }
    return IS_OK;
}

int WritePCX(const RasterView& img, const WriteSettings& settings, std::vector<uint8_t>& out) {
    if ((img.bits != 8 && img.bits != 24) || img.width > 65535 || img.height > 65535)
        return IS_ERR_BAD_PARAM;
    const uint8_t planes = img.bits == 8 ? 1 : 3;
    const uint16_t bytesPerLine = uint16_t((img.width + 1) & ~1u);
    out.assign(128, 0);
    out[0] = 0x0A;
    out[1] = 5;
    out[2] = 1;
    out[3] = 8;
    auto put16 = [&](size_t at, uint32_t v) { WriteLE(out.data() + at, uint16_t(v)); };
    put16(8, img.width - 1);
    put16(10, img.height - 1);
    put16(12, uint32_t(std::clamp(settings.resolution.x, 0.0, 65535.0)));
    put16(14, uint32_t(std::clamp(settings.resolution.y, 0.0, 65535.0)));
    out[65] = planes;
    put16(66, bytesPerLine);
    put16(68, 1);
    std::vector<uint8_t> line(size_t(bytesPerLine) * planes);
    for (uint32_t y = 0; y < img.height; ++y) {
        std::fill(line.begin(), line.end(), 0);
        const uint8_t* in = img.pixels + img.RowBytes() * y;
        for (uint32_t x = 0; x < img.width; ++x)
            for (uint32_t c = 0; c < planes; ++c)
                line[c * bytesPerLine + x] = planes == 1 ? in[x] : in[x * 3 + c];
        // Runs never cross a plane's line.
        for (uint32_t c = 0; c < planes; ++c)
            PcxEncodeLine(line.data() + c * bytesPerLine, bytesPerLine, out);
    }
    if (planes == 1) {
        out.push_back(0x0C);
        for (uint32_t i = 0; i < 256; ++i) {
            const ISRGBQuad e = i < img.paletteCount ? img.palette[i] : ISRGBQuad{};
            out.insert(out.end(), {e.rgbRed, e.rgbGreen, e.rgbBlue});
        }
    }
    return IS_OK;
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
    if (int rc = ParseWbmp(s, r.width, r.height, pos))
        return rc;
    if (!SaneSize(r.width, r.height))
        return IS_ERR_BAD_DATA;
    r.bits = 1;
    r.pixels.assign(s.data + pos, s.data + s.size);
    r.palette[0] = ISRGBQuad{0, 0, 0, 0};
    r.palette[1] = ISRGBQuad{255, 255, 255, 0};
    r.paletteCount = 2;
    return IS_OK;
}

int WriteWBMP(const RasterView& img, std::vector<uint8_t>& out) {
    if (img.bits != 1)
        return IS_ERR_BAD_PARAM;
    // A set bit is white in the file.
    const auto lum = [&](int i) {
        const ISRGBQuad& e = img.palette[i];
        return e.rgbRed * 3 + e.rgbGreen * 6 + e.rgbBlue;
    };
    const bool invert = lum(0) > lum(1);
    out = {0, 0};
    PutMbi(out, img.width);
    PutMbi(out, img.height);
    const size_t n = img.RowBytes() * img.height;
    for (size_t i = 0; i < n; ++i)
        out.push_back(invert ? uint8_t(~img.pixels[i]) : img.pixels[i]);
    return IS_OK;
}

} // namespace imagekit
