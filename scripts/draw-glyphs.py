#!/usr/bin/env python3
"""Writes the 16-colour bitmaps of the controls' small glyphs (resources/bitmaps/*.bmp) from the
pixel pictures below. Run from the project root after changing a picture; the bitmaps are committed.

Letters: '.' background (magenta, the transparent colour), '#' black, 'w' white, 'g' grey, 's' silver,
'r' red, 'm' maroon, 'b' blue, 'n' navy, 'G' green, 'y' yellow, 'o' olive, 'c' teal.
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
LETTERS = {'.': 13, '#': 0, 'w': 15, 'g': 7, 's': 8, 'r': 9, 'm': 1, 'b': 12, 'n': 4, 'G': 2, 'y': 11,
           'o': 3, 'c': 6}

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

# The tool buttons of the table editor (16 x 16): a table of white cells with black lines, and what
# each tool does to it.
TABLE_GLYPHS = {
    # A row struck out.
    "TableDelete": [
        "................",
        ".#########......",
        ".#www#www#......",
        ".#########......",
        ".#www#www#......",
        ".#########......",
        ".#www#www#.r...r",
        ".#########..r.r.",
        ".#www#www#...r..",
        ".#########..r.r.",
        ".#www#www#.r...r",
        ".#########......",
        "................",
        "................",
        "................",
        "................",
    ],
    # An empty row pushed in between the rows.
    "TableInsert": [
        "................",
        ".#########......",
        ".#www#www#......",
        ".#########......",
        "..........G.....",
        ".bbbbbbbbbGG....",
        ".bwwwwwwwbGGG...",
        ".bbbbbbbbbGG....",
        "..........G.....",
        ".#########......",
        ".#www#www#......",
        ".#########......",
        ".#www#www#......",
        ".#########......",
        "................",
        "................",
    ],
    # The two columns change places.
    "TableSwap": [
        "................",
        "..#####..#####..",
        "..#www#..#www#..",
        "..#####..#####..",
        "..#www#..#www#..",
        "..#####..#####..",
        "..#www#..#www#..",
        "..#####..#####..",
        "................",
        "...n........n...",
        "..nn........nn..",
        ".nnnnnnnnnnnnnn.",
        "..nn........nn..",
        "...n........n...",
        "................",
        "................",
    ],
    # Bars from short to long, and the way they are put in order.
    "TableSort": [
        "................",
        "..##.......n....",
        "..##......nnn...",
        "..####...nnnnn..",
        "..####.....n....",
        "..######...n....",
        "..######...n....",
        "..########.n....",
        "..########.n....",
        "..##########....",
        "..##########....",
        "...........n....",
        ".........nnnnn..",
        "..........nnn...",
        "...........n....",
        "................",
    ],
    # Rows without numbers swept out, the others close up.
    "TablePurge": [
        "................",
        ".#########......",
        ".#www#www#......",
        ".#########......",
        ".#sss#sss#..oo..",
        ".#########.oo...",
        ".#www#www#oo....",
        ".#########yy....",
        ".#sss#ssyyyy....",
        ".#######yyyy....",
        ".#www#wwyyy.....",
        ".#########......",
        "................",
        "................",
        "................",
        "................",
    ],
    # A column filled from its top down.
    "TableFill": [
        "................",
        ".#########......",
        ".#www#bbb#......",
        ".#########......",
        ".#www#bbb#......",
        ".#########......",
        ".#www#bbb#..n...",
        ".#########..n...",
        ".#www#www#..n...",
        ".#########nnnnn.",
        ".#www#www#.nnn..",
        ".#########..n...",
        "................",
        "................",
        "................",
        "................",
    ],
    # A pencil over the table.
    "TableModify": [
        "................",
        ".#########......",
        ".#www#www#...##.",
        ".#########..#rr#",
        ".#www#www#.#yy#.",
        ".#########.#y#..",
        ".#www#www#yy#...",
        ".########yy#....",
        ".#www#ww#y#.....",
        ".#######ss#.....",
        ".#www#ww#s......",
        ".#######........",
        "................",
        "................",
        "................",
        "................",
    ],
    # The letter i in a blue disc.
    "TableInfo": [
        "................",
        ".....nnnnnn.....",
        "...nnbbbbbbnn...",
        "..nbbbbwwbbbbn..",
        "..nbbbbwwbbbbn..",
        ".nbbbbbbbbbbbbn.",
        ".nbbbbwwwbbbbbn.",
        ".nbbbbbwwbbbbbn.",
        ".nbbbbbwwbbbbbn.",
        ".nbbbbbwwbbbbbn.",
        "..nbbbbwwbbbbn..",
        "..nbbbwwwwbbbn..",
        "...nnbbbbbbnn...",
        ".....nnnnnn.....",
        "................",
        "................",
    ],
    # An arrow going back.
    "TableUndo": [
        "................",
        "................",
        "....n...........",
        "...nn...........",
        "..nnnnnnnnn.....",
        ".nnnnnnnnnnnn...",
        "..nnnnnnnnnnnn..",
        "...nn......nnn..",
        "....n.......nn..",
        "............nn..",
        "...........nnn..",
        "..........nnn...",
        "........nnnn....",
        "................",
        "................",
        "................",
    ],
    # An arrow going forward again.
    "TableRedo": [
        "................",
        "................",
        "...........n....",
        "...........nn...",
        ".....nnnnnnnnn..",
        "...nnnnnnnnnnnn.",
        "..nnnnnnnnnnnn..",
        "..nnn......nn...",
        "..nn.......n....",
        "..nn............",
        "..nnn...........",
        "...nnn..........",
        "....nnnn........",
        "................",
        "................",
        "................",
    ],
    # Two sheets, one over the other.
    "TableCopy": [
        "................",
        ".#######........",
        ".#wwwww#........",
        ".#w###w#........",
        ".#wwwww#........",
        ".#w###########..",
        ".#wwwww#wwwww#..",
        ".#w####w###ww#..",
        ".######wwwwww#..",
        "......#w####w#..",
        "......#wwwwww#..",
        "......#w####w#..",
        "......#wwwwww#..",
        "......########..",
        "................",
        "................",
    ],
    # Scissors.
    "TableCut": [
        "................",
        "....#.....#.....",
        "....#.....#.....",
        "....##...##.....",
        ".....#...#......",
        ".....##.##......",
        "......###.......",
        ".......#........",
        "......n.n.......",
        "....nnn.nnn.....",
        "...n..n.n..n....",
        "...n..n.n..n....",
        "...n..n.n..n....",
        "....nn...nn.....",
        "................",
        "................",
    ],
    # A clipboard with a sheet on it.
    "TablePaste": [
        "................",
        ".....####.......",
        "..ooo#ss#ooo....",
        ".oooo####oooo...",
        ".oo########oo...",
        ".oo#wwwwww#oo...",
        ".oo#w####w#oo...",
        ".oo#wwwwww#oo...",
        ".oo#w####w#oo...",
        ".oo#wwwwww#oo...",
        ".oo#w###ww#oo...",
        ".oo#wwwwww#oo...",
        ".oo########oo...",
        "..oooooooooo....",
        "................",
        "................",
    ],
    # A magnifying glass.
    "TableFind": [
        "................",
        "....####........",
        "...#wwww#.......",
        "..#wwssww#......",
        "..#wswwww#......",
        "..#wwwwww#......",
        "..#wwwwww#......",
        "...#wwww##......",
        "....######......",
        ".........###....",
        "..........###...",
        "...........###..",
        "............##..",
        "................",
        "................",
        "................",
    ],
    # The glass over a value that becomes another.
    "TableReplace": [
        "................",
        "....####........",
        "...#wwww#.......",
        "..#wwssww#......",
        "..#wswwww#......",
        "..#wwwwww#......",
        "...#wwww##......",
        "....######......",
        ".........###....",
        "..rr......###...",
        ".r..r......##...",
        ".r..r.nnn...bbb.",
        ".rrrr.nnnn.b....",
        ".r..r.nnn..b....",
        ".r..r.......bbb.",
        "................",
    ],
}
GLYPHS.update(TABLE_GLYPHS)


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
