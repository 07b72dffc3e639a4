"""Skull and a candle in the dark: bone lit warm from the right, the flame flickering (blinking)."""

import math

import scenes
from canvas import (BLACK, BROWN, DARK, DGREY, GREY, LIGHT, LRED, MEDIUM, RED, WHITE, YELLOW, Canvas, Pixels,
                    Steps, ramp)
from piecekit import RESET_HOME, simple

BONE = ramp("black brown grey white")
WAX = ramp("black grey white")
GLOW = ramp("black red brown")
WOOD = Steps([(LIGHT, BROWN, BLACK), (MEDIUM, BROWN, BLACK), (DARK, BROWN, BLACK), (MEDIUM, RED, BROWN)])
LIGHT_DIR = (0.75, -0.35, 0.6)
CANDLE_X = 66


def inside_skull(x, y):
    """The skull's outline: a cranium, cheekbones narrowing to the upper jaw, the lower jaw and chin."""
    fx, fy = x + 0.5, y + 0.5
    if ((fx - 38) / 16.5) ** 2 + ((fy - 19) / 15.0) ** 2 <= 1:
        return True
    if 24 <= fy <= 37:
        t = (fy - 24) / 13.0
        half = 15.5 - 5.5 * t ** 1.4
        return abs(fx - 38) <= half
    if 37 < fy <= 44:
        t = (fy - 37) / 7.0
        half = 10 - 3.5 * t ** 2
        return abs(fx - 38) <= half
    return False


def bone(x, y):
    if not inside_skull(x, y):
        return None
    # An ellipsoid normal for the whole head, flattened at the face.
    dx = (x + 0.5 - 38) / 17.0
    dy = (y + 0.5 - 24) / 24.0
    d2 = min(0.97, dx * dx + dy * dy)
    nz = math.sqrt(1 - d2)
    lx, ly, lz = LIGHT_DIR
    v = max(0.0, dx * lx + dy * ly + nz * lz) / math.sqrt(lx * lx + ly * ly + lz * lz)
    v = 0.16 + 0.8 * v
    # Temples and the hollows under the cheekbones are in shade.
    for cx, cy in ((23.5, 25), (52.5, 25)):
        if ((x - cx) / 3.0) ** 2 + ((y - cy) / 6.0) ** 2 < 1:
            v *= 0.55
    if 33 <= y <= 36 and abs(x - 38) > 8:
        v *= 0.6
    return (BONE, v)


def build():
    px = Pixels(80, 50)
    # The candle's glow on the dark.
    fx, fy = CANDLE_X + 1.0, 17.0
    px.paint(lambda x, y: (GLOW, 0.42 * (1 - math.hypot(x - fx, (y - fy) * 1.3) / 20.0) ** 2)
             if math.hypot(x - fx, (y - fy) * 1.3) < 20 else None, 40, 0, 79, 40)
    # The table.
    px.paint(scenes.rows_tone(WOOD, 22), 0, 44, 79, 49)
    px.rect(0, 44, 79, 44, BROWN)
    # The skull's shadow on the table, away from the candle.
    px.paint(lambda x, y: BLACK if ((x - 26) / 18.0) ** 2 + ((y - 46) / 2.5) ** 2 < 1 else None, 0, 44, 79, 49)
    px.paint(bone, 0, 0, 79, 49)
    # Eye sockets, deep, their rims catching the light on the far side.
    for cx in (31.0, 45.5):
        px.paint(lambda x, y, cx=cx: (BONE, 0.05) if ((x + 0.5 - cx) / 5.5) ** 2 + ((y + 0.5 - 26) / 4.5) ** 2 < 1
                 else None, 0, 0, 79, 49)
        px.paint(lambda x, y, cx=cx: BLACK if ((x + 0.5 - cx) / 4.5) ** 2 + ((y + 0.5 - 26.5) / 3.6) ** 2 < 1
                 else None, 0, 0, 79, 49)
    # The nose: an upturned heart.
    px.polygon([(38, 29), (41, 34), (38.5, 35), (38, 34), (37.5, 35), (35, 34)], BLACK)
    # Teeth: the gap between the jaws and the lines between teeth.
    px.rect(30, 38, 46, 38, BLACK)
    for x in range(31, 46, 2):
        px.set(x, 36, (BONE, 0.15))
        px.set(x, 37, (BONE, 0.15))
        px.set(x, 39, (BONE, 0.15))
    # A crack across the crown.
    for x, y in ((44, 6), (45, 7), (45, 8), (46, 9), (47, 10), (47, 11), (48, 12)):
        px.set(x, y, (BONE, 0.1))
    # The candle: a wax stick lit from its own flame above, a drip, the wick and the flame.
    for y in range(24, 45):
        for x in range(CANDLE_X - 3, CANDLE_X + 5):
            u = (x - (CANDLE_X - 3)) / 7.0
            px.set(x, y, (WAX, 0.25 + 0.7 * math.sin(math.pi * u) * (1 - (y - 24) / 40.0)))
    px.rect(CANDLE_X - 3, 24, CANDLE_X + 4, 24, WHITE)
    px.rect(CANDLE_X - 3, 25, CANDLE_X - 3, 29, GREY)
    px.rect(CANDLE_X, 21, CANDLE_X, 23, DGREY)
    px.disc(CANDLE_X + 0.5, 17.5, 2.2, YELLOW, ry=4)
    px.disc(CANDLE_X + 0.5, 19.0, 1.2, WHITE, ry=2)
    px.set(CANDLE_X, 13, LRED)
    cv = Canvas(80, 25)
    px.to_canvas(cv)
    # The flame's tip flickers.
    for y in (6, 7):
        c = cv.get(CANDLE_X, y)
        c.blink = c.ch not in (0x20,)
    scenes.signature(cv, 73, 24, "sable", GREY, WHITE)
    cv.put(79, 24, 0x20, GREY, BLACK)
    return simple(cv, ending=RESET_HOME, use39=True)
