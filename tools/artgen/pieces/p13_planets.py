"""Ringed planet and three moons: a banded giant lit from the upper left, its ring passing behind and in
front of it, three small worlds each with its own colour. A sparkle is added by hand at the end."""

import math

import scenes
from canvas import BLACK, DGREY, GREY, LBLUE, LCYAN, WHITE, YELLOW, Canvas, Pixels, ramp
from piecekit import EOF, RESET_HOME, with_touches

GIANT = ramp("black red brown yellow")
RING = ramp("black dgrey grey white", dither=False)
GREY_MOON = ramp("black dgrey grey white")
ICE_MOON = ramp("black blue lblue lcyan")
RED_MOON = ramp("black red lred")
LIGHT_DIR = (-0.65, -0.5, 0.55)

PX, PY, PR = 31.0, 25.0, 15.5


TILT = 0.18          # the ring's slope, pixels down per pixel right


def ring_pixel(x, y, front):
    """The rings: an ellipse band around the planet with a gap; front selects the near half."""
    dx = (x + 0.5 - PX) / 29.0
    dy = (y + 0.5 - PY - TILT * (x + 0.5 - PX)) / 6.5
    d = math.sqrt(dx * dx + dy * dy)
    if not 0.74 <= d <= 1.0 or 0.86 <= d <= 0.89 or (dy > 0) != front:
        return None
    return (RING, (0.8 if d < 0.86 else 0.55) + (0.1 if dx < -0.3 else -0.15 if dx > 0.3 else 0.0))


def bands(lat):
    return 0.18 * math.sin(lat * 11.0) + 0.1 * math.sin(lat * 23.0 + 1.0)


NEBULA = ramp("black blue magenta")


def nebula(x, y):
    """A faint cloud of gas across the field: a smooth band from sines, no scatter."""
    band = math.sin((x - 1.6 * y) * 0.055 + 0.7) + 0.5 * math.sin(x * 0.13 + y * 0.21) + \
        0.3 * math.sin(x * 0.29 - y * 0.17 + 2.0)
    v = (band - 0.55) * 0.28
    return (NEBULA, v) if v > 0.03 else None


def build():
    px = Pixels(80, 50)
    px.paint(nebula, 0, 0, 79, 49)
    px.paint(lambda x, y: ring_pixel(x, y, False), 0, 0, 79, 49)
    scenes.planet(px, PX, PY, PR, GIANT, light=LIGHT_DIR, ambient=0.05, bands=bands)
    px.paint(lambda x, y: ring_pixel(x, y, True), 0, 0, 79, 49)
    scenes.planet(px, 66, 10, 5.5, GREY_MOON, light=LIGHT_DIR, ambient=0.05)
    scenes.planet(px, 70, 33, 4.5, ICE_MOON, light=LIGHT_DIR, ambient=0.05)
    scenes.planet(px, 56, 42, 3.5, RED_MOON, light=LIGHT_DIR, ambient=0.05)
    # A crater or two on the grey moon.
    px.set(65, 9, (GREY_MOON, 0.35))
    px.set(67, 11, (GREY_MOON, 0.4))
    cv = Canvas(80, 25)
    px.to_canvas(cv)
    scenes.stars(cv, 1313, 70, 0, 0, 79, 23, glyphs=[(0xFA, DGREY), (0xFA, GREY), (0xF9, GREY), (0xFA, WHITE),
                                                     (0x2A, WHITE), (0xFA, LCYAN), (0x2B, YELLOW)])
    scenes.signature(cv, 73, 24, "mosfet", GREY, WHITE)
    cv.put(79, 24, 0x20, GREY, BLACK)

    # A four-pointed sparkle near the top, put on by hand after the picture.
    sx, sy = 12, 4
    sparkle = {(sx - 1, sy): 0xC4, (sx, sy): 0xC5, (sx + 1, sy): 0xC4, (sx, sy - 1): 0xB3, (sx, sy + 1): 0xB3}
    base = cv.copy()
    final = cv.copy()
    for (x, y), ch in sparkle.items():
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
