"""Green dragon breathing fire: a horned head in profile, scales lit by its own flame."""

import math

import scenes
from canvas import BLACK, GREY, LIGHT, LRED, MEDIUM, RED, WHITE, YELLOW, Canvas, Pixels, Steps, ramp
from piecekit import RESET_HOME, simple

SCALES = ramp("black green lgreen", dither=False)
MOON = ramp("black dgrey grey white", dither=False)
BELLY = ramp("black brown yellow", dither=False)
HORN = ramp("black dgrey", dither=True)
GLOW = ramp("black red")

HEAD = [(6, 22), (12, 15), (20, 12), (30, 12), (40, 15), (50, 18), (57, 20), (58, 23), (55, 25), (44, 26),
        (36, 27), (30, 28), (44, 31), (52, 33), (52, 36), (42, 37), (30, 37), (22, 38), (18, 44), (16, 50),
        (0, 50), (0, 30)]


def neck_across(x, y):
    """Where a pixel of the neck lies across it, 0 at its back edge to 1 at its throat; None on the head."""
    front = 22.0 if y < 38 else 22.0 - (y - 38) * 0.55
    if x + 0.5 >= front - (0 if y >= 30 else 0.6 * (30 - y)) or y < 14:
        return None
    back = 12.0 - (y - 15) * 0.8 if y < 30 else -6.0 - (y - 30) * 0.3
    return max(0.0, min(1.0, (x + 0.5 - back) / (front - back)))


def neck_tone(x, y, u):
    """The neck as a lit cylinder: shadowed along its back, lighter towards the flame, a rim of light on
    the throat below the jaw; scale rows as clean, staggered arcs one step darker on the lit side."""
    v = 0.12 + 0.42 * u ** 1.3
    if y >= 38 and u > 0.85:
        v += 0.25
    if u < 0.08:
        v = 0.05                      # the dark line of the back edge
    elif u > 0.3 and (y + 2 * ((x // 4) % 2)) % 4 == 3 and x % 4 != 0:
        v -= 0.13
    return v


def fire(x, y):
    """The flame: a cone from the mouth to the right edge, hot along its axis, ragged at its rim."""
    x0, y0 = 56.0, 29.5
    if x < x0:
        return None
    t = (x - x0) / (79 - x0)
    axis = y0 - 4 * t + 1.5 * math.sin(x / 3.0)
    half = 1.5 + 9 * t ** 0.8 + 1.2 * math.sin(x / 2.0 + y / 3.0)
    d = abs(y + 0.5 - axis) / half
    if d > 1:
        return None
    if d < 0.55:
        return YELLOW
    if d < 0.85:
        return LRED
    return RED


def build():
    px = Pixels(80, 50)
    # The flame's glow on the night, strongest around it.
    px.paint(lambda x, y: (GLOW, 0.7 * max(0.0, 1 - math.hypot((x - 72) / 30.0, (y - 27) / 16.0)) ** 1.5),
             30, 0, 79, 49)
    # A pale moon behind the head.
    scenes.planet(px, 66, 8, 6.5, MOON, light=(-0.5, -0.4, 0.75), ambient=0.3)
    # Spines down the neck, behind the head.
    for i, (x, y) in enumerate(((12, 15), (8, 20), (5, 26), (3, 32))):
        px.polygon([(x, y), (x - 6, y - 2 + i), (x - 1, y + 4)], (SCALES, 0.25))
    # Horns sweeping back, lit along their top.
    for k, (bx, by, tx, ty) in enumerate(((22, 13, 2, 3), (28, 12, 12, 1))):
        for i in range(40):
            t = i / 39.0
            x = bx + (tx - bx) * t
            y = by + (ty - by) * t + 3 * math.sin(math.pi * t)
            w = 3.2 * (1 - t) + 0.6
            px.rect(x - w / 2, y - w / 2, x + w / 2, y + w / 2, (HORN, 0.4 + 0.5 * t))
            px.set(x, y - w / 2, WHITE if t > 0.3 else GREY)
    # The head, lit from the flame in front (the right) and the sky above.
    px.polygon(HEAD, (SCALES, 0.5))

    def scale(x, y):
        p = px.get(x, y)
        if not (isinstance(p, tuple) and p[0] is SCALES) or y > 49:
            return None
        u = neck_across(x, y)
        if u is not None:
            return (SCALES, neck_tone(x, y, u))
        v = 0.3 + 0.5 * (x / 58.0) - 0.25 * ((y - 12) / 38.0)
        # rows of scales: each a little arc darker at its lower edge
        if (y + (x // 3) % 2) % 3 == 0 and (x % 3) != 1:
            v -= 0.18
        return (SCALES, v)
    px.paint(scale, 0, 0, 79, 49)
    # Spines along the back of the neck, drawn over its shadowed edge, lit along their upper side.
    def back(y):
        return 12.0 - (y - 15) * 0.8
    for y in (16, 22, 28):
        tip = (back(y) - 5, y - 2)
        px.polygon([(back(y) + 1, y), tip, (back(y + 4) + 1, y + 4)], (SCALES, 0.3))
        px.line(tip[0], tip[1], back(y) + 1, y, (SCALES, 0.75))
    # Belly plates down the throat, banded light and dark.
    def belly(x, y):
        if y < 37:
            return None
        mid = 24 - (y - 37) * 0.9
        if abs(x + 0.5 - mid) > 4 or not isinstance(px.get(x, y), tuple):
            return None
        return (BELLY, 0.75 if (y // 2) % 2 == 0 else 0.45)
    px.paint(belly, 0, 37, 79, 49)
    # Brow ridge, eye, nostril.
    px.line(24, 15, 36, 16, (SCALES, 0.9))
    px.disc(31, 19.5, 3, YELLOW, ry=2)
    px.rect(31, 18, 31, 21, BLACK)
    px.set(29, 19, WHITE)
    px.set(53, 21, BLACK)
    px.set(54, 21, BLACK)
    # The open mouth: dark inside, teeth along both jaws.
    px.polygon([(30, 28), (55, 25), (58, 27), (52, 33), (44, 31)], RED)
    px.polygon([(32, 28), (52, 26), (50, 31), (44, 30)], BLACK)
    for x in range(36, 55, 3):
        px.set(x, 26 + (x - 36) // 12, WHITE)
        px.set(x, 27 + (x - 36) // 12, WHITE)
    for x in range(40, 52, 3):
        px.set(x, 31 + (x - 40) // 6, WHITE)
    px.paint(fire, 50, 0, 79, 49)
    cv = Canvas(80, 25)
    px.to_canvas(cv)
    # Sparks.
    for x, y in ((62, 5), (70, 8), (75, 4), (66, 20), (73, 21), (58, 22)):
        cv.put(x, y, 0xFA if (x + y) % 2 else 0xF9, YELLOW if x % 3 else LRED, cv.get(x, y).bg)
    scenes.signature(cv, 73, 24, "sable", GREY, WHITE)
    cv.put(79, 24, 0x20, GREY, BLACK)
    return simple(cv, ending=RESET_HOME)
