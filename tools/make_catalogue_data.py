#!/usr/bin/env python3
"""Writes the section archives delivered beside the program into data/.

    python3 tools/make_catalogue_data.py [output directory]

Files, all Windows-1252 text with CR LF line ends, one value per line:

- tubazioni.txt: 624 pipes, 4 lines each: name, outer diameter (mm), inner diameter (mm),
  series number. Outer diameters and wall thicknesses are the published nominal values of
  each standard; the inner diameter is the outer one less twice the wall.
- serietubi.txt: the pipe series, 5 lines each: name, then
    decimal 1 = nominal pressure PN in bar (0 for gravity pipes and unrated walls),
    decimal 2 = standard dimension ratio SDR (0 where the wall is not set by an SDR),
    whole 1   = ring stiffness class SN in kN/m2 (0 where the series has none),
    whole 2   = number of pipes of the series in tubazioni.txt.
- rettangolari.txt, trapezia.txt: 100 channels, 3 lines each (b cm, alfa degrees,
  h max cm), written as the section editor writes them: one decimal in 6 characters.
  Codes without a channel hold zeros.
- speciali.txt: 50 special sections of 20 rows (depth cm, wetted perimeter cm, wetted area
  cm2, each an integer in 7 characters), then the 50 names. The rows are computed from the
  real shape of each section.
- rilevate.txt: surveyed sections, per section a name line, a count line and one line
  "x;z;n" per point (station m, elevation m, Manning's n of the segment that starts at the
  point), from the left bank to the right; the README describes the layout.
"""

import math
import os
import sys

PIPE_COUNT = 624
CHANNEL_COUNT = 100
SPECIAL_COUNT = 50
SPECIAL_ROWS = 20

# ---------------------------------------------------------------------------------------------
# Pipes

# ISO 4065 wall thicknesses (mm) by outer diameter (mm), one column per SDR; EN 12201-2 (PE)
# and EN 1452-2 (PVC-U pressure) take their walls from this table.
ISO_4065 = {
    # d: {SDR: e}
    20: {11: 2.0, 9: 2.3, 7.4: 3.0},
    25: {13.6: 2.0, 11: 2.3, 9: 3.0, 7.4: 3.5},
    32: {17: 2.0, 13.6: 2.4, 11: 3.0, 9: 3.6, 7.4: 4.4},
    40: {17: 2.4, 13.6: 3.0, 11: 3.7, 9: 4.5, 7.4: 5.5},
    50: {26: 2.0, 21: 2.4, 17: 3.0, 13.6: 3.7, 11: 4.6, 9: 5.6, 7.4: 6.9},
    63: {26: 2.5, 21: 3.0, 17: 3.8, 13.6: 4.7, 11: 5.8, 9: 7.1, 7.4: 8.6},
    75: {26: 2.9, 21: 3.6, 17: 4.5, 13.6: 5.6, 11: 6.8, 9: 8.4, 7.4: 10.3},
    90: {33: 2.8, 26: 3.5, 21: 4.3, 17: 5.4, 13.6: 6.7, 11: 8.2, 9: 10.1, 7.4: 12.3},
    110: {41: 2.7, 33: 3.4, 26: 4.2, 21: 5.3, 17: 6.6, 13.6: 8.1, 11: 10.0, 9: 12.3, 7.4: 15.1},
    125: {41: 3.1, 33: 3.9, 26: 4.8, 21: 6.0, 17: 7.4, 13.6: 9.2, 11: 11.4, 9: 14.0, 7.4: 17.1},
    140: {41: 3.5, 33: 4.3, 26: 5.4, 21: 6.7, 17: 8.3, 13.6: 10.3, 11: 12.7, 9: 15.7, 7.4: 19.2},
    160: {41: 4.0, 33: 4.9, 26: 6.2, 21: 7.7, 17: 9.5, 13.6: 11.8, 11: 14.6, 9: 17.9, 7.4: 21.9},
    180: {41: 4.4, 33: 5.5, 26: 6.9, 21: 8.6, 17: 10.7, 13.6: 13.3, 11: 16.4, 9: 20.1, 7.4: 24.6},
    200: {41: 4.9, 33: 6.2, 26: 7.7, 21: 9.6, 17: 11.9, 13.6: 14.7, 11: 18.2, 9: 22.4, 7.4: 27.4},
    225: {41: 5.5, 33: 6.9, 26: 8.6, 21: 10.8, 17: 13.4, 13.6: 16.6, 11: 20.5, 9: 25.2, 7.4: 30.8},
    250: {41: 6.2, 33: 7.7, 26: 9.6, 21: 11.9, 17: 14.8, 13.6: 18.4, 11: 22.7, 9: 27.9, 7.4: 34.2},
    280: {41: 6.9, 33: 8.6, 26: 10.7, 21: 13.4, 17: 16.6, 13.6: 20.6, 11: 25.4, 9: 31.3, 7.4: 38.3},
    315: {41: 7.7, 33: 9.7, 26: 12.1, 21: 15.0, 17: 18.7, 13.6: 23.2, 11: 28.6, 9: 35.2, 7.4: 43.1},
    355: {41: 8.7, 33: 10.9, 26: 13.6, 21: 16.9, 17: 21.1, 13.6: 26.1, 11: 32.2, 9: 39.7, 7.4: 48.5},
    400: {41: 9.8, 33: 12.3, 26: 15.3, 21: 19.1, 17: 23.7, 13.6: 29.4, 11: 36.3, 9: 44.7, 7.4: 54.7},
    450: {41: 11.0, 33: 13.8, 26: 17.2, 21: 21.5, 17: 26.7, 13.6: 33.1, 11: 40.9, 9: 50.3, 7.4: 61.5},
    500: {41: 12.3, 33: 15.3, 26: 19.1, 21: 23.9, 17: 29.7, 13.6: 36.8, 11: 45.4, 9: 55.8},
    560: {41: 13.7, 33: 17.2, 26: 21.4, 21: 26.7, 17: 33.2, 13.6: 41.2, 11: 50.8, 9: 62.5},
    630: {41: 15.4, 33: 19.3, 26: 24.1, 21: 30.0, 17: 37.4, 13.6: 46.3, 11: 57.2, 9: 70.3},
    710: {41: 17.4, 33: 21.8, 26: 27.2, 21: 33.9, 17: 42.1, 13.6: 52.2, 11: 64.5, 9: 79.3},
    800: {41: 19.6, 33: 24.5, 26: 30.6, 21: 38.1, 17: 47.4, 13.6: 58.8, 11: 72.6, 9: 89.3},
    900: {41: 22.0, 33: 27.6, 26: 34.4, 21: 42.9, 17: 53.3},
    1000: {41: 24.5, 33: 30.6, 26: 38.2, 21: 47.7, 17: 59.3},
}

# EN 1401-1 solid-wall PVC-U sewer pipes: wall (mm) by outer diameter for SN2 (SDR 51),
# SN4 (SDR 41) and SN8 (SDR 34).
EN_1401 = {
    2: {160: 3.2, 200: 3.9, 250: 4.9, 315: 6.2, 355: 7.0, 400: 7.9, 450: 8.8, 500: 9.8,
        630: 12.3, 710: 13.9, 800: 15.7, 900: 17.6, 1000: 19.6},
    4: {110: 3.2, 125: 3.2, 160: 4.0, 200: 4.9, 250: 6.2, 315: 7.7, 355: 8.7, 400: 9.8,
        450: 11.0, 500: 12.3, 630: 15.4, 710: 17.4, 800: 19.6, 900: 22.0, 1000: 24.5},
    8: {110: 3.2, 125: 3.7, 160: 4.7, 200: 5.9, 250: 7.3, 315: 9.2, 355: 10.4, 400: 11.7,
        450: 13.2, 500: 14.6, 630: 18.4},
}
EN_1401_SDR = {2: 51, 4: 41, 8: 34}

# EN 877 cast-iron soil pipes (SML): DN, outer diameter, wall (mm).
EN_877 = [(50, 58, 3.5), (70, 78, 3.5), (80, 83, 3.5), (100, 110, 3.5), (125, 135, 4.0),
          (150, 160, 4.0), (200, 210, 5.0), (250, 274, 5.5), (300, 326, 6.0)]

# ISO 2531 ductile-iron pipes: DN and outer diameter (mm); the class K9 wall is
# 9 (0.5 + 0.001 DN) mm with a minimum of 6 mm.
ISO_2531_OD = [(80, 98), (100, 118), (125, 144), (150, 170), (200, 222), (250, 274), (300, 326),
               (350, 378), (400, 429), (450, 480), (500, 532), (600, 635), (700, 738), (800, 842),
               (900, 945), (1000, 1048), (1100, 1152), (1200, 1255), (1400, 1462),
               (1500, 1565), (1600, 1668), (1800, 1875), (2000, 2082)]

# ASME B36.10M steel pipes: NPS (inches), outer diameter (inches), and walls (inches) of
# schedule 40, schedule 80, standard (STD) and extra strong (XS) weight.
ASME_B36_10 = [
    # NPS, OD, Sch 40, Sch 80, STD, XS
    (4, 4.5, 0.237, 0.337, 0.237, 0.337),
    (5, 5.563, 0.258, 0.375, 0.258, 0.375),
    (6, 6.625, 0.280, 0.432, 0.280, 0.432),
    (8, 8.625, 0.322, 0.500, 0.322, 0.500),
    (10, 10.75, 0.365, 0.594, 0.365, 0.500),
    (12, 12.75, 0.406, 0.688, 0.375, 0.500),
    (14, 14.0, 0.438, 0.750, 0.375, 0.500),
    (16, 16.0, 0.500, 0.844, 0.375, 0.500),
    (18, 18.0, 0.562, 0.938, 0.375, 0.500),
    (20, 20.0, 0.594, 1.031, 0.375, 0.500),
    (22, 22.0, None, None, 0.375, 0.500),
    (24, 24.0, 0.688, 1.219, 0.375, 0.500),
    (26, 26.0, None, None, 0.375, 0.500),
    (28, 28.0, None, None, 0.375, 0.500),
    (30, 30.0, None, None, 0.375, 0.500),
    (32, 32.0, None, None, 0.375, 0.500),
    (34, 34.0, None, None, 0.375, 0.500),
    (36, 36.0, None, None, 0.375, 0.500),
    (42, 42.0, None, None, 0.375, 0.500),
    (48, 48.0, None, None, 0.375, 0.500),
]
INCH = 25.4  # mm


def mm(inches):
    return round(inches * INCH, 2)


class Series:
    def __init__(self, name, pressure=0.0, sdr=0.0, stiffness=0):
        assert len(name) <= 40, name
        self.name = name
        self.pressure = pressure  # PN, bar
        self.sdr = sdr
        self.stiffness = stiffness  # SN, kN/m2
        self.pipes = []  # (name, outer diameter mm, wall mm)

    def add(self, name, outer, wall):
        assert len(name) <= 20, name
        self.pipes.append((name, outer, wall))


def iso_series(name, pressure, sdr, first, last, pipe_name):
    """The pipes of one SDR column of ISO 4065 from outer diameter `first` to `last`."""
    s = Series(name, pressure, sdr)
    for d, walls in ISO_4065.items():
        if first <= d <= last:
            s.add(pipe_name(d), d, walls[sdr])
    return s


def build_series():
    series = []
    for sn, walls in EN_1401.items():
        sdr = EN_1401_SDR[sn]
        s = Series(f"PVC-U fognatura SN{sn} SDR {sdr} EN 1401", sdr=sdr, stiffness=sn)
        for d, e in walls.items():
            s.add(f"PVC {d} SN{sn}", d, e)
        series.append(s)
    # PVC-U pressure pipes from 110 mm: design coefficient 2.0, so PN = 250 / (SDR - 1) bar.
    for pressure, sdr, last in [(6, 41, 1000), (8, 33, 1000), (10, 26, 1000), (12.5, 21, 1000),
                                (16, 17, 800), (20, 13.6, 500)]:
        series.append(iso_series(f"PVC-U pressione PN {pressure:g} SDR {sdr:g} EN 1452",
                                 pressure, sdr, 110, last, lambda d: f"PVC {d} PN{pressure:g}"))
    # PE 100: PN = 160 / (SDR - 1) bar; PE 80: PN = 128 / (SDR - 1) bar, rounded down to the
    # PN series.
    for pressure, sdr, first, last in [(4, 41, 110, 1000), (5, 33, 90, 1000), (6, 26, 50, 1000),
                                       (8, 21, 50, 1000), (10, 17, 32, 1000),
                                       (12.5, 13.6, 25, 800), (16, 11, 20, 800),
                                       (20, 9, 20, 800), (25, 7.4, 20, 450)]:
        series.append(iso_series(f"PE100 PN {pressure:g} SDR {sdr:g} EN 12201", pressure, sdr,
                                 first, last, lambda d: f"PE100 {d} SDR{sdr:g}"))
    for pressure, sdr, first, last in [(4, 33, 90, 1000), (5, 26, 50, 1000), (6, 21, 50, 1000),
                                       (8, 17, 32, 1000), (10, 13.6, 25, 800),
                                       (12.5, 11, 20, 800), (16, 9, 20, 400)]:
        series.append(iso_series(f"PE80 PN {pressure:g} SDR {sdr:g} EN 12201", pressure, sdr,
                                 first, last, lambda d: f"PE80 {d} SDR{sdr:g}"))
    s = Series("Ghisa SML scarico EN 877")
    for dn, d, e in EN_877:
        s.add(f"SML DN{dn}", d, e)
    series.append(s)
    steel = [Series("Acciaio ASME B36.10 schedula 40"), Series("Acciaio ASME B36.10 schedula 80"),
             Series("Acciaio ASME B36.10 STD"), Series("Acciaio ASME B36.10 XS")]
    labels = ["S40", "S80", "STD", "XS"]
    for _, od, *walls in ASME_B36_10:
        for s, label, wall in zip(steel, labels, walls):
            if wall is not None:
                s.add(f'ACC {mm(od):g} {label}', mm(od), mm(wall))
    series.extend(steel)
    # Last, so that the final pipe codes are the large ones.
    s = Series("Ghisa sferoidale ISO 2531 classe K9")
    for dn, d in ISO_2531_OD:
        # 9 (0.5 + 0.001 DN) mm is 9 (500 + DN) um; rounded half up to 0.1 mm, at least 6 mm.
        wall = max(60, (9 * (500 + dn) + 50) // 100) / 10
        s.add(f"GS DN{dn} K9", d, wall)
    series.append(s)
    return series


# ---------------------------------------------------------------------------------------------
# Channels: (b cm, alfa degrees, h max cm). Rectangular alfa tilts the bottom across the width;
# trapezoidal alfa leans each side wall out from the vertical (27 = 1:2, 45 = 1:1,
# 56 = 3:2 and 63 = 2:1 horizontal to vertical).

RECTANGULAR = [
    (50, 0, 50), (60, 0, 80), (80, 0, 100), (100, 0, 200), (120, 0, 150), (150, 0, 150),
    (150, 0, 200), (200, 0, 200), (250, 0, 250), (300, 0, 250), (400, 0, 300), (500, 0, 300),
    (100, 3, 100), (200, 3, 150), (300, 2, 200), (600, 2, 350),
]
TRAPEZOIDAL = [
    (50, 27, 50), (50, 45, 80), (100, 45, 100), (100, 56, 150), (200, 45, 250), (150, 63, 200),
    (200, 56, 200), (300, 45, 250), (300, 63, 300), (500, 56, 300), (500, 63, 400),
    (80, 27, 120), (120, 27, 150), (1000, 63, 500),
]

# ---------------------------------------------------------------------------------------------
# Special sections, each a boundary polyline (x, y in cm, y up from the lowest point) that
# runs round the wetted wall; a closed conduit's polyline comes back to its start, an open
# channel's ends at the top of its banks.


def arc(cx, cy, r, start, end, steps=400):
    """Points of a circular arc, angles in degrees counter-clockwise from +x."""
    return [(cx + r * math.cos(math.radians(start + (end - start) * i / steps)),
             cy + r * math.sin(math.radians(start + (end - start) * i / steps)))
            for i in range(steps + 1)]


def horseshoe(d):
    """Standard horseshoe of width and height d: the crown a half circle of radius d/2, the
    sides and the invert arcs of radius d."""
    r = d / 2
    # Each side arc (centre at the far end of the springing line) meets the invert arc (centre
    # d above the invert) t degrees below the springing line: cos t - sin t = 1/2.
    t = math.degrees(math.acos(0.5 / math.sqrt(2))) - 45
    left_side = arc(r, r, d, 180, 180 + t)
    x, y = left_side[-1]
    start = math.degrees(math.atan2(y - d, x))
    invert = arc(0, d, d, start, -180 - start)
    right_side = arc(-r, r, d, -t, 0)
    crown = arc(0, r, r, 0, 180)
    return left_side + invert + right_side + crown


def box_with_channel(width, height, channel_width, channel_depth):
    """Box culvert with a low-flow channel in the middle of its floor."""
    w, c = width / 2, channel_width / 2
    top = channel_depth + height
    return [(-w, top), (-w, channel_depth), (-c, channel_depth), (-c, 0), (c, 0),
            (c, channel_depth), (w, channel_depth), (w, top), (-w, top)]


def semicircle(radius):
    """Open channel of half-circle section."""
    return arc(0, radius, radius, 180, 360)


def u_channel(width, height):
    """Open channel with a half-circle invert of diameter `width` and vertical walls."""
    r = width / 2
    return [(-r, height)] + arc(0, r, r, 180, 360) + [(r, height)]


# name, boundary, height (cm)
SPECIALS = [
    ("Ferro di cavallo 200", horseshoe(200), 200),
    ("Scatol. cun. 200x150", box_with_channel(200, 150, 40, 20), 170),
    ("Semicircolare R100", semicircle(100), 100),
    ("Canale a U 100x120", u_channel(100, 120), 120),
]


def wetted(boundary, h):
    """Wetted perimeter (cm) and area (cm2) below depth h."""
    perimeter = 0.0
    for (x1, y1), (x2, y2) in zip(boundary, boundary[1:]):
        length = math.hypot(x2 - x1, y2 - y1)
        low, high = min(y1, y2), max(y1, y2)
        if high <= h:
            perimeter += length
        elif low < h:
            perimeter += length * (h - low) / (high - low)
    # The area below h of the polygon that the boundary closes (an open channel's across the
    # top of its banks).
    clipped = []
    for (x1, y1), (x2, y2) in zip(boundary, boundary[1:] + boundary[:1]):
        if y1 <= h:
            clipped.append((x1, y1))
        if (y1 <= h) != (y2 <= h):
            clipped.append((x1 + (x2 - x1) * (h - y1) / (y2 - y1), h))
    area = 0.5 * abs(sum(x1 * y2 - x2 * y1
                         for (x1, y1), (x2, y2) in zip(clipped, clipped[1:] + clipped[:1])))
    return perimeter, area


def special_rows(boundary, height):
    rows = []
    for j in range(1, SPECIAL_ROWS + 1):
        depth = round(height * j / SPECIAL_ROWS)
        perimeter, area = wetted(boundary, depth)
        rows.append((depth, round(perimeter), round(area)))
    return rows


# ---------------------------------------------------------------------------------------------
# Surveyed sections: (name, [(station m, elevation m, n of the segment to the next point)]).
# Elevations are above a local datum; the last point's n closes the line and is not used.

SURVEYED = [
    # A mountain stream: gravel and cobble bed, banks of grass and shrubs.
    ("Torrente Brembo sez. 12", [
        (0.0, 3.10, 0.060), (1.2, 2.45, 0.060), (2.5, 1.80, 0.045), (3.4, 1.10, 0.040),
        (4.1, 0.55, 0.040), (5.0, 0.20, 0.040), (6.2, 0.00, 0.040), (7.5, 0.10, 0.040),
        (8.6, 0.35, 0.040), (9.4, 0.90, 0.045), (10.3, 1.65, 0.060), (11.5, 2.40, 0.060),
        (12.8, 3.25, 0.060),
    ]),
    # An irrigation canal dug in earth, clean and straight.
    ("Canale irriguo in terra", [
        (0.0, 1.50, 0.025), (2.25, 0.0, 0.025), (3.75, 0.0, 0.025), (6.0, 1.50, 0.025),
    ]),
    # A roadside ditch, grassed.
    ("Fosso di guardia", [
        (0.0, 0.80, 0.035), (0.9, 0.15, 0.035), (1.1, 0.0, 0.035), (1.3, 0.15, 0.035),
        (2.2, 0.80, 0.035),
    ]),
    # A river with flood plains: main channel in sand and gravel, plains under meadow and
    # scattered trees.
    ("Fiume Serio con golene", [
        (0.0, 5.00, 0.070), (2.0, 4.20, 0.070), (8.0, 3.90, 0.070), (18.0, 3.70, 0.070),
        (24.0, 3.60, 0.033), (26.0, 2.20, 0.033), (28.0, 1.00, 0.033), (32.0, 0.30, 0.033),
        (38.0, 0.00, 0.033), (44.0, 0.25, 0.033), (48.0, 0.90, 0.033), (50.0, 2.10, 0.033),
        (52.0, 3.55, 0.060), (60.0, 3.75, 0.060), (70.0, 3.95, 0.060), (74.0, 4.80, 0.060),
    ]),
    # An old masonry channel with vertical walls and a settled invert. Walls and invert take
    # one n: a wall with an n of its own would stand on its dividing line, a part without area.
    ("Roggia in muratura", [
        (0.0, 1.40, 0.020), (0.0, 0.05, 0.020), (0.6, 0.0, 0.020), (1.4, 0.02, 0.020),
        (2.0, 0.06, 0.020), (2.0, 1.40, 0.020),
    ]),
    # A stream split round a gravel island at low water.
    ("Rio con isolotto", [
        (0.0, 1.60, 0.045), (1.5, 0.60, 0.038), (2.5, 0.05, 0.038), (3.5, 0.0, 0.038),
        (4.5, 0.45, 0.045), (5.5, 0.70, 0.045), (6.5, 0.40, 0.038), (7.5, 0.10, 0.038),
        (8.5, 0.30, 0.038), (9.5, 0.90, 0.045), (10.5, 1.70, 0.045),
    ]),
]


def surveyed_lines(sections):
    lines = []
    for name, points in sections:
        assert 3 <= len(points) <= 200 and len(name) <= 40, name
        assert all(a[0] <= b[0] for a, b in zip(points, points[1:])), name
        lines += [name, str(len(points))]
        lines += [f"{x:g};{z:g};{n:g}" for x, z, n in points]
    return lines


# ---------------------------------------------------------------------------------------------
# Files


def decimal_text(value):
    """A decimal with at most two decimals and no trailing zeros beyond the first."""
    text = f"{value:.2f}"
    return text[:-1] if text.endswith("0") else text


def write_lines(directory, name, lines):
    with open(os.path.join(directory, name), "wb") as f:
        for line in lines:
            f.write(line.encode("cp1252") + b"\r\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, os.pardir, "data")
    os.makedirs(out, exist_ok=True)

    series = build_series()
    pipes = []
    for number, s in enumerate(series, start=1):
        for name, outer, wall in s.pipes:
            pipes.append((name, outer, round(outer - 2 * wall, 2), number))
    assert len(series) <= 100, len(series)
    assert len(pipes) == PIPE_COUNT, len(pipes)
    assert pipes[-1][2] >= 600
    assert any(p[1] == 250 and p[2] == 235.4 for p in pipes)
    write_lines(out, "tubazioni.txt",
                [v for name, outer, inner, number in pipes
                 for v in (name, decimal_text(outer), decimal_text(inner), str(number))])
    write_lines(out, "serietubi.txt",
                [v for s in series
                 for v in (s.name, f"{s.pressure:g}", f"{s.sdr:g}", str(s.stiffness),
                           str(len(s.pipes)))])

    for name, channels in (("rettangolari.txt", RECTANGULAR), ("trapezia.txt", TRAPEZOIDAL)):
        padded = channels + [(0, 0, 0)] * (CHANNEL_COUNT - len(channels))
        write_lines(out, name, [f"{v:6.1f}" for channel in padded for v in channel])

    sections = [(name, special_rows(boundary, height)) for name, boundary, height in SPECIALS]
    sections += [("", [(0, 0, 0)] * SPECIAL_ROWS)] * (SPECIAL_COUNT - len(sections))
    values = [f"{v:7d}" for _, rows in sections for row in rows for v in row]
    assert all(len(v) == 7 for v in values), "a special value does not fit 16 bits"
    write_lines(out, "speciali.txt", values + [name for name, _ in sections])
    write_lines(out, "rilevate.txt", surveyed_lines(SURVEYED))


if __name__ == "__main__":
    main()
