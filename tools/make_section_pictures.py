#!/usr/bin/env python3
"""Writes data/sezrett.bmp and data/seztrap.bmp, the drawings the section editor shows.

    python3 tools/make_section_pictures.py [output directory]

Black lines on white, 24-bit BMP, made with the standard library only:

- sezrett.bmp: the rectangular channel, its bottom rising across the width at the angle alfa
  from the horizontal; b is the width between the walls, h max the depth above the bottom's
  high end.
- seztrap.bmp: the trapezoidal channel, each wall leaning outward by alfa from the vertical;
  b is the bottom width, h max the depth.

The editor stretches the picture to its frame, so the drawings keep a margin all round.
"""

import math
import os
import struct
import sys

WIDTH = 480  # pixels
HEIGHT = 460
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
GREY = (110, 110, 110)

# A 5 x 7 pixel font with the letters of the labels.
GLYPHS = {
    "a": [".....", ".....", ".###.", "....#", ".####", "#...#", ".####"],
    "b": ["#....", "#....", "#.##.", "##..#", "#...#", "#...#", "####."],
    "f": ["..##.", ".#..#", ".#...", "###..", ".#...", ".#...", ".#..."],
    "h": ["#....", "#....", "#.##.", "##..#", "#...#", "#...#", "#...#"],
    "l": [".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "m": [".....", ".....", "##.#.", "#.#.#", "#.#.#", "#...#", "#...#"],
    "x": [".....", ".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#"],
    " ": [".....", ".....", ".....", ".....", ".....", ".....", "....."],
}
SCALE = 3  # font pixels per glyph dot
ADVANCE = 6 * SCALE  # a glyph and one dot of space


class Canvas:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.pixels = [[WHITE] * width for _ in range(height)]

    def dot(self, x, y, colour=BLACK, size=2):
        for dy in range(size):
            for dx in range(size):
                px, py = int(round(x)) + dx, int(round(y)) + dy
                if 0 <= px < self.width and 0 <= py < self.height:
                    self.pixels[py][px] = colour

    def line(self, x0, y0, x1, y1, colour=BLACK, size=2, dash=None):
        """A line from (x0, y0) to (x1, y1); dash = (on, off) in pixels for a dashed one."""
        length = math.hypot(x1 - x0, y1 - y0)
        steps = max(1, int(length * 2))
        for i in range(steps + 1):
            t = i / steps
            if dash and (t * length) % (dash[0] + dash[1]) >= dash[0]:
                continue
            self.dot(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, colour, size)

    def arc(self, cx, cy, radius, start, end, colour=BLACK):
        """An arc around (cx, cy) from angle start to end, in degrees counterclockwise from
        the x axis as seen on the picture (y grows downward)."""
        steps = int(abs(end - start) * radius / 20) + 8
        for i in range(steps + 1):
            a = math.radians(start + (end - start) * i / steps)
            self.dot(cx + radius * math.cos(a), cy - radius * math.sin(a), colour)

    def arrow(self, x0, y0, x1, y1):
        """A dimension line with an arrowhead at both ends."""
        self.line(x0, y0, x1, y1, size=1)
        for (ax, ay), (bx, by) in (((x0, y0), (x1, y1)), ((x1, y1), (x0, y0))):
            angle = math.atan2(ay - by, ax - bx)
            for side in (-0.4, 0.4):
                self.line(ax, ay, ax - 12 * math.cos(angle + side),
                          ay - 12 * math.sin(angle + side), size=1)

    def text(self, x, y, label):
        """`label` with its top left corner at (x, y)."""
        for n, char in enumerate(label):
            for row, bits in enumerate(GLYPHS[char]):
                for col, bit in enumerate(bits):
                    if bit == "#":
                        self.dot(x + n * ADVANCE + col * SCALE, y + row * SCALE, size=SCALE)

    def bmp(self):
        """The picture as a 24-bit BMP file, rows bottom up, each padded to 4 bytes."""
        row_size = (self.width * 3 + 3) // 4 * 4
        data = bytearray()
        for row in reversed(self.pixels):
            line = bytearray()
            for r, g, b in row:
                line += bytes((b, g, r))
            line += bytes(row_size - len(line))
            data += line
        header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
        info = struct.pack("<IiiHHIIiiII", 40, self.width, self.height, 1, 24, 0, len(data),
                           2835, 2835, 0, 0)
        return header + info + bytes(data)


def text_width(label):
    return len(label) * ADVANCE - SCALE


def rectangular():
    c = Canvas(WIDTH, HEIGHT)
    alfa = math.radians(20)
    left, right = 50, 310  # walls
    low, top = 370, 60  # the bottom's low end and the top of the walls
    high = low - (right - left) * math.tan(alfa)  # the bottom's high end
    c.line(left, top, left, low)
    c.line(right, top, right, high)
    c.line(left, low, right, high)
    # alfa, from the horizontal through the low end
    c.line(left, low, right, low, GREY, size=1, dash=(8, 6))
    c.arc(left, low, 85, 0, 20)
    c.text(left + 120, low - 28, "alfa")
    # b, between the walls
    c.line(left, low + 10, left, low + 40, GREY, size=1)
    c.line(right, high + 10, right, low + 40, GREY, size=1)
    c.arrow(left, low + 30, right, low + 30)
    c.text((left + right) / 2 - text_width("b") / 2, low + 44, "b")
    # h max, from the bottom's high end to the top
    c.line(right + 6, high, right + 45, high, GREY, size=1)
    c.line(right + 6, top, right + 45, top, GREY, size=1)
    c.arrow(right + 30, top, right + 30, high)
    c.text(right + 42, (top + high) / 2 - 10, "h max")
    return c


def trapezoidal():
    c = Canvas(WIDTH, HEIGHT)
    alfa = math.radians(25)
    left, right = 170, 310  # the bottom's ends
    bottom, top = 360, 110
    spread = (bottom - top) * math.tan(alfa)
    c.line(left, bottom, right, bottom)
    c.line(left, bottom, left - spread, top)
    c.line(right, bottom, right + spread, top)
    # alfa, from the vertical through the bottom's right end
    c.line(right, bottom, right, top, GREY, size=1, dash=(8, 6))
    c.arc(right, bottom, 110, 90 - 25, 90)
    c.text(right + 64, bottom - 118, "alfa")
    # b, the bottom
    c.line(left, bottom + 10, left, bottom + 40, GREY, size=1)
    c.line(right, bottom + 10, right, bottom + 40, GREY, size=1)
    c.arrow(left, bottom + 30, right, bottom + 30)
    c.text((left + right) / 2 - text_width("b") / 2, bottom + 44, "b")
    # h max, from the bottom to the top
    c.line(left - spread, top, right + spread, top, GREY, size=1, dash=(8, 6))
    x = left + 30
    c.arrow(x, top, x, bottom)
    c.text(x + 12, (top + bottom) / 2 - 10, "h max")
    return c


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, os.pardir, "data")
    for name, draw in (("sezrett.bmp", rectangular), ("seztrap.bmp", trapezoidal)):
        with open(os.path.join(out, name), "wb") as f:
            f.write(draw().bmp())


if __name__ == "__main__":
    main()
