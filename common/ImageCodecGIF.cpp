// GIF: the first image of a file with its palette and transparent index; written as one
// 8-bit image with a 256-entry palette.
// Ours rather than GraphicsMagick's: the picture read is the first image placed on the file's
// logical screen, the rest of the screen filled with the transparent (else the background)
// index, while GraphicsMagick gives the first image alone at its own size with the screen as
// page geometry and the transparent index as an opacity: other pixels.
#include "common/ImageKit.h"
#include "platform/ByteOrder.h"

#include <algorithm>
#include <cstring>

namespace imagekit {

namespace {

// Reads the first image of a GIF on to a canvas of palette indexes and writes one 8-bit image
// back. ReadGIF moves a Reader through the bytes: ParseScreen checks the fixed screen part,
// extension blocks are passed over except for the transparent index, and the first image's
// sub-blocks are joined, unpacked by Decompress and placed row by row. WriteGIF goes the other way
// through Compress, which looks up pixel strings in a StringTable and packs its codes with a
// BitWriter. Both directions have to widen their codes at the same point in the stream, so the
// table limits and growth tests of Compress and Decompress must be changed together.
struct Reader {
    const Source& s;
    size_t pos = 0;
    // The subtraction wraps when pos lies past the end; the second condition rejects that case.
    bool Has(size_t n) const { return s.size - pos >= n && pos <= s.size; }
};

int ParseScreen(const Source& s, Header& h, uint32_t& globalSize) {
    if (s.size < 13 ||
        (std::memcmp(s.data, "GIF87a", 6) != 0 && std::memcmp(s.data, "GIF89a", 6) != 0))
        return IS_ERR_BAD_DATA;
    h.width = ReadLE<uint16_t>(s.data + 6);
    h.height = ReadLE<uint16_t>(s.data + 8);
    const uint8_t flags = s.data[10];
    // The low three bits give the palette length as a power of two: 0 means 2 entries and 7 means
    // 256. Without the 0x80 flag there is no global palette and the size is 0.
    globalSize = (flags & 0x80) ? 1u << ((flags & 7) + 1) : 0;
    h.bits = (flags & 7) + 1u;
    return IS_OK;
}

// Concatenated data sub-blocks from the reader's position.
bool ReadSubBlocks(Reader& r, std::vector<uint8_t>& out) {
    // Appends to out and leaves pos just after the zero length byte that ends the chain. Data that
    // stops before that byte is a failure, even if the blocks so far were whole.
    while (true) {
        if (!r.Has(1))
            return false;
        const uint8_t n = r.s.data[r.pos++];
        if (n == 0)
            return true;
        if (!r.Has(n))
            return false;
        out.insert(out.end(), r.s.data + r.pos, r.s.data + r.pos + n);
        r.pos += n;
    }
}

bool Decompress(const std::vector<uint8_t>& data, int minCodeSize, size_t pixelCount,
                std::vector<uint8_t>& out) {
    if (minCodeSize < 2 || minCodeSize > 8)
        return false;
    // The codes below clear stand for single pixels, the next two are control codes, and strings
    // start at clear + 2. With a minimum size of 8 these are 256, 257 and 258.
    const int clear = 1 << minCodeSize, stop = clear + 1;
    std::vector<uint16_t> prefix(4096);
    // Each string is stored as the code of its beginning plus one last byte. Following prefix
    // yields the pixels backwards, so they are collected on the stack first.
    std::vector<uint8_t> suffix(4096), stack(4097);
    int codeSize = minCodeSize + 1, next = clear + 2, previous = -1;
    uint8_t first = 0;
    uint32_t bits = 0;
    int bitCount = 0;
    for (int i = 0; i < clear; ++i)
        suffix[size_t(i)] = uint8_t(i);
    for (size_t i = 0; i < data.size() && out.size() < pixelCount;) {
        while (bitCount < codeSize && i < data.size()) {
            // Codes are packed from the lowest bit up, so a new byte goes above the bits still
            // waiting.
            bits |= uint32_t(data[i++]) << bitCount;
            bitCount += 8;
        }
        if (bitCount < codeSize)
            break;
        const int code = int(bits & ((1u << codeSize) - 1));
        bits >>= codeSize;
        bitCount -= codeSize;
        if (code == clear) {
            codeSize = minCodeSize + 1;
            next = clear + 2;
            previous = -1;
            continue;
        }
        if (code == stop)
            break;
        // The first code after a start or a clear must be a single pixel, and it adds no table
        // entry since there is no earlier string to extend.
        if (previous < 0) {
            if (code >= clear)
                return false;
            out.push_back(uint8_t(code));
            first = uint8_t(code);
            previous = code;
            continue;
        }
        size_t depth = 0;
        int walk = code;
        // A code equal to next names the string about to be added: the previous string followed by
        // its own first pixel. With minimum size 2, the codes 4, 1, 6 clear the table, give 1,
        // then give 1, 1, because 6 is next at that moment. A code beyond next can mean nothing.
        if (code >= next) {
            if (code > next)
                return false;
            stack[depth++] = first;
            walk = previous;
        }
        // An entry's prefix is a smaller code than the entry itself, so the walk goes down until
        // it reaches a single pixel.
        while (walk >= clear) {
            stack[depth++] = suffix[size_t(walk)];
            walk = prefix[size_t(walk)];
            if (depth >= 4096)
                return false;
        }
        stack[depth++] = uint8_t(walk);
        first = uint8_t(walk);
        while (depth > 0 && out.size() < pixelCount)
            out.push_back(stack[--depth]);
        if (next < 4096) {
            prefix[size_t(next)] = uint16_t(previous);
            suffix[size_t(next)] = first;
            ++next;
            // Codes grow by a bit as soon as the next entry would not fit, as at next = 512 for 9
            // bits. They stay at 12 bits once the table is full.
            if (next == (1 << codeSize) && codeSize < 12)
                ++codeSize;
        }
        previous = code;
    }
    // Success here does not mean that all pixels arrived; ReadGIF compares the length of out with
    // the image size.
    return true;
}

struct BitWriter {
    std::vector<uint8_t> bytes;
    uint32_t bits = 0;
    int count = 0;
    void Put(int code, int size) {
        // Fewer than 8 bits wait between calls, so with a 12-bit code at most 19 are in use.
        // Put(256, 9) emits the byte 0 and keeps a single 1 bit for the next call.
        bits |= uint32_t(code) << count;
        count += size;
        while (count >= 8) {
            bytes.push_back(uint8_t(bits));
            bits >>= 8;
            count -= 8;
        }
    }
    void Flush() {
        if (count > 0)
            bytes.push_back(uint8_t(bits));
        bits = 0;
        count = 0;
    }
};

// The string table of the encoder: open addressing over (prefix code, next byte) keys, small
// enough to clear at every table reset.
class StringTable {
public:
    StringTable() : m_keys(kSize, -1), m_codes(kSize, 0) {}
    // The codes can stay, since a slot counts as empty by its key alone.
    void Clear() { std::fill(m_keys.begin(), m_keys.end(), -1); }
    int Find(int32_t key) const {
        // The probe ends at the key or at a free slot, so it relies on the table never being full.
        for (size_t i = Slot(key);; i = (i + 1) % kSize) {
            if (m_keys[i] == key)
                return m_codes[i];
            if (m_keys[i] < 0)
                return -1;
        }
    }
    // Does not look for an existing key; Compress calls it just after Find has failed. Keys must
    // not be negative, as -1 marks a free slot.
    void Add(int32_t key, int code) {
        size_t i = Slot(key);
        while (m_keys[i] >= 0)
            i = (i + 1) % kSize;
        m_keys[i] = key;
        m_codes[i] = int16_t(code);
    }

private:
    static constexpr size_t kSize = 5003; // prime, above the 3,838 strings a table can hold
    static size_t Slot(int32_t key) { return (uint32_t(key) * 2654435761u) % kSize; }
    std::vector<int32_t> m_keys;
    std::vector<int16_t> m_codes;
};

void Compress(const uint8_t* pixels, size_t n, std::vector<uint8_t>& out) {
    const int minCodeSize = 8, clear = 256, stop = 257;
    BitWriter w;
    StringTable table;
    int codeSize = minCodeSize + 1, next = stop + 1;
    w.Put(clear, codeSize);
    if (n == 0) {
        w.Put(stop, codeSize);
        w.Flush();
    } else {
        int current = pixels[0];
        for (size_t i = 1; i < n; ++i) {
            // The key joins the code of the string so far with the next pixel. For pixels 7, 7, 7
            // the key 7 * 256 + 7 = 1799 is missing at first, so 7 is written and the pair becomes
            // 258; the next step finds it, and 258 is written at the end.
            const int32_t key = int32_t(current) << 8 | pixels[i];
            const int found = table.Find(key);
            if (found >= 0) {
                current = found;
                continue;
            }
            w.Put(current, codeSize);
            if (next < 4096) {
                table.Add(key, next);
                // Tested before next is incremented, one entry later than in Decompress, because a
                // decoder learns each string one code after the encoder does. Adding entry 512
                // here makes the following code 10 bits wide.
                if (next == (1 << codeSize))
                    ++codeSize;
                ++next;
            } else {
                // The clear code still goes out at the old width, since the decoder resets its
                // width only after reading it.
                w.Put(clear, codeSize);
                table.Clear();
                codeSize = minCodeSize + 1;
                next = stop + 1;
            }
            current = pixels[i];
        }
        w.Put(current, codeSize);
        w.Put(stop, codeSize);
        w.Flush();
    }
    out.push_back(uint8_t(minCodeSize));
    // A sub-block's length is a single byte: 600 bytes are cut into 255, 255 and 90, and a zero
    // length closes the chain.
    for (size_t i = 0; i < w.bytes.size(); i += 255) {
        const size_t len = std::min<size_t>(255, w.bytes.size() - i);
        out.push_back(uint8_t(len));
        out.insert(out.end(), w.bytes.begin() + long(i), w.bytes.begin() + long(i + len));
    }
    out.push_back(0);
}
} // namespace

int ReadHeaderGIF(const Source& s, Header& h) {
    uint32_t globalSize;
    return ParseScreen(s, h, globalSize);
}

int ReadGIF(const Source& s, Raster& r) {
    Header h;
    uint32_t globalSize;
    if (int rc = ParseScreen(s, h, globalSize))
        return rc;
    Reader rd{s, 13};
    if (!rd.Has(size_t(globalSize) * 3))
        return IS_ERR_BAD_DATA;
    for (uint32_t i = 0; i < globalSize; ++i) {
        const uint8_t* e = s.data + rd.pos + i * 3;
        // The file stores red first and ISRGBQuad starts with blue, hence the reversed order.
        r.palette[i] = ISRGBQuad{e[2], e[1], e[0], 0};
    }
    r.paletteCount = globalSize;
    rd.pos += size_t(globalSize) * 3;
    const uint8_t background = s.data[11];
    r.transparentIndex = -1;
    while (rd.Has(1)) {
        const uint8_t kind = s.data[rd.pos++];
        if (kind == 0x21) {
            if (!rd.Has(1))
                return IS_ERR_BAD_DATA;
            const uint8_t label = s.data[rd.pos++];
            std::vector<uint8_t> body;
            if (!ReadSubBlocks(rd, body))
                return IS_ERR_BAD_DATA;
            if (label == 0xF9 && body.size() >= 4 && (body[0] & 1))
                r.transparentIndex = body[3];
            continue;
        }
        // Whatever is neither an extension nor an image ends the read, including an end mark met
        // before any image.
        if (kind != 0x2C)
            return IS_ERR_BAD_DATA;
        if (!rd.Has(9))
            return IS_ERR_BAD_DATA;
        const uint8_t* d = s.data + rd.pos;
        const uint32_t left = ReadLE<uint16_t>(d), top = ReadLE<uint16_t>(d + 2), w = ReadLE<uint16_t>(d + 4), ht = ReadLE<uint16_t>(d + 6);
        const uint8_t flags = d[8];
        rd.pos += 9;
        if (flags & 0x80) {
            const uint32_t localSize = 1u << ((flags & 7) + 1);
            if (!rd.Has(size_t(localSize) * 3))
                return IS_ERR_BAD_DATA;
            for (uint32_t i = 0; i < localSize; ++i) {
                const uint8_t* e = s.data + rd.pos + i * 3;
                r.palette[i] = ISRGBQuad{e[2], e[1], e[0], 0};
            }
            // A local palette overwrites the global one from entry 0, and its length replaces the
            // count.
            r.paletteCount = localSize;
            rd.pos += size_t(localSize) * 3;
        }
        if (!rd.Has(1))
            return IS_ERR_BAD_DATA;
        const int minCodeSize = s.data[rd.pos++];
        std::vector<uint8_t> data, indexes;
        if (!ReadSubBlocks(rd, data))
            return IS_ERR_BAD_DATA;
        // The canvas is the logical screen, or the image where the screen is smaller.
        r.width = std::max<uint32_t>(h.width, left + w);
        r.height = std::max<uint32_t>(h.height, top + ht);
        if (w == 0 || ht == 0)
            return IS_ERR_BAD_DATA;
        // Runs before the indexes are unpacked and the canvas is allocated, so header fields alone
        // cannot cause either.
        if (int rc = CheckSize(r.width, r.height, s.size, density::kLzw))
            return rc;
        // Codes that end before the last pixel leave part of the picture unknown: a damaged
        // file, as to giflib, not a picture with a band of index 0.
        if (!Decompress(data, minCodeSize, size_t(w) * ht, indexes) ||
            indexes.size() < size_t(w) * ht)
            return IS_ERR_BAD_DATA;
        r.bits = 8;
        const uint8_t fill = r.transparentIndex >= 0 ? uint8_t(r.transparentIndex) : background;
        r.pixels.assign(size_t(r.width) * r.height, fill);
        // Interlaced rows arrive in four passes.
        std::vector<uint32_t> rowOrder;
        if (flags & 0x40) {
            // For 10 rows the order is 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9. Each row
            // appears once.
            const uint32_t starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass)
                for (uint32_t y = starts[pass]; y < ht; y += steps[pass])
                    rowOrder.push_back(y);
        } else {
            for (uint32_t y = 0; y < ht; ++y)
                rowOrder.push_back(y);
        }
        // Stored row i lands on row top + rowOrder[i]. The canvas was sized to cover left + w and
        // top + ht, so each copy stays inside it.
        for (uint32_t i = 0; i < ht; ++i)
            std::memcpy(&r.pixels[size_t(top + rowOrder[i]) * r.width + left],
                        &indexes[size_t(i) * w], w);
        // With neither a global nor a local palette, black and white stand in for the first two
        // indexes.
        if (r.paletteCount == 0) {
            r.palette[0] = ISRGBQuad{0, 0, 0, 0};
            r.palette[1] = ISRGBQuad{255, 255, 255, 0};
            r.paletteCount = 2;
        }
        return IS_OK;
    }
    return IS_ERR_BAD_DATA;
}

int WriteGIF(const RasterView& img, std::vector<uint8_t>& out) {
    // Sizes are stored in 16 bits, so a longer side cannot be written.
    if (img.bits != 8 || img.width == 0 || img.height == 0 || img.width > 65535 ||
        img.height > 65535)
        return IS_ERR_BAD_PARAM;
    const bool transparent = img.transparentIndex >= 0 && img.transparentIndex <= 255;
    // The transparent index needs an extension block that belongs to the 89a form; other pictures
    // keep the older signature.
    const char* magic = transparent ? "GIF89a" : "GIF87a";
    out.assign(magic, magic + 6);
    auto put16 = [&](uint32_t v) { AppendLE(out, uint16_t(v)); };
    put16(img.width);
    put16(img.height);
    // 0xF7 announces a global palette of 256 entries, so the loop below must write exactly that
    // many, black where the view has none.
    out.insert(out.end(), {0xF7, 0, 0});
    for (uint32_t i = 0; i < 256; ++i) {
        const ISRGBQuad e = i < img.paletteCount ? img.palette[i] : ISRGBQuad{};
        out.insert(out.end(), {e.rgbRed, e.rgbGreen, e.rgbBlue});
    }
    if (transparent)
        out.insert(out.end(), {0x21, 0xF9, 4, 1, 0, 0, uint8_t(img.transparentIndex), 0});
    out.push_back(0x2C);
    put16(0);
    put16(0);
    put16(img.width);
    put16(img.height);
    out.push_back(0);
    // Pixels are taken as one unbroken run of width * height bytes, so 8-bit rows must not have
    // padding between them.
    Compress(img.pixels, size_t(img.width) * img.height, out);
    out.push_back(0x3B);
    return IS_OK;
}

} // namespace imagekit
