#!/usr/bin/env python3
"""Writes the toolbar bitmaps of the tests (run once; the .bmp files are committed).

odd24.bmp: 24 bits, three 5 x 3 images side by side (15 pixels: rows of 45 bytes,
padded to 48), with pixels of the mask colour 0xC0C0C0 and one of 0xC0C0C1.
alpha32.bmp: 32 bits with alpha, two 16 x 15 images side by side.
"""
import struct

def bmp(width, height, bits, pixel):
    row = (width * bits // 8 + 3) & ~3
    data = bytearray()
    for y in range(height - 1, -1, -1):  # bottom-up
        line = bytearray()
        for x in range(width):
            line += bytes(pixel(x, y))
        line += b"\0" * (row - len(line))
        data += line
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(data), 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + 40 + len(data), 0, 0, 54) + header + data

palette = [(255, 255, 255), (0, 0, 0), (128, 128, 128), (255, 0, 0), (0, 255, 0), (0, 0, 255),
           (192, 64, 128), (12, 200, 99)]

def odd24(x, y):
    if (x + 2 * y) % 4 == 0:
        return (0xC0, 0xC0, 0xC0)
    if x == 7 and y == 1:
        return (0xC1, 0xC0, 0xC0)  # blue 0xC1: not the mask colour
    r, g, b = palette[(x * 3 + y) % len(palette)]
    return (b, g, r)

def alpha32(x, y):
    r, g, b = palette[(x + y) % len(palette)]
    return (b, g, r, (x * 16 + y * 7) % 256)

open("odd24.bmp", "wb").write(bmp(15, 3, 24, odd24))
open("alpha32.bmp", "wb").write(bmp(32, 15, 32, alpha32))
