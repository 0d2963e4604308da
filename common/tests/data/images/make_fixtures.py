#!/usr/bin/env python3
"""Writes the small image fixtures of the image tests, byte by byte from the file formats,
so that the readers are checked against files they did not write themselves.

Every image is 5 x 3 pixels (odd width: rows need padding in BMP and TIFF) and shows one of
the patterns below; the tests compute the same patterns.
  rgb(x, y)   = (x * 50, y * 100, 200 - x * 30)
  alpha(x, y) = x * 60
  index(x, y) = (x + 2 * y) % 4 over PALETTE
  bit(x, y)   = (x + y) % 2
Run from anywhere: python3 make_fixtures.py
"""
import os
import struct
import zlib

W, H = 5, 3
PALETTE = [(255, 0, 0), (0, 128, 0), (0, 0, 255), (255, 255, 255)]
OUT = os.path.dirname(os.path.abspath(__file__))


def rgb(x, y):
    return (x * 50, y * 100, 200 - x * 30)


def alpha(x, y):
    return x * 60


def index(x, y):
    return (x + 2 * y) % 4


def bit(x, y):
    return (x + y) % 2


def save(name, data):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


def pack_bits(values):
    out = bytearray((len(values) + 7) // 8)
    for i, v in enumerate(values):
        if v:
            out[i // 8] |= 0x80 >> (i % 8)
    return bytes(out)


# ---- PNG
def png(name, color_type, depth, rows, palette=None, trns=None, phys=None):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, depth, color_type, 0, 0, 0))
    if palette:
        data += chunk(b"PLTE", b"".join(bytes(c) for c in palette))
    if trns:
        data += chunk(b"tRNS", bytes(trns))
    if phys:
        data += chunk(b"pHYs", struct.pack(">IIB", *phys))
    raw = b"".join(b"\x00" + r for r in rows)
    data += chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")
    save(name, data)


png("good-rgb.png", 2, 8, [bytes(c for x in range(W) for c in rgb(x, y)) for y in range(H)], phys=(2835, 2835, 1))
png("good-rgba.png", 6, 8,
    [bytes(c for x in range(W) for c in rgb(x, y) + (alpha(x, y),)) for y in range(H)])
png("good-palette.png", 3, 8, [bytes(index(x, y) for x in range(W)) for y in range(H)], palette=PALETTE)
png("good-1bit.png", 3, 1, [pack_bits([bit(x, y) for x in range(W)]) for y in range(H)],
    palette=[(0, 0, 0), (255, 255, 255)])
png("good-grey.png", 0, 8, [bytes(x * 60 for x in range(W)) for y in range(H)])


# ---- BMP (bottom-up rows padded to 4 bytes)
def bmp(name, bits, rows_top_down, palette=None, compression=0, pixel_data=None, ppm=0):
    colours = len(palette) if palette else 0
    table = b"".join(bytes((b, g, r, 0)) for (r, g, b) in palette) if palette else b""
    if pixel_data is None:
        pixel_data = b""
        for row in reversed(rows_top_down):
            pixel_data += row + b"\x00" * ((4 - len(row) % 4) % 4)
    offset = 14 + 40 + len(table)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixel_data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, bits, compression, len(pixel_data), ppm, ppm, colours, 0)
    save(name, header + info + table + pixel_data)


bmp("good-24.bmp", 24, [bytes(c for x in range(W) for c in reversed(rgb(x, y))) for y in range(H)], ppm=3780)
bmp("good-8.bmp", 8, [bytes(index(x, y) for x in range(W)) for y in range(H)], palette=PALETTE)
bmp("good-4.bmp", 4, [bytes((index(x, y) << 4 | (index(x + 1, y) if x + 1 < W else 0))
                            for x in range(0, W, 2)) for y in range(H)], palette=PALETTE)
bmp("good-1.bmp", 1, [pack_bits([bit(x, y) for x in range(W)]) for y in range(H)],
    palette=[(0, 0, 0), (255, 255, 255)])
# 8-bit run-length: each row as literal runs of one pixel, bottom row first.
rle = b""
for y in reversed(range(H)):
    for x in range(W):
        rle += bytes((1, index(x, y)))
    rle += b"\x00\x00"
rle += b"\x00\x01"
bmp("good-rle8.bmp", 8, None, palette=PALETTE, compression=1, pixel_data=rle)


# ---- GIF (8-entry palette, index 5 transparent)
def lzw(indexes, min_code):
    clear, stop = 1 << min_code, (1 << min_code) + 1
    table = {bytes([i]): i for i in range(clear)}
    size, nxt = min_code + 1, stop + 1
    codes = [(clear, size)]
    cur = bytes([indexes[0]])
    for v in indexes[1:]:
        cand = cur + bytes([v])
        if cand in table:
            cur = cand
            continue
        codes.append((table[cur], size))
        table[cand] = nxt
        if nxt == (1 << size) and size < 12:
            size += 1
        nxt += 1
        cur = bytes([v])
    codes.append((table[cur], size))
    codes.append((stop, size))
    acc, n, out = 0, 0, bytearray()
    for code, bits in codes:
        acc |= code << n
        n += bits
        while n >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            n -= 8
    if n:
        out.append(acc)
    return bytes(out)


GIF_PALETTE = PALETTE + [(10, 20, 30), (40, 50, 60), (70, 80, 90), (100, 110, 120)]
gif_indexes = [5 if x == 0 else index(x, y) for y in range(H) for x in range(W)]
body = lzw(gif_indexes, 3)
gif = b"GIF89a" + struct.pack("<HHBBB", W, H, 0x80 | 0x70 | 2, 0, 0)
gif += b"".join(bytes(c) for c in GIF_PALETTE)
gif += b"\x21\xf9\x04\x01\x00\x00\x05\x00"
gif += b"\x2c" + struct.pack("<HHHHB", 0, 0, W, H, 0) + b"\x03"
gif += bytes((len(body),)) + body + b"\x00\x3b"
save("good-transparent.gif", gif)


# ---- TGA: 24-bit run-length (bottom-up) and 8-bit colour-mapped (top-down)
tga = struct.pack("<BBBHHBHHHHBB", 0, 0, 10, 0, 0, 0, 0, 0, W, H, 24, 0)
for y in reversed(range(H)):
    for x in range(W):
        r, g, b = rgb(x, y)
        tga += bytes((0x80, b, g, r))  # a run of one pixel
save("good-rle24.tga", tga)
tga = struct.pack("<BBBHHBHHHHBB", 0, 1, 1, 0, 4, 24, 0, 0, W, H, 8, 0x20)
tga += b"".join(bytes((b, g, r)) for (r, g, b) in PALETTE)
tga += bytes(index(x, y) for y in range(H) for x in range(W))
save("good-8.tga", tga)


# ---- PCX: 8-bit with the 256-entry palette at the end, and 24-bit in three planes
def pcx(name, planes, lines, palette=None):
    bpl = W + 1  # even bytes per line
    head = struct.pack("<BBBBHHHHHH", 10, 5, 1, 8, 0, 0, W - 1, H - 1, 96, 96) + b"\x00" * 48
    head += struct.pack("<BBHH", 0, planes, bpl, 1) + b"\x00" * 58
    data = b""
    for line in lines:
        for plane in line:
            for v in plane + b"\x00":
                data += bytes((0xC1, v)) if v >= 0xC0 else bytes((v,))
    if palette:
        data += b"\x0c" + b"".join(bytes(c) for c in palette) + b"\x00" * (768 - 3 * len(palette))
    save(name, head + data)


pcx("good-8.pcx", 1, [[bytes(index(x, y) for x in range(W))] for y in range(H)], PALETTE)
pcx("good-24.pcx", 3, [[bytes(rgb(x, y)[c] for x in range(W)) for c in range(3)] for y in range(H)])


# ---- WBMP: a set bit is white
save("good.wbmp", bytes((0, 0, W, H)) + b"".join(pack_bits([bit(x, y) for x in range(W)]) for y in range(H)))


# ---- TIFF (little-endian, one uncompressed strip)
def tiff(name, spp, bps, photometric, strip, colormap=None, extra=None, res=None):
    entries = []
    blobs = b""
    base = 8

    def blob(data):
        nonlocal blobs
        at = len(blobs)
        blobs += data + (b"\x00" if len(data) % 2 else b"")
        return at

    strip_at = blob(strip)
    def add(tag, typ, count, value=None, data=None):
        entries.append((tag, typ, count, value, data))
    add(256, 3, 1, W)
    add(257, 3, 1, H)
    add(258, 3, spp, bps if spp <= 2 else None, struct.pack("<" + "H" * spp, *([bps] * spp)) if spp > 2 else None)
    add(259, 3, 1, 1)
    add(262, 3, 1, photometric)
    add(273, 4, 1, ("blob", strip_at))
    add(277, 3, 1, spp)
    add(278, 3, 1, H)
    add(279, 4, 1, len(strip))
    if res:
        add(282, 5, 1, None, struct.pack("<II", res[0], 1))
        add(283, 5, 1, None, struct.pack("<II", res[1], 1))
        add(296, 3, 1, 2)
    if colormap:
        add(320, 3, len(colormap), None, struct.pack("<" + "H" * len(colormap), *colormap))
    if extra is not None:
        add(338, 3, 1, extra)
    # Layout: header, blobs, out-of-line values, then the directory.
    outline = b""
    fixups = []
    for tag, typ, count, value, data in entries:
        if data is not None:
            fixups.append(len(outline))
            outline += data
        else:
            fixups.append(None)
    values_at = base + len(blobs)
    ifd_at = values_at + len(outline)
    ifd_at += ifd_at % 2
    ifd = struct.pack("<H", len(entries))
    for (tag, typ, count, value, data), fix in zip(entries, fixups):
        if data is not None:
            field = struct.pack("<I", values_at + fix)
        elif isinstance(value, tuple):
            field = struct.pack("<I", base + value[1])
        elif typ == 3:
            field = struct.pack("<HH", value, 0)
        else:
            field = struct.pack("<I", value)
        ifd += struct.pack("<HHI", tag, typ, count) + field
    ifd += struct.pack("<I", 0)
    pad = b"\x00" * (ifd_at - values_at - len(outline))
    save(name, b"II*\x00" + struct.pack("<I", ifd_at) + blobs + outline + pad + ifd)


tiff("good-rgb.tif", 3, 8, 2, bytes(c for y in range(H) for x in range(W) for c in rgb(x, y)), res=(72, 72))
tiff("good-rgba.tif", 4, 8, 2, bytes(c for y in range(H) for x in range(W) for c in rgb(x, y) + (alpha(x, y),)),
     extra=2)
cmap = [0] * (3 * 256)
for i, (r, g, b) in enumerate(PALETTE):
    cmap[i], cmap[256 + i], cmap[512 + i] = r * 257, g * 257, b * 257
tiff("good-palette.tif", 1, 8, 3, bytes(index(x, y) for y in range(H) for x in range(W)), colormap=cmap)
# Photometric 1: a set bit is white, so entry 0 (white) of the loaded image is bit 0 inverted.
tiff("good-1bit.tif", 1, 1, 1, b"".join(pack_bits([bit(x, y) for x in range(W)]) for y in range(H)))


# ---- Photoshop: the merged image after the header, colour data, resources and layers
def pack_bits_rle(row):
    """PackBits: runs of three or more equal bytes as a repeat, the rest as literals."""
    out = bytearray()
    i = 0
    while i < len(row):
        run = 1
        while i + run < len(row) and run < 128 and row[i + run] == row[i]:
            run += 1
        if run >= 3:
            out += bytes((257 - run, row[i]))
            i += run
            continue
        j = i
        while j < len(row) and j - i < 128 and not (j + 2 < len(row) and row[j] == row[j + 1] == row[j + 2]):
            j += 1
        out += bytes((j - i - 1,)) + bytes(row[i:j])
        i = j
    return bytes(out)


def psd(name, mode, depth, planes, colour_data=b"", rle=False, extra_channels=0):
    """planes: one list of rows (bytes) per channel; extra channels are filled with 0xFF."""
    planes = planes + [[b"\xff" * len(planes[0][0])] * H] * extra_channels
    header = b"8BPS" + struct.pack(">H6xHIIHH", 1, len(planes), H, W, depth, mode)
    # A resource block that the reader has to step over, and an empty layer section.
    resources = b"8BIM" + struct.pack(">HH", 1005, 0) + struct.pack(">I", 4) + b"\x00" * 4
    body = struct.pack(">I", len(colour_data)) + colour_data
    body += struct.pack(">I", len(resources)) + resources + struct.pack(">I", 0)
    if rle:
        packed = [pack_bits_rle(row) for plane in planes for row in plane]
        body += struct.pack(">H", 1) + b"".join(struct.pack(">H", len(p)) for p in packed) + b"".join(packed)
    else:
        body += struct.pack(">H", 0) + b"".join(row for plane in planes for row in plane)
    save(name, header + body)


def plane(value):
    return [bytes(value(x, y) for x in range(W)) for y in range(H)]


psd("good-rgb.psd", 3, 8, [plane(lambda x, y, c=c: rgb(x, y)[c]) for c in range(3)], rle=True, extra_channels=1)
# CMYK is stored inverted (255 is no ink): with no black ink the stored C, M, Y are R, G, B.
psd("good-cmyk.psd", 4, 8, [plane(lambda x, y, c=c: rgb(x, y)[c]) for c in range(3)] + [plane(lambda x, y: 255)])
psd("good-indexed.psd", 2, 8, [plane(index)],
    colour_data=bytes(PALETTE[i][c] if i < len(PALETTE) else 0 for c in range(3) for i in range(256)), rle=True)
psd("good-grey16.psd", 1, 16, [[b"".join(struct.pack(">H", x * 60 * 257) for x in range(W)) for y in range(H)]])
# Bitmap mode: a set bit is black, so the pattern's white pixels are clear bits.
psd("good-bitmap.psd", 0, 1, [[pack_bits([1 - bit(x, y) for x in range(W)]) for y in range(H)]])
# Lab has no plain RGB meaning: recognised, not decoded.
psd("unsupported-lab.psd", 9, 8, [plane(lambda x, y: 128)] * 3)


# ---- Windows metafile (placeable): a one-inch blue square with a red square over its middle
# half, drawn without outlines
def wmf(name):
    records = b""

    def record(function, *params):
        nonlocal records
        records += struct.pack("<IH", 3 + len(params), function) + b"".join(struct.pack("<h", p) for p in params)

    def brush(colour):
        nonlocal records
        records += struct.pack("<IHHIH", 7, 0x02FC, 0, colour, 0)  # CreateBrushIndirect, solid
    record(0x020B, 0, 0)                   # SetWindowOrg
    record(0x020C, 1440, 1440)             # SetWindowExt
    records += struct.pack("<IHHhhI", 8, 0x02FA, 5, 0, 0, 0)  # CreatePenIndirect: no outline
    record(0x012D, 0)                      # SelectObject
    brush(0xFF0000)                        # blue (COLORREF is 0x00BBGGRR)
    record(0x012D, 1)
    record(0x041B, 1440, 1440, 0, 0)       # Rectangle: bottom, right, top, left
    brush(0x0000FF)                        # red
    record(0x012D, 2)
    record(0x041B, 1080, 1080, 360, 360)
    record(0x0000)                         # end of file
    header = struct.pack("<HHHIHIH", 1, 9, 0x300, (18 + len(records)) // 2, 3, 8, 0)
    placeable = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, 1440, 1440, 1440, 0)
    checksum = 0
    for i in range(0, 20, 2):
        checksum ^= struct.unpack("<H", placeable[i:i + 2])[0]
    save(name, placeable + struct.pack("<H", checksum) + header + records)


wmf("good-rect.wmf")
# Bytes that no format claims.
save("bad-unknown.dat", b"this is not an image at all, just words\n")
