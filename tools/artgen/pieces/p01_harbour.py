"""Fishing harbour at sunset: quay houses against the light, a boat at its mooring, the sun on the water.

The sun stands low on the right: the houses' sides and the boat's rims turned to it glow, their fronts lie
in blue shadow. The water mirrors the sky, the sun, the houses and the boat in rippled rows.
"""

import math

import scenes
from canvas import (BLACK, BLUE, BROWN, DARK, DGREY, GREY, LIGHT, LRED, MAGENTA, MEDIUM, RED, YELLOW,
                    Canvas, Pixels, Steps, ramp)
from piecekit import simple

SKY = Steps([(0x20, BLACK, BLACK), (LIGHT, BLUE, BLACK), (MEDIUM, BLUE, BLACK), (DARK, BLUE, BLACK),
             (0x20, BLUE, BLUE), (LIGHT, MAGENTA, BLUE), (MEDIUM, MAGENTA, BLUE), (DARK, MAGENTA, BLUE),
             (MEDIUM, RED, MAGENTA), (DARK, RED, MAGENTA), (0x20, RED, RED), (MEDIUM, LRED, RED),
             (DARK, LRED, RED), (MEDIUM, YELLOW, RED)])
SEA = Steps([(MEDIUM, LRED, RED), (0x20, RED, RED), (DARK, RED, MAGENTA), (MEDIUM, RED, MAGENTA),
             (0x20, MAGENTA, MAGENTA), (DARK, MAGENTA, BLUE), (MEDIUM, MAGENTA, BLUE), (0x20, BLUE, BLUE),
             (DARK, BLUE, BLACK), (MEDIUM, BLUE, BLACK), (LIGHT, BLUE, BLACK)])
HORIZON = 30

SHADOW = {BLUE: ramp("black blue", dither=False), MAGENTA: ramp("black magenta", dither=False),
          RED: ramp("black red", dither=False)}
SUNLIT = ramp("red lred", dither=False)
HULL = ramp("black blue", dither=False)

# What a colour becomes in the water: one step darker, the sun keeping its light.
WATER = {YELLOW: BROWN, LRED: RED, RED: MAGENTA, MAGENTA: BLUE, BLUE: BLUE, BROWN: RED, DGREY: BLACK,
         GREY: BLUE, BLACK: BLACK}


def ripple(y, axis):
    """Sideways shift of a reflected row: none at the waterline, growing towards the viewer."""
    d = (y - axis) / 19.0
    return int(round((0.5 + 1.5 * d) * math.sin(y * 1.1)))


def mirrored(p, d):
    if p is None:
        return None
    if isinstance(p, int):
        return WATER[p]
    rmp, v = p
    if rmp is SUNLIT:
        return (SHADOW[RED], 0.3)
    return (rmp, v * 0.35)


def mirror(dst, src, axis, y1=49, x0=0, x1=79, fade=19):
    """Reflects src's pixels above axis (all but the sky) into dst's rows axis..y1, one step darker,
    rippled, broken by streaks of open water, and gone fade rows below the axis."""
    for y in range(axis, y1 + 1):
        s = 2 * axis - y - 1
        if s < 0:
            continue
        d = (y - axis) / 19.0
        shift = ripple(y, axis)
        for x in range(x0, x1 + 1):
            p = src.get(min(79, max(0, x + shift)), s)
            if p is None or (isinstance(p, tuple) and p[0] is SKY) or y - axis > fade:
                continue
            if (y - axis) % 3 == 2 and y - axis > 2:
                continue          # a streak of open water between the mirrored rows
            p = mirrored(p, d)
            dst.set(x, y, p)


def layer_over(dst, src):
    for y in range(src.height):
        for x in range(src.width):
            if src.px[y][x] is not None:
                dst.px[y][x] = src.px[y][x]


def house(px, x0, x1, top, roof, side, front):
    """A gabled house seen from the front left: a shadowed gable end, a sunlit side wall to its right,
    the roof's right slope running back over the side wall; all outlined in black."""
    base = HORIZON - 4
    mid = (x0 + x1) / 2.0
    half = (x1 - x0 + 1) / 2.0
    apex = top - roof
    shade = SHADOW[front]
    # outline first: the whole silhouette one pixel larger, in black
    for x in range(x0 - 1, x1 + side + 2):
        if x <= x1 + 1:
            h = roof * (1 - abs(x + 0.5 - mid - 0.5) / (half + 1))
            t = top - h - 1 if x <= mid + 0.5 else apex - 1
        else:
            t = apex - 1 + (x - x1 - 1) * 0.0
        px.rect(x, t, x, base, BLACK)
    # the gable end, a ramp lighter towards the corner that meets the light
    for y in range(int(apex), base + 1):
        for x in range(x0, x1 + 1):
            h = roof * (1 - abs(x + 0.5 - mid - 0.5) / half)
            if y >= top - h:
                v = 0.3 + 0.35 * (x - x0) / max(1, x1 - x0) - 0.2 * (y - apex) / (base - apex)
                px.set(x, y, (shade, v))
    # the side wall, warm in the sun, darker at its foot
    for y in range(top, base + 1):
        for x in range(x1 + 1, x1 + side + 1):
            px.set(x, y, (SUNLIT, 0.55 - 0.5 * (y - top) / (base - top) - 0.15 * (x - x1 - 1)))
    # the roof's sunward slope over the side wall, black eaves under it, a lit ridge
    for y in range(int(apex), top):
        f = (y - apex) / float(top - apex)
        xa = int(round(mid + 0.5 + f * (half - 0.5)))
        for x in range(xa, xa + side + 1):
            px.set(x, y, BROWN if x == xa + 1 else DGREY)
        px.set(xa, y, BLACK)
    px.rect(int(mid + 0.5), apex - 1, int(mid + 0.5) + side, apex - 1, LRED)
    px.rect(x0 - 1, top - 1, x0, top - 1, BLACK)
    # windows: lit on the gable end, a dark one on the sunlit side
    return shade


def build():
    px = Pixels(80, 50)
    px.paint(scenes.rows_tone(SKY, 1), 0, 0, 79, HORIZON - 1)

    # The sun on the horizon.
    sx, sy, r = 55.0, HORIZON - 1.0, 10.5

    def sun(x, y):
        if (x + 0.5 - sx) ** 2 + (y + 0.5 - sy) ** 2 > r * r or y >= HORIZON:
            return None
        return YELLOW if y < HORIZON - 3 else LRED
    px.paint(sun, 0, 0, 79, HORIZON - 1)
    # Long thin clouds, their undersides lit by the sun below them.
    for cx, cy, half, body, lit in ((58, 22, 17, RED, LRED), (66, 26, 14, RED, LRED), (63, 14, 12, MAGENTA, RED),
                                    (30, 9, 9, BLUE, MAGENTA)):
        for x in range(int(cx - half), int(cx + half) + 1):
            t = abs(x + 0.5 - cx) / half
            if t > 1:
                continue
            px.set(x, cy, lit)
            if t < 0.7:
                px.set(x - 2, cy - 1, body)

    # Houses on the quay.
    px.rect(0, HORIZON - 3, 30, HORIZON + 2, BLACK)
    houses = ((0, 5, 18, 5, 2, MAGENTA), (10, 14, 21, 4, 2, BLUE), (19, 24, 17, 5, 2, RED),
              (28, 30, 22, 3, 1, BLUE))
    for x0, x1, top, roof, side, front in houses:
        house(px, x0, x1, top, roof, side, front)
    for x, y in ((1, 20), (4, 20), (1, 23), (11, 23), (13, 23), (20, 19), (23, 19), (20, 22), (29, 24)):
        px.set(x, y, YELLOW)
    for x, y in ((2, 23), (12, 23), (21, 22)):
        px.set(x, y, BROWN)
    for x, y in ((7, 21), (16, 23), (26, 20)):
        px.set(x, y, RED)
    # Chimneys.
    px.rect(2, 11, 2, 13, BLACK)
    px.rect(21, 10, 21, 12, BLACK)
    # The quay's edge: a lit coping line and dark stone below.
    px.rect(0, HORIZON - 3, 30, HORIZON - 3, RED)
    px.rect(29, HORIZON - 5, 29, HORIZON - 4, DGREY)      # bollard

    # The water: bands of the sky's colours, the sun and the quay mirrored in rippled rows.
    px.paint(scenes.rows_tone(SEA, 15), 0, HORIZON, 79, 49)
    for y in range(HORIZON, HORIZON + 11):
        s = 2 * HORIZON - y - 1
        shift = ripple(y, HORIZON)
        for x in range(40, 72):
            p = px.get(x + shift, s)
            if p in (YELLOW, LRED) and (y - HORIZON) % 3 != 2:
                px.set(x, y, YELLOW if p == YELLOW and y < HORIZON + 6 else LRED)
    # The sun's road below the mirrored disc: glints in widening streaks, every other row.
    for y in range(HORIZON + 8, 50, 2):
        d = (y - HORIZON) / 19.0
        half = (4 + 6 * d) * (0.6 + 0.4 * abs(math.cos(y * 1.7)))
        c = sx + 2.0 * math.sin(y * 0.7)
        for x in range(int(c - half), int(c + half) + 1):
            px.set(x, y, LRED if abs(x + 0.5 - c) < half * 0.6 else RED)
    for y in range(HORIZON + 3, 50, 4):
        for k in range(3):
            a = 4 + ((y * 7 + k * 11) % 30)
            px.rect(a, y, a + 2 + (y + k) % 3, y, MAGENTA if y < 40 else BLUE)
    mirror(px, px, HORIZON, x0=0, x1=31, fade=12)
    px.rect(0, HORIZON - 3, 30, HORIZON + 2, BLACK)
    px.rect(0, HORIZON - 3, 30, HORIZON - 3, RED)

    # The fishing boat, on its own layer so that it mirrors about its own waterline.
    boat = Pixels(80, 50)
    water_line = 35
    boat.polygon([(31, 30), (47, 30), (51, 27.5), (50, 30), (46, 36), (34, 36)], (HULL, 0.25))
    for x in range(31, 52):
        for y in range(27, 36):
            p = boat.get(x, y)
            if isinstance(p, tuple):
                boat.set(x, y, (HULL, 0.35 + 0.55 * (x - 31) / 20.0 - 0.05 * (y - 30)))
    boat.rect(33, 34, 46, 34, RED)                              # boot top
    boat.rect(31, 30, 47, 30, LRED)                             # sunlit gunwale
    boat.line(47, 30, 50, 28, LRED)
    boat.rect(31, 31, 47, 31, BLACK)
    # wheelhouse: shadowed front, lit side, black roof
    boat.rect(40, 25, 45, 29, (HULL, 0.3))
    boat.rect(45, 25, 46, 29, (SUNLIT, 0.6))
    boat.rect(39, 24, 47, 24, BLACK)
    boat.rect(41, 26, 41, 27, YELLOW)
    boat.rect(43, 26, 43, 27, YELLOW)
    # mast with a rim light, boom, stays and a pennant
    boat.rect(37, 12, 37, 30, BLACK)
    boat.rect(38, 14, 38, 21, RED)
    boat.rect(37, 22, 44, 22, BLACK)
    boat.line(37, 12, 50, 28, BLACK)
    boat.rect(38, 12, 40, 13, LRED)
    boat.rect(41, 13, 41, 13, RED)
    # mooring line to the bollard
    boat.line(29, 25, 32, 30, BLACK)
    mirror(px, boat, water_line + 1, x0=30, x1=52, fade=10)
    layer_over(px, boat)

    # A jetty from the right on posts, its reflection broken by the ripples.
    jetty = Pixels(80, 50)
    jetty.rect(66, HORIZON + 3, 79, HORIZON + 4, BLACK)
    jetty.rect(66, HORIZON + 3, 79, HORIZON + 3, RED)
    for x in (67, 72, 77):
        jetty.rect(x, HORIZON + 5, x, HORIZON + 9, BLACK)
    mirror(px, jetty, HORIZON + 10, x0=62, x1=79)
    layer_over(px, jetty)

    # Gulls.
    for gx, gy in ((22, 7), (27, 9), (64, 5)):
        for dx, dy in ((-2, -1), (-1, 0), (0, 1), (1, 0), (2, -1)):
            px.set(gx + dx, gy + dy, BLACK)

    cv = Canvas(80, 25)
    px.to_canvas(cv)
    scenes.signature(cv, 71, 24, "nightjar", DGREY, GREY)
    cv.put(79, 24, 0x20, GREY, BLACK)
    return simple(cv)
