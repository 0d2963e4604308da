#!/usr/bin/env python3
"""Writes data/Data/startup_images.zip, the pictures of the start-up dialog's two choices: a
new page for "create a new project" and a folder for "open an existing project", each as four
48x48 PNG pictures with alpha (normal, hover, pressed and disabled) named
new_normal.png ... open_disabled.png. The archive is the same bytes on every run.

Usage: make-startup-images.py [OUTPUT.zip]
"""
import os
import struct
import sys
import zipfile
import zlib

SIZE = 48
STATES = ("normal", "hover", "pressed", "disabled")


def png(pixels):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in pixels)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def blank():
    return [[(0, 0, 0, 0) for _ in range(SIZE)] for _ in range(SIZE)]


def fill(pixels, x0, y0, x1, y1, colour):
    for y in range(max(y0, 0), min(y1, SIZE)):
        for x in range(max(x0, 0), min(x1, SIZE)):
            pixels[y][x] = colour


def frame(pixels, x0, y0, x1, y1, colour):
    fill(pixels, x0, y0, x1, y0 + 1, colour)
    fill(pixels, x0, y1 - 1, x1, y1, colour)
    fill(pixels, x0, y0, x0 + 1, y1, colour)
    fill(pixels, x1 - 1, y0, x1, y1, colour)


def new_page(pixels, dx, dy):
    outline = (90, 90, 90, 255)
    fill(pixels, 10 + dx, 5 + dy, 34 + dx, 43 + dy, (255, 255, 255, 255))
    frame(pixels, 10 + dx, 5 + dy, 34 + dx, 43 + dy, outline)
    for i in range(8):  # the folded corner
        fill(pixels, 34 - 8 + i + dx, 5 + i + dy, 34 + dx, 6 + i + dy, (0, 0, 0, 0))
        pixels[5 + i + dy][34 - 8 + i + dx] = outline
    for y in range(14, 38, 5):  # lines of text
        fill(pixels, 14 + dx, y + dy, 28 + dx, y + 1 + dy, (160, 170, 190, 255))
    green = (40, 150, 60, 255)
    fill(pixels, 27 + dx, 33 + dy, 43 + dx, 37 + dy, green)  # the plus
    fill(pixels, 33 + dx, 27 + dy, 37 + dx, 43 + dy, green)


def folder(pixels, dx, dy):
    outline = (150, 100, 20, 255)
    fill(pixels, 5 + dx, 10 + dy, 20 + dx, 15 + dy, (235, 180, 60, 255))  # the tab
    frame(pixels, 5 + dx, 10 + dy, 20 + dx, 15 + dy, outline)
    fill(pixels, 5 + dx, 14 + dy, 43 + dx, 40 + dy, (245, 200, 80, 255))
    frame(pixels, 5 + dx, 14 + dy, 43 + dx, 40 + dy, outline)
    fill(pixels, 9 + dx, 20 + dy, 43 + dx, 40 + dy, (250, 215, 110, 255))  # the open front
    frame(pixels, 9 + dx, 20 + dy, 43 + dx, 40 + dy, outline)


def picture(draw, state):
    pixels = blank()
    if state in ("hover", "pressed"):
        shade = (205, 225, 250, 255) if state == "hover" else (170, 200, 240, 255)
        fill(pixels, 1, 1, SIZE - 1, SIZE - 1, shade)
        frame(pixels, 1, 1, SIZE - 1, SIZE - 1, (80, 130, 200, 255))
    offset = 1 if state == "pressed" else 0
    draw(pixels, offset, offset)
    if state == "disabled":
        for row in pixels:
            for x, (r, g, b, a) in enumerate(row):
                grey = (r * 299 + g * 587 + b * 114) // 1000
                row[x] = (grey, grey, grey, a // 2)
    return png(pixels)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    output = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "data", "Data", "startup_images.zip")
    with zipfile.ZipFile(output, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, draw in (("new", new_page), ("open", folder)):
            for state in STATES:
                item = zipfile.ZipInfo(f"{name}_{state}.png", date_time=(2026, 1, 1, 0, 0, 0))
                item.compress_type = zipfile.ZIP_DEFLATED
                item.external_attr = 0o644 << 16
                archive.writestr(item, picture(draw, state))


if __name__ == "__main__":
    main()
