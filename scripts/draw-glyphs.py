#!/usr/bin/env python3
"""Writes the 16-colour bitmaps of the controls' small glyphs (resources/bitmaps/*.bmp) from the
pixel pictures below. Run from the project root after changing a picture; the bitmaps are committed.

Letters: '.' background (magenta, the transparent colour), '#' black, 'w' white, 'g' grey, 's' silver.
"""
import struct
import sys
from pathlib import Path

# The 16 colours of the classic palette, as (red, green, blue).
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
    (128, 128, 128), (192, 192, 192), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
    (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
LETTERS = {'.': 13, '#': 0, 'w': 15, 'g': 7, 's': 8}

GLYPHS = {
    # The close cross of a hot button.
    "CloseButton": [
        "..............",
        "..............",
        "..............",
        "...##....##...",
        "....##..##....",
        ".....####.....",
        "......##......",
        ".....####.....",
        "....##..##....",
        "...##....##...",
        "..............",
        "..............",
        "..............",
    ],
    # A pin lying on its side: the panel floats and can be pinned.
    "HotButtonPinUp": [
        "..............",
        "..............",
        "..............",
        "......#.......",
        "......######..",
        "......#wwww#..",
        ".######ssss#..",
        "......#gggg#..",
        "......######..",
        "......#.......",
        "..............",
        "..............",
        "..............",
    ],
    # The pin pushed in, seen from the front.
    "HotButtonPinDown": [
        "..............",
        "....#####.....",
        "....#wsg#.....",
        "....#wsg#.....",
        "....#wsg#.....",
        "....#wsg#.....",
        "...#######....",
        "......#.......",
        "......#.......",
        "......#.......",
        "......#.......",
        "..............",
        "..............",
    ],
}


def bmp4(rows):
    height = len(rows)
    width = len(rows[0])
    assert all(len(row) == width for row in rows)
    stride = ((width * 4 + 31) // 32) * 4
    pixels = bytearray()
    for row in reversed(rows):  # bottom-up
        line = bytearray(stride)
        for x, letter in enumerate(row):
            index = LETTERS[letter]
            line[x // 2] |= index << 4 if x % 2 == 0 else index
        pixels += line
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    offset = 14 + 40 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, len(pixels), 3780, 3780, 16, 0)
    return header + info + palette + bytes(pixels)


def main():
    folder = Path(sys.argv[1] if len(sys.argv) > 1 else "resources/bitmaps")
    folder.mkdir(parents=True, exist_ok=True)
    for name, rows in GLYPHS.items():
        (folder / f"{name}.bmp").write_bytes(bmp4(rows))


if __name__ == "__main__":
    main()
