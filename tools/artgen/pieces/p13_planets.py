"""Ringed planet and three moons: a banded giant lit from the upper left, its ring passing behind it
above and in front of it below, the ring's shadow on the globe and the globe's on the ring; three small
moons, each its own colour; a survey's marks in thin lines. A sparkle is added by hand at the end.

Mosfet's way: hard-edged spheres, each in three flat steps with a shaded seam where the light turns,
and line art in box-drawing glyphs over the picture.
"""

import math

import scenes
from canvas import BLACK, BLUE, BROWN, CYAN, DGREY, GREY, LBLUE, LCYAN, LRED, MAGENTA, RED, WHITE, YELLOW, Canvas
from piecekit import EOF, RESET_HOME, with_touches
from raster import Raster, mix

LIGHT = (-0.78, -0.2, 0.6)
PX, PY_, PR = 290.0, 226.0, 136.0                 # the giant, in units
TILT = math.radians(-14)
RING = (268.0, 66.0)                              # the ring's half-axes, in units
# The giant's bands from its north pole down: (lower edge in -1..1, (light, flesh, dark) steps).
BANDS = [(-0.62, (BROWN, RED, MAGENTA)), (-0.34, (YELLOW, BROWN, RED)), (-0.12, (BROWN, RED, MAGENTA)),
         (0.3, (YELLOW, BROWN, RED)), (0.46, (LRED, RED, MAGENTA)), (9.0, (BROWN, RED, MAGENTA))]
MOONS = [(586, 64, 34, (WHITE, GREY, DGREY)), (596, 300, 26, (LCYAN, CYAN, BLUE)), (506, 418, 18, (LRED, RED, MAGENTA))]


def lit(x, y, cx, cy, r):
    """The light on a sphere at (x, y), 0..1, or None off it."""
    dx, dy = (x - cx) / r, (y - cy) / r
    d2 = dx * dx + dy * dy
    if d2 > 1:
        return None
    lx, ly, lz = LIGHT
    return max(0.0, dx * lx + dy * ly + math.sqrt(1 - d2) * lz)


def steps(s, colours, seam=0.045, night=0.1):
    """Three flat steps of a sphere's colours by its light s, a shaded seam at each turn, and black
    where no light reaches."""
    light, mid, dark = colours
    for edge, above, below in ((0.62, light, mid), (0.28, mid, dark)):
        if abs(s - edge) < seam:
            return mix(above, below)
        if s > edge:
            return above
    return dark if s > night else BLACK


def ring_d(x, y):
    """Where a point lies across the ring's plane: its distance out in ring radii, and whether it is on
    the near (lower) half."""
    dx, dy = x - PX, y - PY_
    u = dx * math.cos(TILT) + dy * math.sin(TILT)
    v = -dx * math.sin(TILT) + dy * math.cos(TILT)
    return math.hypot(u / RING[0], v / RING[1]), v > 0


def ring(front):
    def f(x, y):
        d, near = ring_d(x, y)
        if near != front or not 0.64 <= d <= 1.0 or 0.8 <= d <= 0.84:
            return None
        # the part behind the globe on its dark side lies in the globe's shadow
        if not front and lit(x, y, PX, PY_, PR) is None and x > PX and math.hypot(x - PX, y - PY_) < PR * 1.25:
            return DGREY
        return WHITE if d > 0.84 else GREY
    return f


def giant(x, y):
    s = lit(x, y, PX, PY_, PR)
    if s is None:
        return None
    lat = (y - PY_) / PR + 0.18 * (x - PX) / PR
    colours = next(c for edge, c in BANDS if lat < edge)
    # the ring's shadow, a dark line across the globe just below the ring's near edge
    d, near = ring_d(x, y - 12)
    if near and 0.93 <= d <= 1.06:
        return BLACK if s < 0.28 else colours[2]
    return steps(s, colours)


def build():
    cv = Canvas(80, 25)
    r = Raster(25)
    r.paint(ring(False), 0, 0, 640, 480)
    r.paint(giant, PX - PR, PY_ - PR, PX + PR, PY_ + PR)
    r.paint(ring(True), 0, 0, 640, 480)
    for mx, my, mr, colours in MOONS:
        seam = 0.045 if mr > 24 else 0.0           # a small moon has no room for a seam
        r.paint(lambda x, y, mx=mx, my=my, mr=mr, c=colours, sm=seam: (
            lambda s: None if s is None else steps(s, c, sm, 0.0))(lit(x, y, mx, my, mr)),
            mx - mr, my - mr, mx + mr, my + mr)
    r.to_canvas(cv, shade_bias=6.0)
    scenes.stars(cv, 1313, 90, 0, 0, 79, 23, glyphs=[(0xFA, DGREY), (0xFA, GREY), (0xF9, GREY), (0xFA, WHITE),
                                                     (0xFA, LCYAN)])
    survey(cv)
    scenes.signature(cv, 73, 24, "mosfet", GREY, WHITE)
    cv.put(79, 24, 0x20, GREY, BLACK)
    return sparkle(cv)


def survey(cv):
    """The survey's marks: corner brackets framing the giant, and each moon tied to its name by a thin
    line, all in box-drawing glyphs."""
    for x, y, ch in ((2, 1, 0xDA), (57, 1, 0xBF), (2, 23, 0xC0), (57, 23, 0xD9)):
        cv.put(x, y, ch, DGREY, BLACK)
        dx = 1 if ch in (0xDA, 0xC0) else -1
        cv.put(x + dx, y, 0xC4, DGREY, BLACK)
        cv.put(x, y + (1 if ch in (0xDA, 0xBF) else -1), 0xB3, DGREY, BLACK)
    cv.text(5, 23, "VI", CYAN, BLACK)
    cv.put(4, 23, 0xB4, DGREY, BLACK)
    cv.put(7, 23, 0xC3, DGREY, BLACK)
    for (mx, my, mr, _), name in zip(MOONS, ("a", "b", "c")):
        col, row = int((mx - mr) / 8) - 1, int(my / 19.2)
        cv.text(col - 6, row, "VI" + name, LBLUE, BLACK)
        cv.put(col - 3, row, 0xC3, DGREY, BLACK)
        for x in range(col - 2, col + 1):
            cv.put(x, row, 0xC4, DGREY, BLACK)


def sparkle(cv):
    """A four-pointed sparkle near the top, put on by hand after the picture: across, then up and down
    by cursor moves, the cursor saved and restored around it."""
    sx, sy = 12, 4
    points = {(sx - 1, sy): 0xC4, (sx, sy): 0xC5, (sx + 1, sy): 0xC4, (sx, sy - 1): 0xB3, (sx, sy + 1): 0xB3}
    base, final = cv.copy(), cv.copy()
    for (x, y), ch in points.items():
        base.put(x, y, 0x20, GREY, BLACK)
        final.put(x, y, ch, WHITE if ch == 0xC5 else LBLUE, BLACK)
    final.put(0, 24, 0x1A, GREY, BLACK)      # the end-of-file byte lands at the start of the last row
    base.put(0, 24, 0x20, GREY, BLACK)

    def touch(w):
        w.save()
        w.goto(sx - 1, sy)
        w.cells(final, sx - 1, sy, 3)
        w.back()
        w.back()
        w.up()
        w.glyph(final.get(sx, sy - 1))
        w.goto(sx, sy + 1)
        w.glyph(final.get(sx, sy + 1))
        w.restore()
    return with_touches(final, base, touch, ending=RESET_HOME, tail=EOF)
