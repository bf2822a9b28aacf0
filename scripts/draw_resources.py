#!/usr/bin/env python3
"""Draws dovra2's toolbar bitmap and program icon from the pixel art below.

Run from the repository root; writes res/dovra2_toolbar.bmp (16x16 images side by
side, magenta transparent, in the toolbar's button order) and res/dovra2.ico.
"""
import struct

PALETTE = {
    '.': (255, 0, 255),  # transparent
    'k': (0, 0, 0),
    'w': (255, 255, 255),
    'g': (128, 128, 128),
    'l': (192, 192, 192),
    'y': (255, 224, 96),
    'o': (176, 128, 48),
    'b': (32, 96, 208),
    'r': (208, 32, 32),
}

NEW = """
................
...kkkkkkkk.....
...kwwwwwwkk....
...kwwwwwwkwk...
...kwwwwwwkkkk..
...kwwwwwwwwwk..
...kwwwwwwwwwk..
...kwwwwwwwwwk..
...kwwwwwwwwwk..
...kwwwwwwwwwk..
...kwwwwwwwwwk..
...kwwwwwwwwwk..
...kwwwwwwwwwk..
...kwwwwwwwwwk..
...kkkkkkkkkkk..
"""

OPEN = """
................
................
..kkkk..........
.kyyyyk.........
kyyyyyykkkkkkk..
kyyyyyyyyyyyyk..
kyyyyyyyyyyyyk..
kyyykkkkkkkkkkkk
kyykooooooooook.
kyykooooooooook.
kykooooooooook..
kykooooooooook..
kkooooooooook...
kkkkkkkkkkkkk...
"""

SAVE = """
................
.kkkkkkkkkkkkkk.
.kbwwwwwwwwwwbk.
.kbwwwwwwwwwwbk.
.kbwwwwwwwwwwbk.
.kbwwwwwwwwwwbk.
.kbbbbbbbbbbbbk.
.kbbbbbbbbbbbbk.
.kbbllllllllbbk.
.kbbllkkllllbbk.
.kbbllkkllllbbk.
.kbbllkkllllbbk.
.kbbllllllllbbk.
.kkkkkkkkkkkkkk.
"""

CUT = """
................
....k.....k.....
....k.....k.....
....kk...kk.....
.....k...k......
.....kk.kk......
......kkk.......
.......k........
......rkr.......
....rrr.rrr.....
...r..r.r..r....
...r..r.r..r....
...r..r.r..r....
....rr...rr.....
"""

COPY = """
................
.kkkkkkk........
.kwwwwwk........
.kwkkkwk........
.kwwwwwk........
.kwkkkkkkkkk....
.kwwwkwwwwwwk...
.kwkkkwkkkkwk...
.kwwwkwwwwwwk...
.kkkkkwkkkkwk...
.....kwwwwwwk...
.....kwkkkkwk...
.....kwwwwwwk...
.....kkkkkkkk...
"""

PASTE = """
................
.....kkkkk......
..oookllllkooo..
..okkkkkkkkkko..
..oooooooooooo..
..ooookkkkkkkkk.
..ooookwwwwwwwk.
..ooookwkkkkkwk.
..ooookwwwwwwwk.
..ooookwkkkkkwk.
..ooookwwwwwwwk.
..ooookwkkkwwwk.
..ooookwwwwwwwk.
..ooookkkkkkkkk.
"""

UNDO = """
................
................
....b...........
...bb...........
..bbbbbbbbb.....
.bbbbbbbbbbb....
..bbbbbbbbbbb...
...bb......bbb..
....b.......bb..
............bb..
............bb..
...........bb...
.........bbb....
"""

FIND = """
................
..kkkkk.........
.kwwwwwk........
kwwlwwwwk.......
kwlwwwwwk.......
kwwwwwwwk.......
kwwwwwwwk.......
kwwwwwwwk.......
.kwwwwwk........
..kkkkkkk.......
.......kkk......
........kkk.....
.........kkk....
..........kkk...
...........kk...
"""

ABOUT = """
................
.....bbbbbb.....
...bbbbbbbbbb...
..bbbbbwwbbbbb..
..bbbbbwwbbbbb..
.bbbbbbbbbbbbbb.
.bbbbbwwwbbbbbb.
.bbbbbbwwbbbbbb.
.bbbbbbwwbbbbbb.
.bbbbbbwwbbbbbb.
..bbbbbwwbbbbb..
..bbbbwwwwbbbb..
...bbbbbbbbbb...
.....bbbbbb.....
"""

ICON = """
................
.kkkkkkkkkkk....
.kwwwwwwwwwkk...
.kwbbwbbwwwkwk..
.kwbbwbbwwwkkkk.
.kwwwwwwwwwwwwk.
.kwbbwbbwbbwbbk.
.kwwwwwwwwwwwwk.
.kwbbwrrwbbwbbk.
.kwwwwwwwwwwwwk.
.kwbbwbbwbbwbbk.
.kwwwwwwwwwwwwk.
.kwbbwbbwwwwwwk.
.kwwwwwwwwwwwwk.
.kkkkkkkkkkkkkk.
"""


def grid(art):
    rows = [r for r in art.strip('\n').split('\n')]
    assert len(rows) <= 16, art
    for r in rows:
        assert len(r) == 16, (len(r), r)
    rows += ['.' * 16] * (16 - len(rows))
    return rows


def mirror(art):
    return '\n'.join(r[::-1] for r in grid(art))


# Button order of the toolbar resource: New, Open, Save, Cut, Copy, Paste, Undo,
# Redo, Find, About (separators take no image).
IMAGES = [NEW, OPEN, SAVE, CUT, COPY, PASTE, UNDO, mirror(UNDO), FIND, ABOUT]


def bmp24(rows_of_pixels):
    height = len(rows_of_pixels)
    width = len(rows_of_pixels[0])
    stride = (width * 3 + 3) & ~3
    data = b''
    for row in reversed(rows_of_pixels):
        line = b''.join(struct.pack('BBB', b, g, r) for (r, g, b) in row)
        data += line + b'\0' * (stride - len(line))
    header = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return header, data


def write_toolbar(path):
    rows = [[] for _ in range(16)]
    for art in IMAGES:
        for y, r in enumerate(grid(art)):
            rows[y] += [PALETTE[c] for c in r]
    header, data = bmp24(rows)
    file_header = struct.pack('<2sIHHI', b'BM', 14 + len(header) + len(data), 0, 0, 14 + len(header))
    with open(path, 'wb') as f:
        f.write(file_header + header + data)


def icon_image(art, scale):
    size = 16 * scale
    pixels = []
    mask_rows = []
    for r in grid(art):
        line = []
        for c in r:
            line += [PALETTE[c] if c != '.' else (0, 0, 0)] * scale
        for _ in range(scale):
            pixels.append(line)
            mask_rows.append([1 if c == '.' else 0 for c in r for _ in range(scale)])
    _, xor = bmp24(pixels)
    mask_stride = ((size + 31) // 32) * 4
    mask = b''
    for row in reversed(mask_rows):
        bits = 0
        line = bytearray(mask_stride)
        for x, bit in enumerate(row):
            if bit:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(line)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 24, 0, len(xor) + len(mask), 0, 0, 0, 0)
    return size, header + xor + mask


def write_icon(path):
    images = [icon_image(ICON, 1), icon_image(ICON, 2)]
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, blob in images:
        out += struct.pack('<BBBBHHII', size, size, 0, 0, 1, 24, len(blob), offset)
        offset += len(blob)
    for _, blob in images:
        out += blob
    with open(path, 'wb') as f:
        f.write(out)


if __name__ == '__main__':
    write_toolbar('res/dovra2_toolbar.bmp')
    write_icon('res/dovra2.ico')
