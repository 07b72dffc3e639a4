"""Desert dunes and a setting sun: the sun low on the right behind the far dunes, three ranks of dunes
each with a sharp crest, the face turned to the sun lit and the slip face behind it in shadow, and a
caravan of camels walking a crest in silhouette.

Nightjar's way: flat bands of sky joined by single shaded rows, every face one flat colour, edges on
the half-block grid (cells across, half-block pixels down).
"""

import math

import scenes
from canvas import BLACK, BLUE, BROWN, GREY, LRED, MAGENTA, RED, YELLOW, Canvas
from piecekit import EOF, RESET_HOME, with_touches
from raster import PY, Raster

SKY = [(0, BLUE), (4, MAGENTA), (8, RED), (11, BROWN)]
SUN = (60.0, 24.0, 10.0)        # centre (cell, pixel row), radius in cells

# Each rank of dunes: its crests as (x, pixel row), the colours of its long lit backs and of its slip
# faces, and how fast a slip face's shadow widens (cells a pixel row) below its crest.
RANKS = [
    {"crests": [(-6, 25), (14, 23), (34, 26), (52, 24.5), (74, 25.5), (96, 24)], "lit": MAGENTA,
     "shade": MAGENTA, "lean": 1.0},
    {"crests": [(-10, 31), (14, 27), (40, 30), (64, 28), (92, 30)], "lit": RED, "shade": MAGENTA, "lean": 1.4},
    {"crests": [(-20, 38), (26, 33), (66, 36), (104, 34)], "lit": YELLOW, "shade": BROWN, "lean": 2.0},
    {"crests": [(-40, 47), (36, 41), (110, 45)], "lit": BROWN, "shade": BLACK, "lean": 2.6, "depth": 7},
]

CAMEL = """
.....##.....
....####..##
...######.#.
.#########..
.L.L....L.L.
.L.L....L.L.
.L..L..L..L."""


def ridge(crests, x, depth=3):
    """The dunes' top at column x: from each crest a long back falling away to the right, then the
    next crest's short steep slip face rising to it."""
    for (xa, ya), (xb, yb) in zip(crests, crests[1:]):
        if xa <= x <= xb:
            trough = xa + (xb - xa) * 0.7
            tro_y = max(ya, yb) + depth
            if x < trough:
                t = (x - xa) / (trough - xa)
                return ya + (tro_y - ya) * (1 - math.cos(t * math.pi)) / 2
            t = (x - trough) / (xb - trough)
            return tro_y + (yb - tro_y) * math.sin(t * math.pi / 2) ** 1.5
    return crests[-1][1]


def dunes(r, rank):
    crests, lean, depth = rank["crests"], rank["lean"], rank.get("depth", 3)

    def f(x, y):
        cx, py = x / 8.0, y / PY
        if py < ridge(crests, cx, depth):
            return None
        for xb, yb in crests:
            spine = xb - (py - yb) * lean * 0.35
            if spine - (py - yb) * lean <= cx < spine:
                return rank["shade"]        # the slip face below the crest, turned from the sun
        return rank["lit"]
    r.paint(f, 0, 0, 640, r.height)


def camels(r, crests):
    """A caravan walking the second rank's crest line, each camel standing on the sand under it: a
    pixel a cell across and a half-block down, the legs in left half blocks."""
    rows = CAMEL.strip("\n").split("\n")
    for x0 in (5, 18, 31):
        foot = int(min(ridge(crests, x0 + dx) for dx in range(12)) + 1) // 2 * 2
        for dy, line in enumerate(rows):
            for dx, ch in enumerate(line):
                if ch != ".":
                    y = foot - len(rows) + dy + 1
                    w = 0.5 if ch == "L" else 1.0
                    r.rect(8 * (x0 + dx), PY * y, 8 * (x0 + dx + w) - 0.01, PY * (y + 1) - 0.01, BLACK)


def build():
    cv = Canvas(80, 25)
    scenes.flat_bands(cv, SKY, 24)
    r = Raster(25)
    sx, sy, sr = SUN
    r.disc(8 * sx, PY * sy, 8 * sr, YELLOW)
    for y in (18, 21, 23):                                         # bands of haze across its lower part
        r.paint(lambda x, y: RED if (x - 8 * sx) ** 2 + (y - PY * sy) ** 2 <= (8 * sr) ** 2 else None,
                0, PY * y, 640, PY * (y + 1) - 0.01)
    for rank in RANKS:
        dunes(r, rank)
    camels(r, RANKS[1]["crests"])
    r.to_canvas(cv, shade_bias=4.0)
    scenes.signature(cv, 71, 0, "nightjar", MAGENTA, LRED)
    cv.put(79, 24, 0x20, GREY, BLACK)
    # The end-of-file byte shows as an arrow at the start of the last row: draw the row's start to match.
    base = cv.copy()
    cv.put(0, 24, 0x1A, GREY, BLACK)
    base.put(0, 24, 0x20, GREY, BLACK)
    return with_touches(cv, base, lambda w: None, ending=RESET_HOME, tail=EOF)
