"""Fishing harbour at sunset: one boat, hull and mast black against a great sun on the horizon, the quay's
houses dark with their windows lit, the sun's road on the water in broken dashes.

Nightjar's way: flat bands of one warm family, each joined to the next by one row of shading, and
silhouettes drawn on the half-block grid, their steep edges on left and right half blocks. Geometry is
in cells across and half-block pixels down (80 x 50).
"""

import scenes
from canvas import BLACK, BROWN, DGREY, LRED, MAGENTA, RED, YELLOW, Canvas
from piecekit import simple
from raster import PY, Raster

HORIZON = 30                   # pixel row of the sea line
SUN_X, SUN_R = 51.0, 15.0      # the sun's centre (cells) and radius (cells across)

# The sky's bands, top down: (first cell row, colour); the row where two meet is shaded half and half.
SKY = [(0, BLACK), (3, MAGENTA), (7, RED), (11, BROWN)]
# The water's, darker than the sky it mirrors.
SEA = [(15, RED), (17, MAGENTA), (20, BLACK)]


def sun(r):
    cx, cy, rad = 8 * SUN_X, PY * HORIZON, 8 * SUN_R
    r.paint(lambda x, y: YELLOW if (x - cx) ** 2 + ((y - cy) * 1.0) ** 2 <= rad * rad else None,
            cx - rad, cy - rad, cx + rad, cy - 0.01)


def road(g):
    """The sun's reflection: dashes one pixel tall every other row, as wide as the sun at the horizon,
    shorter, fewer and redder towards the viewer."""
    rows = [(24, 1, YELLOW), (19, 1, YELLOW), (16, 2, YELLOW), (13, 2, LRED), (11, 2, LRED), (9, 3, LRED),
            (7, 2, RED), (5, 2, RED), (3, 1, RED)]
    scenes.sun_road(g, rows, HORIZON, SUN_X, 0)


def house(g, x0, x1, eaves, windows, lit=()):
    """A dark gabled house on the quay, its roof edges lit by the sun on the right, its windows lit."""
    mid = (x0 + x1 + 1) / 2.0
    rise = (x1 - x0 + 1) / 2.0
    g.grid_polygon([(x0, 27), (x0, eaves), (mid, eaves - rise), (x1 + 1, eaves), (x1 + 1, 27)], BLACK)
    for i in range(int(rise)):
        g.block(x0 + i, eaves - i - 1, x0 + i, eaves - i - 1, RED)
        g.block(x1 - i, eaves - i - 1, x1 - i, eaves - i - 1, LRED)
    for wx, wy in windows:
        g.block(wx, wy, wx, wy, YELLOW if (wx, wy) not in lit else BROWN)


def quay(g):
    g.block(0, 27, 28, 30, BLACK)
    g.block(0, 27, 28, 27, RED)                       # the coping stones catch the light
    for x in (9, 27):
        g.block(x, 25, x, 26, BLACK)                  # bollards
    house(g, 0, 6, 17, [(1, 19), (3, 19), (5, 19), (1, 22), (5, 22)], lit=[(3, 19)])
    house(g, 8, 12, 21, [(9, 23), (11, 23)])
    house(g, 14, 21, 15, [(15, 17), (17, 17), (20, 17), (15, 20), (17, 20), (20, 20), (17, 23)],
          lit=[(20, 20)])
    g.block(19, 9, 19.5, 12, BLACK)                   # a chimney
    house(g, 23, 26, 22, [(24, 24)])


def boat(g):
    """The fishing boat, long and low, a wheelhouse aft, its bow raised to the right; it floats a little
    nearer than the horizon, so the whole sun stands above its rail."""
    g.grid_polygon([(38, 29), (58, 29.5), (62, 27), (63.5, 27), (61, 33), (41, 33), (39, 31)], BLACK)
    g.block(41, 25, 45, 29, BLACK)                    # wheelhouse
    g.block(40.5, 24, 46, 24, BLACK)                  # its roof
    g.block(42, 27, 44, 27, BROWN)                    # a lamp lit behind the glass
    g.block(52, 8, 52.5, 29, BLACK)                   # mast
    g.block(52, 18, 57, 18, BLACK)                    # derrick
    g.block(53, 8, 54.5, 8, BLACK)                    # pennant


def reflections(g):
    """The quay's and the boat's dark reflections, broken up away from the waterline, a lit window
    glinting in them here and there."""
    quay = [[(0, 12), (13.5, 27)], [(1, 9.5), (11, 20), (21.5, 25)], [(0, 5), (7.5, 17)], [(2, 11)],
            [(4.5, 8)]]
    for k, dashes in enumerate(quay):
        for a, b in dashes:
            g.block(a, 31 + 2 * k, b, 31 + 2 * k, BLACK)
    for x, y in ((3, 33), (16, 31), (8, 35)):
        g.block(x, y, x, y, BROWN)
    for k, (a, b) in enumerate(((43, 58), (46, 55))):
        g.block(a, 34 + 2 * k, b, 34 + 2 * k, BLACK)
    for y in (38, 42):
        g.block(52.5, y, 53, y, BLACK)          # the mast's, broken


def gulls(g):
    for x, y in ((24, 9), (29, 12), (70, 10)):
        g.block(x - 1, y, x - 1, y, BLACK)
        g.block(x, y + 1, x, y + 1, BLACK)
        g.block(x + 1, y, x + 1, y, BLACK)


def build():
    cv = Canvas(80, 25)
    scenes.flat_bands(cv, SKY, 14)
    scenes.flat_bands(cv, SEA, 24)
    r = Raster(25)
    g = r
    sun(r)
    road(g)
    quay(g)
    reflections(g)
    boat(g)
    gulls(g)
    r.to_canvas(cv, shade_bias=4.0)
    scenes.glyph_line(cv, 53, 5, 61, 13, BLACK)      # forestay to the bow, lost in the sun's glare
    scenes.glyph_line(cv, 51, 5, 46, 11, BLACK)      # backstay to the wheelhouse roof
    for x, y in ((9, 1), (33, 0), (62, 1), (76, 2)):
        cv.put(x, y, 0xFA, DGREY, BLACK)             # the first stars
    scenes.signature(cv, 71, 24, "nightjar", DGREY, RED)
    cv.put(79, 24, 0x20, BLACK, BLACK)
    return simple(cv)
