"""Electric guitar, sunburst, on stage: the whole instrument laid across the screen, the body at the left
with its burst orange at the heart, red and then black to the rim, the fretted neck running right to the
headstock and its six tuners, in a round spot of light on a blue stage.

Tidepool's way: flat poster shapes, each one colour, ringed by a black outline; no shading inside a
shape; line glyphs for what is too thin for blocks (the strings, double lines, crossed at the frets).
The two-screen version of this piece is kept for a gallery that scrolls (build_tall).
"""

import math

import scenes
from canvas import BLACK, BLUE, BROWN, CYAN, DGREY, GREY, LCYAN, RED, WHITE, YELLOW, Canvas
from piecekit import simple
from pieces.p18_guitar_tall import build as build_tall  # noqa: F401  (the gallery's version)
from raster import ROW, Raster

AXIS = 12.5 * ROW              # the strings' middle, in units (cell rows 11-13 carry them)
STRING_ROWS = (11, 12, 13)     # each cell carries two strings
BRIDGE_X, BODY_X, NUT_X = 96.0, 300.0, 552.0


def in_body(x, y, grow=0.0):
    """The body seen from the front, neck to the right: a round lower bout at the left, a smaller upper
    bout towards the neck, the waist between; a cutaway on the treble side (below the strings) and a
    horn above them reaching along the neck."""
    lower = math.hypot((x - 132) * 1.05, y - AXIS) <= 118 + grow
    upper = math.hypot(x - 238, y - AXIS + 6) <= 88 + grow
    waist = 132 <= x <= 238 and abs(y - AXIS) <= 92 + grow
    horn = math.hypot((x - 292) * 0.8, y - (AXIS - 52)) <= 34 + grow
    cut = math.hypot(x - 300, y - (AXIS + 64)) <= 46 - grow
    return (lower or upper or waist or horn) and not cut


def burst(x, y):
    """The sunburst as flat rings, each a copy of the outline drawn smaller about the heart."""
    if not in_body(x, y, 4):
        return None
    if not in_body(x, y):
        return BLACK                                   # the outline
    hx, hy = 150, AXIS + 10
    for scale, colour in ((0.58, BROWN), (0.86, RED)):
        if in_body(hx + (x - hx) / scale, hy + (y - hy) / scale):
            return colour
    return BLACK


def parts(r):
    # The pickguard: a flat white shape on the treble side, outlined black.
    guard = [(150, AXIS + 40), (214, AXIS + 30), (262, AXIS + 44), (250, AXIS + 88), (196, AXIS + 104),
             (150, AXIS + 80)]
    r.polygon([(x + (x - 205) * 0.06, y + (y - AXIS - 65) * 0.12) for x, y in guard], BLACK)
    r.polygon(guard, WHITE)
    # Pickups and bridge across the strings, the tailpiece, the knobs and the switch.
    for x in (170, 236):
        r.rect(x, AXIS - 44, x + 24, AXIS + 44, BLACK)
        r.rect(x + 4, AXIS - 40, x + 20, AXIS + 40, DGREY)
    r.rect(BRIDGE_X + 16, AXIS - 40, BRIDGE_X + 28, AXIS + 40, GREY)
    r.rect(BRIDGE_X - 6, AXIS - 34, BRIDGE_X + 2, AXIS + 34, GREY)
    for kx, ky in ((104, AXIS + 78), (136, AXIS + 96), (74, AXIS + 56), (70, AXIS + 92)):
        r.disc(kx, ky, 10, BLACK)
        r.disc(kx, ky, 7, YELLOW)
    r.line(238, AXIS - 74, 252, AXIS - 92, 5, GREY)
    r.disc(252, AXIS - 92, 6, WHITE)


def neck(r):
    """Neck and headstock: the fretboard a brown strip outlined black; a black headstock flaring to its
    end, three tuners above and three below, their keys grey."""
    r.rect(BODY_X - 40, AXIS - 34, NUT_X + 4, AXIS + 34, BLACK)
    r.rect(BODY_X - 40, 11 * ROW, NUT_X, 14 * ROW - 0.01, BROWN)
    head = [(NUT_X, AXIS - 34), (576, AXIS - 40), (632, AXIS - 50), (636, AXIS - 30), (636, AXIS + 30),
            (632, AXIS + 46), (576, AXIS + 38), (NUT_X, AXIS + 34)]
    r.polygon(head, BLACK)
    for i in range(3):
        x = 572 + 22 * i
        for side in (-1, 1):
            r.disc(x + 5, AXIS + side * 26, 5, GREY)                       # the string posts
            r.rect(x, AXIS + side * (52 + 2 * i) - 9, x + 11, AXIS + side * (52 + 2 * i) + 9,
                   WHITE if side < 0 else GREY)                            # the keys
    r.rect(NUT_X, 11 * ROW, NUT_X + 7, 14 * ROW - 0.01, WHITE)              # the nut


def frets():
    """The fret columns along the neck, closer together towards the body."""
    out, x, gap = [], NUT_X - 26.0, 34.0
    while x > BODY_X - 30:
        out.append(int(x / 8))
        x -= gap
        gap *= 0.94
    return set(out)


def spot(x, y):
    """The stage: flat blue, a round spot of cyan light on the body."""
    if y > 24 * ROW:
        return BLACK
    return CYAN if math.hypot(x - 170, y - 240) <= 190 else BLUE


def build():
    cv = Canvas(80, 25)
    r = Raster(25)
    r.paint(spot, 0, 0, 640, 480)
    r.paint(burst, 0, 0, 420, 480)
    neck(r)
    parts(r)
    r.to_canvas(cv, shade_bias=12.0)
    # The strings: two to a cell, from the bridge to the nut, crossed by the frets on the neck.
    fret_cols = frets()
    for row in STRING_ROWS:
        for x in range(int(BRIDGE_X / 8) + 2, int(NUT_X / 8)):
            c = cv.get(x, row)
            bg = c.fg if c.ch == 0xDB else c.bg
            ch = 0xD8 if x in fret_cols else 0xCD
            cv.put(x, row, ch, GREY if x * 8 > BODY_X - 40 else WHITE, bg if bg < 8 else BLACK)
    scenes.signature(cv, 71, 24, "tidepool", LCYAN, YELLOW)
    cv.put(79, 24, 0x20, GREY, BLACK)
    return simple(cv)
