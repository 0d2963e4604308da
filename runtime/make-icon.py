#!/usr/bin/env python3
"""Writes the stand-in launcher's icon: one 32x32 image, 32 bits a pixel, a blue square with a
white band, so that the icon group the launcher carries is a real icon.

Usage: make-icon.py OUTPUT.ico
"""
import struct
import sys

SIZE = 32


def pixels():
    rows = []
    for y in range(SIZE):  # bottom-up, as icon bitmaps are stored
        row = bytearray()
        for x in range(SIZE):
            band = 12 <= y < 20
            row += bytes((255, 255, 255, 255)) if band else bytes((200, 90, 30, 255))
        rows.append(bytes(row))
    return b"".join(rows)


def main():
    colour = pixels()
    mask = bytes(SIZE * 4)  # 1 bit a pixel, rows padded to 4 bytes: all opaque
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 32, 0, len(colour) + len(mask), 0, 0, 0, 0)
    image = header + colour + mask
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32, len(image), 6 + 16)
    with open(sys.argv[1], "wb") as f:
        f.write(directory + entry + image)


if __name__ == "__main__":
    main()
