#!/usr/bin/env python3
"""Writes the seeds that no image fixture gives: a JPEG, an enhanced metafile and PCX files of
2 and 4 bits in one plane and of 1 bit in 3 planes for the image reader's fuzz target (common/fuzz/seeds/image_memory/) and the icon files of the custom setup
icon's fuzz target (builder/fuzz/seeds/IconFileFuzz/), byte by byte from the file formats.
Run from anywhere: python3 tools/make-image-seeds.py
"""
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
IMAGES = os.path.join(ROOT, "common", "fuzz", "seeds", "image_memory")
ICONS = os.path.join(ROOT, "builder", "fuzz", "seeds", "IconFileFuzz")


def save(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def segment(marker, body):
    return bytes((0xFF, marker)) + struct.pack(">H", len(body) + 2) + body


# ---- JPEG: baseline, 16 x 16, Y sampled 2 x 2 and Cb, Cr 1 x 1 (one MCU of six blocks), every
# block mid grey: a DC difference of category 0 and the end of block, each a 1-bit code '0'.
def jpeg():
    jfif = segment(0xE0, b"JFIF\x00\x01\x01\x00" + struct.pack(">HH", 1, 1) + b"\x00\x00")
    quant = segment(0xDB, b"\x00" + b"\x01" * 64)
    frame = segment(0xC0, struct.pack(">BHHB", 8, 16, 16, 3) + bytes((1, 0x22, 0, 2, 0x11, 0, 3, 0x11, 0)))
    one_code = bytes((1,) + (0,) * 15) + b"\x00"
    dc = segment(0xC4, b"\x00" + one_code)
    ac = segment(0xC4, b"\x10" + one_code)
    scan = segment(0xDA, bytes((3, 1, 0x00, 2, 0x00, 3, 0x00, 0, 63, 0)))
    data = bytes((0x00, 0x0F))  # twelve 0 bits, then 1 bits to the byte's end
    return b"\xFF\xD8" + jfif + quant + frame + dc + ac + scan + data + b"\xFF\xD9"


# ---- Enhanced metafile: the header, a red brush selected, a rectangle, the end record.
def emf():
    records = struct.pack("<IIIIII", 39, 24, 1, 0, 0x0000FF, 0)  # CreateBrushIndirect: solid red
    records += struct.pack("<III", 37, 12, 1)                   # SelectObject
    records += struct.pack("<IIiiii", 43, 24, 10, 10, 90, 90)   # Rectangle
    records += struct.pack("<IIIII", 14, 20, 0, 16, 20)         # EOF
    size = 88 + len(records)
    header = struct.pack("<II", 1, 88)
    header += struct.pack("<iiii", 0, 0, 99, 99)                # bounds, in device pixels
    header += struct.pack("<iiii", 0, 0, 2645, 2645)            # frame, in 0.01 mm
    header += struct.pack("<IIIIHHIIIiiii", 0x464D4520, 0x10000, size, 5, 2, 0, 0, 0, 0,
                          1024, 768, 320, 240)
    return header + records


# ---- PCX: a 128-byte header for 3 x 2 pixels, its 16-entry palette red, green, blue, white,
# black and grey, then run-length rows, each plane's bytes after the other's, 2 bytes a line.
def pcx(bits, planes, rows):
    palette = bytes((255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 128, 128, 128))
    header = struct.pack("<BBBBHHHHHH", 0x0A, 5, 1, bits, 0, 0, 2, 1, 72, 72)
    header += palette.ljust(48, b"\x00") + bytes((0, planes)) + struct.pack("<HH", 2, 1)
    data = b"".join(bytes((0xC1, b)) if b >= 0xC0 else bytes((b,)) for b in rows)
    return header.ljust(128, b"\x00") + data


# The indexes 0 1 2 / 3 0 1 at 2 bits and 0 1 2 / 3 4 5 at 4 bits a pixel, first pixel in the
# top bits; and 0 1 2 / 3 4 5 in three planes, bit N of an index in plane N.
def pcx_planes():
    rows = []
    for indexes in ((0, 1, 2), (3, 4, 5)):
        for plane in range(3):
            rows += [sum(0x80 >> x for x, i in enumerate(indexes) if i >> plane & 1), 0]
    return pcx(1, 3, rows)


# ---- Icons: a 6-byte head, a 16-byte entry per image, then the images. An image is a 32-bit
# bitmap (its header, the pixels bottom-up, the 1-bit mask in rows of 4 bytes) or a PNG.
def dib(side):
    head = struct.pack("<IiiHHIIiiII", 40, side, 2 * side, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b"".join(struct.pack("<I", 0xFF000000 | (x * 0x40 << 16) | (y * 0x40)) for y in range(side)
                      for x in range(side))
    return head + pixels + b"\x00" * (4 * side)


def png(side):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    rows = b"".join(b"\x00" + b"".join(bytes((255, x * 60, y * 60, 255)) for x in range(side))
                    for y in range(side))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def icon(images, order=None, gap=0):
    """The images listed in the directory in the given order; stored in the order of ORDER
    (default: the same), GAP zero bytes between them."""
    order = order or list(range(len(images)))
    start = 6 + 16 * len(images)
    offsets = {}
    body = b""
    for i in order:
        offsets[i] = start + len(body)
        body += images[i][1] + b"\x00" * gap
    out = struct.pack("<HHH", 0, 1, len(images))
    for i, (side, data) in enumerate(images):
        out += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(data), offsets[i])
    return out + body


save(IMAGES, "good-grey.jpg", jpeg())
save(IMAGES, "good-rect.emf", emf())
save(IMAGES, "good-2bit.pcx", pcx(2, 1, [0x18, 0, 0xC4, 0]))
save(IMAGES, "good-4bit.pcx", pcx(4, 1, [0x01, 0x20, 0x34, 0x50]))
save(IMAGES, "good-1bit-3planes.pcx", pcx_planes())
save(ICONS, "two-bitmaps.ico", icon([(1, dib(1)), (2, dib(2))]))
save(ICONS, "bitmap-and-png.ico", icon([(2, dib(2)), (4, png(4))]))
save(ICONS, "stored-backwards-with-gaps.ico", icon([(1, dib(1)), (2, dib(2)), (1, png(1))], [2, 1, 0], 3))
