#!/usr/bin/env python3
"""Draws the program's own pictures as PNG files under resources/images/: the strip of the 49
command images (16 x 16 each), the two check images of the graph list, the hand cursor and the
splash picture. Run from the project root after changing a drawing; the PNG files are committed.

Magenta (255, 0, 255) is the transparent colour of every picture but the splash.
"""
import math
import struct
import sys
import zlib
from pathlib import Path

KEY = (255, 0, 255)
INK = (40, 40, 48)
WHITE = (255, 255, 255)
GREY = (150, 150, 156)
LIGHT = (212, 212, 216)
BLUE = (36, 86, 196)
LIGHT_BLUE = (150, 190, 240)
GREEN = (30, 140, 60)
RED = (200, 40, 36)
YELLOW = (240, 196, 56)
ORANGE = (232, 128, 32)
BROWN = (150, 100, 40)


class Picture:
    def __init__(self, width, height, background=KEY):
        self.width = width
        self.height = height
        self.pixels = [[background] * width for _ in range(height)]

    def put(self, x, y, colour):
        x, y = math.floor(x + 0.5), math.floor(y + 0.5)
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def line(self, x0, y0, x1, y1, colour, width=1):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(int(steps) + 1):
            x = x0 + (x1 - x0) * i / steps
            y = y0 + (y1 - y0) * i / steps
            for dx in range(width):
                for dy in range(width):
                    self.put(x + dx - (width - 1) // 2, y + dy - (width - 1) // 2, colour)

    def polyline(self, points, colour, width=1):
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            self.line(x0, y0, x1, y1, colour, width)

    def fill(self, left, top, right, bottom, colour):
        """Fills the pixels from (left, top) to (right, bottom), both corners included."""
        for y in range(top, bottom + 1):
            for x in range(left, right + 1):
                self.put(x, y, colour)

    def box(self, left, top, right, bottom, fill, outline=INK):
        self.fill(left, top, right, bottom, fill)
        self.frame(left, top, right, bottom, outline)

    def frame(self, left, top, right, bottom, colour):
        self.line(left, top, right, top, colour)
        self.line(left, bottom, right, bottom, colour)
        self.line(left, top, left, bottom, colour)
        self.line(right, top, right, bottom, colour)

    def disc(self, cx, cy, r, colour):
        for y in range(self.height):
            for x in range(self.width):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.put(x, y, colour)

    def ring(self, cx, cy, r, colour):
        for k in range(64):
            a = 2 * math.pi * k / 64
            self.put(cx + r * math.cos(a), cy + r * math.sin(a), colour)

    def curve(self, f, x0, x1, colour, width=1):
        points = [(x, f(x)) for x in range(x0, x1 + 1)]
        self.polyline(points, colour, width)

    def blit(self, other, left, top):
        for y in range(other.height):
            for x in range(other.width):
                if other.pixels[y][x] != KEY:
                    self.put(left + x, top + y, other.pixels[y][x])


def png(picture):
    raw = bytearray()
    for row in picture.pixels:
        raw.append(0)
        for r, g, b in row:
            raw += bytes((r, g, b))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", picture.width, picture.height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
            chunk(b"IEND", b""))


# ---- Pieces shared by several command images ----

def page(p, fill=WHITE):
    p.box(3, 1, 12, 14, fill)
    p.line(10, 1, 12, 3, INK)
    p.fill(11, 1, 12, 1, KEY)
    p.put(12, 2, KEY)
    p.line(10, 1, 10, 3, INK)
    p.line(10, 3, 12, 3, INK)


def axes(p, left=1, bottom=14, right=14, top=1):
    p.line(left + 1, top, left + 1, bottom, GREY)
    p.line(left, bottom - 1, right, bottom - 1, GREY)


def sine(p, colour=BLUE, width=1, x0=1, x1=14, mid=8, amp=4.5):
    p.curve(lambda x: mid - amp * math.sin((x - x0) * 2 * math.pi / (x1 - x0)), x0, x1, colour, width)


def arrow(p, x0, y0, x1, y1, colour, head=3):
    p.line(x0, y0, x1, y1, colour, 2)
    dx, dy = x1 - x0, y1 - y0
    length = math.hypot(dx, dy)
    ux, uy = dx / length, dy / length
    for k in range(head + 1):
        bx, by = x1 - ux * k, y1 - uy * k
        p.line(bx - uy * k, by + ux * k, bx + uy * k, by - ux * k, colour)


def window(p, left, top, right, bottom):
    p.box(left, top, right, bottom, WHITE)
    p.fill(left + 1, top + 1, right - 1, top + 2, BLUE)


def plus(p, cx, cy, colour=GREEN):
    p.fill(cx - 3, cy - 1, cx + 3, cy + 1, WHITE)
    p.fill(cx - 1, cy - 3, cx + 1, cy + 3, WHITE)
    p.line(cx - 2, cy, cx + 2, cy, colour)
    p.line(cx, cy - 2, cx, cy + 2, colour)


def table(p, left, top, right, bottom):
    p.box(left, top, right, bottom, WHITE)
    p.fill(left + 1, top + 1, right - 1, top + 2, LIGHT_BLUE)
    mid = (left + right) // 2
    p.line(mid, top, mid, bottom, INK)
    for y in range(top + 3, bottom, 3):
        p.line(left, y, right, y, GREY)
    p.frame(left, top, right, bottom, INK)


def calculator(p, label=None):
    p.box(2, 0, 13, 15, LIGHT)
    p.box(4, 2, 11, 5, (200, 230, 200))
    for row in range(3):
        for col in range(3):
            x, y = 4 + col * 3, 7 + row * 3
            p.fill(x, y, x + 1, y + 1, INK if (row, col) != (2, 2) else RED)
    if label == "f":
        p.line(8, 3, 10, 3, INK)
        p.line(8, 3, 8, 5, INK)
        p.line(7, 4, 9, 4, INK)


def magnifier(p, cx, cy, r):
    p.disc(cx, cy, r, (230, 240, 255))
    p.ring(cx, cy, r, INK)
    p.line(cx + r * 0.7, cy + r * 0.7, cx + r + 3, cy + r + 3, BROWN, 2)


def check(p, x, y, colour=GREEN):
    p.polyline([(x, y + 2), (x + 2, y + 4), (x + 6, y)], colour, 2)


# ---- The command images, by their index in the image list ----

def draw_command(index):
    p = Picture(16, 16)
    if index == 0:  # New
        page(p)
    elif index == 1:  # Open
        p.box(1, 5, 14, 14, YELLOW)
        p.box(1, 3, 6, 5, YELLOW)
        p.box(3, 7, 15, 14, (250, 222, 120))
    elif index == 2:  # Save
        p.box(1, 1, 14, 14, BLUE)
        p.box(4, 1, 11, 6, WHITE)
        p.fill(9, 2, 10, 5, BLUE)
        p.box(3, 9, 12, 14, LIGHT)
    elif index == 3:  # Print
        p.box(4, 1, 11, 6, WHITE)
        p.box(1, 6, 14, 12, LIGHT)
        p.box(4, 10, 11, 15, WHITE)
        p.put(12, 8, GREEN)
    elif index == 4:  # Undo
        p.polyline([(4, 6), (9, 6), (12, 8), (12, 11), (9, 13), (6, 13)], BLUE, 2)
        arrow(p, 8, 6, 2, 6, BLUE, 3)
    elif index == 5:  # Redo
        p.polyline([(11, 6), (6, 6), (3, 8), (3, 11), (6, 13), (9, 13)], BLUE, 2)
        arrow(p, 7, 6, 13, 6, BLUE, 3)
    elif index == 6:  # Full Screen
        p.box(3, 4, 12, 11, WHITE)
        for sx, sy in ((1, 1), (14, 1), (1, 14), (14, 14)):
            p.line(sx, sy, sx + (3 if sx == 1 else -3), sy, INK)
            p.line(sx, sy, sx, sy + (3 if sy == 1 else -3), INK)
    elif index == 7:  # Add Graph
        axes(p)
        sine(p, GREEN, 2, 3, 15, 9, 4)
        plus(p, 4, 4)
    elif index == 8:  # Graph List
        p.box(0, 1, 15, 14, WHITE)
        for row, colour in enumerate((BLUE, RED, GREEN)):
            y = 4 + row * 4
            p.line(2, y, 6, y, colour, 2)
            p.line(8, y, 13, y, GREY)
    elif index == 9:  # Function Calculator
        calculator(p, "f")
    elif index == 10:  # Value Table
        table(p, 1, 1, 14, 14)
    elif index == 11:  # Analyze function
        axes(p)
        sine(p, BLUE, 1, 2, 15, 7, 4)
        magnifier(p, 9, 9, 3)
    elif index == 12:  # Intersections
        p.curve(lambda x: 13 - x * 0.8, 1, 14, BLUE, 2)
        p.curve(lambda x: 2 + (x - 1) ** 2 / 14, 1, 14, GREEN, 2)
        p.disc(8.2, 6.8, 2, RED)
    elif index == 13:  # Derivative
        axes(p)
        p.curve(lambda x: 13 - (x - 2) ** 2 / 12, 2, 15, BLUE, 2)
        p.curve(lambda x: 4 + (x - 2) * 0.7, 2, 15, RED)
    elif index == 14:  # Tangent or Normal
        p.curve(lambda x: 14 - (x - 8) ** 2 / 5 if abs(x - 8) < 8 else 0, 1, 14, BLUE, 2)
        p.line(1, 5, 15, 12, RED)
        p.line(1, 2, 15, 2, KEY)
    elif index == 15:  # Integration
        axes(p)
        for x in range(4, 13):
            top = int(round(6 - 3 * math.sin((x - 2) / 3)))
            p.line(x, top, x, 12, LIGHT_BLUE)
        p.curve(lambda x: 6 - 3 * math.sin((x - 2) / 3), 2, 15, BLUE, 2)
    elif index == 16:  # Regression
        for x, y in ((2, 12), (4, 11), (6, 8), (8, 9), (10, 6), (12, 5), (14, 2)):
            p.fill(x - 1, y - 1, x, y, INK)
        p.line(1, 13, 15, 2, RED)
    elif index == 18:  # Document Properties
        page(p)
        p.line(5, 12, 11, 12, GREY)
        p.line(5, 6, 5, 12, GREY)
        p.curve(lambda x: 11 - (x - 5) * 0.8, 5, 11, BLUE)
    elif index == 20:  # Help Contents
        p.disc(7.5, 7.5, 7, BLUE)
        p.polyline([(5, 5), (6, 3), (9, 3), (10, 5), (10, 6), (8, 8), (8, 10)], WHITE, 2)
        p.fill(7, 12, 8, 13, WHITE)
    elif index == 21:  # Delete
        p.line(3, 3, 12, 12, RED, 3)
        p.line(12, 3, 3, 12, RED, 3)
    elif index == 22:  # Properties
        p.box(2, 1, 13, 14, WHITE)
        for row in range(3):
            y = 4 + row * 4
            p.box(4, y - 1, 6, y + 1, WHITE)
            p.line(8, y, 11, y, GREY)
        check(p, 4, 6)
    elif index == 24:  # Add Table Graph
        table(p, 3, 3, 15, 15)
        plus(p, 4, 4)
    elif index == 25:  # Draw Labels
        p.box(0, 2, 15, 13, (255, 250, 200))
        p.polyline([(3, 11), (6, 4), (9, 11)], INK, 2)
        p.line(4, 9, 8, 9, INK)
        p.line(12, 4, 12, 11, INK)
    elif index == 26:  # Copy As Picture
        p.box(0, 0, 10, 9, WHITE)
        p.box(5, 5, 15, 15, WHITE)
        p.fill(6, 6, 14, 14, (200, 226, 255))
        p.polyline([(6, 14), (9, 10), (11, 12), (14, 8)], GREEN, 2)
        p.disc(12, 8, 1, YELLOW)
    elif index == 27:  # Cascade
        window(p, 0, 0, 10, 9)
        window(p, 3, 3, 13, 12)
        window(p, 5, 6, 15, 15)
    elif index == 28:  # Tile Horizontally
        window(p, 0, 0, 15, 7)
        window(p, 0, 8, 15, 15)
    elif index == 29:  # Tile Vertically
        window(p, 0, 0, 7, 15)
        window(p, 8, 0, 15, 15)
    elif index == 30:  # Select Interval
        for k in range(1, 15, 2):
            for x, y in ((k, 2), (k, 13), (1, k), (14, k)):
                p.put(x, y, INK)
        p.line(7, 5, 7, 10, RED)
        p.line(5, 7, 10, 7, RED)
    elif 31 <= index <= 36:  # Zoom In X, XY, Y; Zoom Out X, XY, Y
        zoom_in = index <= 33
        kind = (index - 31) % 3  # 0 X, 1 X and Y, 2 Y
        colour = GREEN if zoom_in else BLUE
        centre = 7
        if kind in (0, 1):
            if zoom_in:
                arrow(p, 0, centre, 5, centre, colour, 2)
                arrow(p, 15, centre, 10, centre, colour, 2)
            else:
                arrow(p, 5, centre, 0, centre, colour, 2)
                arrow(p, 10, centre, 15, centre, colour, 2)
        if kind in (1, 2):
            if zoom_in:
                arrow(p, centre, 0, centre, 5, colour, 2)
                arrow(p, centre, 15, centre, 10, colour, 2)
            else:
                arrow(p, centre, 5, centre, 0, colour, 2)
                arrow(p, centre, 10, centre, 15, colour, 2)
        p.fill(5, 5, 9, 9, INK if zoom_in else WHITE)
        p.frame(5, 5, 9, 9, INK)
    elif index == 37:  # Move to the Left
        arrow(p, 14, 7, 1, 7, GREEN, 5)
    elif index == 38:  # Move Upwards
        arrow(p, 7, 14, 7, 1, GREEN, 5)
    elif index == 39:  # Move to the Right
        arrow(p, 1, 7, 14, 7, GREEN, 5)
    elif index == 40:  # Center View
        p.ring(7.5, 7.5, 5.5, RED)
        p.line(7.5, 0, 7.5, 15, INK)
        p.line(0, 7.5, 15, 7.5, INK)
    elif index == 41:  # Move Downwards
        arrow(p, 7, 1, 7, 14, GREEN, 5)
    elif index == 42:  # Duplicate Graph
        p.box(0, 0, 10, 10, WHITE)
        p.curve(lambda x: 6 - 3 * math.sin(x / 1.6), 1, 9, BLUE)
        p.box(5, 5, 15, 15, WHITE)
        p.curve(lambda x: 11 - 3 * math.sin((x - 5) / 1.6), 6, 14, BLUE, 2)
    elif index == 43:  # Trace
        sine(p, BLUE, 1, 0, 15, 8, 5)
        p.line(10, 0, 10, 15, RED)
        p.line(0, 12, 15, 12, RED)
        p.ring(10, 12, 2, RED)
    elif index == 44:  # Draw Graph
        p.box(0, 0, 15, 15, WHITE)
        sine(p, RED, 2, 2, 13, 8, 4)
    elif index == 45:  # Draw with Lines
        p.polyline([(1, 13), (5, 4), (10, 10), (14, 2)], BLUE, 2)
    elif index == 46:  # Draw with Points
        for x, y in ((2, 12), (5, 5), (8, 9), (11, 6), (14, 2)):
            p.fill(x - 1, y - 1, x + 1, y + 1, BLUE)
    elif index == 47:  # Calculator
        calculator(p)
    elif index == 48:  # Options
        for row in range(2):
            y = 2 + row * 7
            p.box(1, y, 6, y + 5, WHITE)
            p.line(8, y + 3, 14, y + 3, GREY)
        check(p, 1, 2)
    return p


def command_strip():
    strip = Picture(16 * 49, 16)
    for index in range(49):
        strip.blit(draw_command(index), 16 * index, 0)
    return strip


def graph_list_states():
    """Not drawn (0) and drawn (1): a check box, empty or ticked."""
    strip = Picture(32, 16)
    for index in range(2):
        p = Picture(16, 16)
        p.box(2, 2, 13, 13, WHITE)
        p.frame(3, 3, 12, 12, LIGHT)
        if index == 1:
            p.polyline([(4, 7), (6, 10), (11, 4)], INK, 2)
        strip.blit(p, 16 * index, 0)
    return strip


HAND = [
    "......##........",
    ".....#ww#.......",
    ".....#ww#.......",
    ".....#ww#.......",
    ".....#ww#.......",
    ".....#ww###.....",
    ".....#ww#ww###..",
    ".....#ww#ww#ww##",
    "..##.#ww#ww#ww#w#",
    ".#ww##wwwwwwww#w#",
    ".#www#wwwwwwwwww#",
    "..#ww#wwwwwwwwww#",
    "...#wwwwwwwwwwww#",
    "...#wwwwwwwwwww#.",
    "....#wwwwwwwwww#.",
    "....#wwwwwwwww#..",
    ".....#wwwwwwww#..",
    ".....#wwwwwwww#..",
    ".....##########..",
]


def hand_cursor():
    """The pointing hand of links (hot spot at the tip of the finger, 6, 0)."""
    p = Picture(32, 32)
    for y, row in enumerate(HAND):
        for x, letter in enumerate(row):
            if letter == "#":
                p.put(x, y, (0, 0, 0))
            elif letter == "w":
                p.put(x, y, WHITE)
    return p


# A blocky font for the splash title: 5 x 7 cells.
FONT = {
    "C": [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."],
    "u": [".....", ".....", "#...#", "#...#", "#...#", "#..##", ".##.#"],
    "r": [".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."],
    "v": [".....", ".....", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    "e": [".....", ".....", ".###.", "#...#", "#####", "#....", ".###."],
    "l": [".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "a": [".....", ".....", ".###.", "....#", ".####", "#...#", ".####"],
}


def text(p, x, y, word, scale, colour, shadow=None):
    for letter in word:
        for row, line in enumerate(FONT[letter]):
            for col, cell in enumerate(line):
                if cell == "#":
                    if shadow:
                        p.fill(x + col * scale + 2, y + row * scale + 2, x + (col + 1) * scale + 1,
                               y + (row + 1) * scale + 1, shadow)
        x += 6 * scale
    return x


def text_front(p, x, y, word, scale, colour):
    for letter in word:
        for row, line in enumerate(FONT[letter]):
            for col, cell in enumerate(line):
                if cell == "#":
                    p.fill(x + col * scale, y + row * scale, x + (col + 1) * scale - 1, y + (row + 1) * scale - 1,
                           colour)
        x += 6 * scale


def splash():
    width, height = 420, 260
    p = Picture(width, height)
    for y in range(height):
        t = y / (height - 1)
        colour = (int(248 - 40 * t), int(250 - 30 * t), 255)
        p.fill(0, y, width - 1, y, colour)
    # A grid with axes, as a document shows it.
    for x in range(10, width, 25):
        p.line(x, 0, x, height - 1, (214, 222, 240))
    for y in range(5, height, 25):
        p.line(0, y, width - 1, y, (214, 222, 240))
    ox, oy = 110, 155
    p.line(0, oy, width - 1, oy, (120, 130, 160))
    p.line(ox, 0, ox, height - 1, (120, 130, 160))
    # Three graphs of different kinds.
    p.curve(lambda x: oy - 60 * math.sin((x - ox) / 40), 0, width - 1, (36, 86, 196), 3)
    p.curve(lambda x: oy - ((x - ox) / 45) ** 2 * 18, 20, 220, (30, 140, 60), 3)
    for k in range(400):
        a = 2 * math.pi * k / 400
        r = 38 * (1 + math.cos(a))
        p.fill(int(330 + r * math.cos(a)) - 1, int(175 - r * math.sin(a)) - 1, int(330 + r * math.cos(a)),
               int(175 - r * math.sin(a)), (200, 40, 36))
    # The title on a band.
    p.fill(0, 22, width - 1, 96, (255, 255, 255))
    p.line(0, 22, width - 1, 22, (36, 86, 196))
    p.line(0, 96, width - 1, 96, (36, 86, 196))
    scale = 8
    word = "Curvella"
    x = (width - (6 * len(word) - 1) * scale) // 2
    text(p, x, 31, word, scale, None, shadow=(170, 190, 230))
    text_front(p, x, 31, word, scale, (36, 60, 140))
    p.frame(0, 0, width - 1, height - 1, (36, 60, 140))
    return p


def main():
    folder = Path(sys.argv[1] if len(sys.argv) > 1 else "resources/images")
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "CommandImages.png").write_bytes(png(command_strip()))
    (folder / "GraphListStates.png").write_bytes(png(graph_list_states()))
    (folder / "HandCursor.png").write_bytes(png(hand_cursor()))
    (folder / "Splash.png").write_bytes(png(splash()))


if __name__ == "__main__":
    main()
