#!/usr/bin/env python3
"""Writes the program's icon: packaging/icons/varenzo.svg and varenzo-SIZE.png.

    python3 tools/make_icon.py [output directory]

An egg-shaped (ovoid) sewer in section, part full of water, on a rounded square: the section
the program opens with. The SVG and the PNG files are drawn from the same geometry, the PNG
files by sampling each pixel 4 x 4 times, with the standard library only.

The ovoid is the usual one, 1.5 times as high as it is wide: a top half-circle of radius R, two
side arcs of radius 3R and a bottom arc of radius R/2, each tangent to the next.
"""

import math
import os
import struct
import sys
import zlib

SIZES = [16, 24, 32, 48, 64, 128, 256]
VIEW = 256.0  # the drawing's own units, those of the SVG

CORNER = 44.0  # of the background square
BACKGROUND_TOP = (236, 242, 247)
BACKGROUND_BOTTOM = (196, 212, 226)
BORDER = (92, 116, 140)
WALL = (112, 112, 108)
WATER = (38, 118, 204)
SURFACE = (150, 200, 245)

CENTRE_X = 128.0
CENTRE_Y = 98.0  # of the top half-circle
OUTER_R = 66.0
INNER_R = 52.0
WATER_LEVEL = CENTRE_Y + 1.15 * INNER_R  # SVG y grows downwards
SURFACE_WIDTH = 5.0


def inside_round_square(x, y, inset=0.0):
    lo, hi = inset, VIEW - inset
    r = CORNER - inset
    if not (lo <= x <= hi and lo <= y <= hi):
        return False
    cx = min(max(x, lo + r), hi - r)
    cy = min(max(y, lo + r), hi - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def inside_ovoid(x, y, r):
    dx, dy = x - CENTRE_X, y - CENTRE_Y
    if dy <= 0:
        return dx * dx + dy * dy <= r * r
    if dy > 1.8 * r:  # below where the side arcs meet the bottom arc
        return dx * dx + (dy - 1.5 * r) ** 2 <= (r / 2) ** 2
    side = 9 * r * r
    return (dx - 2 * r) ** 2 + dy * dy <= side and (dx + 2 * r) ** 2 + dy * dy <= side


def colour_at(x, y):
    """The colour at a point of the drawing, with its alpha: None outside the icon."""
    if not inside_round_square(x, y):
        return None
    if not inside_round_square(x, y, 6.0):
        return BORDER
    if inside_ovoid(x, y, INNER_R):
        if y >= WATER_LEVEL + SURFACE_WIDTH:
            return WATER
        if y >= WATER_LEVEL:
            return SURFACE
        return BACKGROUND_TOP
    if inside_ovoid(x, y, OUTER_R):
        return WALL
    t = y / VIEW
    return tuple(round(a + (b - a) * t) for a, b in zip(BACKGROUND_TOP, BACKGROUND_BOTTOM))


def ovoid_path(r):
    """The ovoid as an SVG path, clockwise from the right end of the top half-circle."""
    x, y = CENTRE_X, CENTRE_Y
    return (
        f"M {x + r:g} {y:g} "
        f"A {r:g} {r:g} 0 0 0 {x - r:g} {y:g} "
        f"A {3 * r:g} {3 * r:g} 0 0 0 {x - 0.4 * r:g} {y + 1.8 * r:g} "
        f"A {r / 2:g} {r / 2:g} 0 0 0 {x + 0.4 * r:g} {y + 1.8 * r:g} "
        f"A {3 * r:g} {3 * r:g} 0 0 0 {x + r:g} {y:g} Z"
    )


def hex_colour(rgb):
    return "#%02x%02x%02x" % rgb


def svg():
    inner = ovoid_path(INNER_R)
    top = VIEW - 2 * 6.0
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">
  <title>Varenzo</title>
  <defs>
    <linearGradient id="sky" x1="0" y1="0" x2="0" y2="256" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="{hex_colour(BACKGROUND_TOP)}"/>
      <stop offset="1" stop-color="{hex_colour(BACKGROUND_BOTTOM)}"/>
    </linearGradient>
    <clipPath id="bore"><path d="{inner}"/></clipPath>
  </defs>
  <rect width="256" height="256" rx="{CORNER:g}" fill="{hex_colour(BORDER)}"/>
  <rect x="6" y="6" width="{top:g}" height="{top:g}" rx="{CORNER - 6:g}" fill="url(#sky)"/>
  <path d="{ovoid_path(OUTER_R)} {inner}" fill="{hex_colour(WALL)}" fill-rule="evenodd"/>
  <path d="{inner}" fill="{hex_colour(BACKGROUND_TOP)}"/>
  <g clip-path="url(#bore)">
    <rect x="0" y="{WATER_LEVEL:g}" width="256" height="256" fill="{hex_colour(SURFACE)}"/>
    <rect x="0" y="{WATER_LEVEL + SURFACE_WIDTH:g}" width="256" height="256" fill="{hex_colour(WATER)}"/>
  </g>
</svg>
"""


def png(size):
    samples = 4
    step = VIEW / size / samples
    rows = []
    for py in range(size):
        row = bytearray([0])  # filter: none
        for px in range(size):
            r = g = b = a = 0
            for sy in range(samples):
                for sx in range(samples):
                    c = colour_at((px * samples + sx + 0.5) * step, (py * samples + sy + 0.5) * step)
                    if c is not None:
                        r, g, b, a = r + c[0], g + c[1], b + c[2], a + 1
            if a:
                row += bytes((round(r / a), round(g / a), round(b / a), round(255 * a / samples**2)))
            else:
                row += bytes(4)
        rows.append(bytes(row))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, os.pardir, "packaging", "icons")
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "varenzo.svg"), "w", encoding="utf-8") as f:
        f.write(svg())
    for size in SIZES:
        with open(os.path.join(out, f"varenzo-{size}.png"), "wb") as f:
            f.write(png(size))


if __name__ == "__main__":
    main()
