"""Tin robot with a blinking antenna: a box head with lamp eyes, a chest of dials, accordion arms and
claws, standing on a tiled floor. Drawn without a clear, from the top-left corner."""

import math

import scenes
from canvas import (BLACK, BLUE, BROWN, DARK, DGREY, GREY, LGREEN, LIGHT, LRED, MAGENTA, MEDIUM, RED, WHITE,
                    YELLOW, Canvas, Pixels, Steps, ramp)
from piecekit import RESET_HOME, simple

TIN = ramp("black dgrey grey white", dither=False)
WALL = Steps([(LIGHT, BLUE, BLACK), (MEDIUM, BLUE, BLACK), (LIGHT, BLUE, BLACK), (LIGHT, BLUE, BLACK)])
FLOOR_Y = 42


def tin_box(px, x0, y0, x1, y1, round_=1.5):
    """A box of tin lit from the upper left: bright on its left face and top, dark to the right."""
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            cx = min(x - x0, x1 - x)
            cy = min(y - y0, y1 - y)
            if cx + cy < round_:
                continue
            u = (x - x0) / float(x1 - x0)
            t = (y - y0) / float(y1 - y0)
            v = 0.85 - 0.6 * u - 0.2 * t
            if y - y0 < 1:
                v += 0.2
            px.set(x, y, (TIN, v))


def build():
    px = Pixels(80, 50)
    # Wall and a tiled floor running away from us.
    for y in range(0, FLOOR_Y):
        px.rect(0, y, 79, y, (WALL, abs(y - 20) / 22.0))
    for y in range(FLOOR_Y, 50):
        depth = (y - FLOOR_Y + 1) / 8.0
        for x in range(80):
            u = (x - 40) / depth / 12.0
            tile = (int(math.floor(u)) + (y - FLOOR_Y) // 3) % 2
            px.set(x, y, DGREY if tile else BLACK)
    # The robot's shadow on the floor.
    px.paint(lambda x, y: BLACK if ((x - 46) / 16.0) ** 2 + ((y - 46.5) / 2.0) ** 2 < 1 else None, 0, 40, 79, 49)
    # Legs and feet.
    tin_box(px, 32, 38, 37, 45)
    tin_box(px, 43, 38, 48, 45)
    tin_box(px, 30, 45, 38, 47, 1)
    tin_box(px, 42, 45, 50, 47, 1)
    # Arms: accordion tubes, claws at their ends.
    for side, (xa, xb) in ((-1, (21, 25)), (1, (55, 59))):
        for y in range(22, 36):
            for x in range(xa, xb + 1):
                u = (x - xa) / 4.0
                ring = 0.2 if y % 2 else 0.0
                px.set(x, y, (TIN, 0.75 - 0.55 * u - ring))
        cx = (xa + xb) / 2.0
        px.rect(cx - 2.5, 36, cx + 2.5, 37, (TIN, 0.4))
        px.rect(cx - 3, 38, cx - 2, 41, (TIN, 0.7))
        px.rect(cx + 2, 38, cx + 3, 41, (TIN, 0.3))
    # Body, neck and head.
    tin_box(px, 26, 21, 54, 38)
    px.rect(37, 19, 43, 20, (TIN, 0.3))
    tin_box(px, 29, 6, 51, 18, 2)
    # Ears with bolts.
    for x0 in (27, 52):
        px.rect(x0, 10, x0 + 1, 14, (TIN, 0.55 if x0 < 40 else 0.25))
    # Eyes: lamps in dark sockets, and a grille for a mouth.
    for cx in (35.0, 45.0):
        px.disc(cx, 11.5, 3.2, BLACK)
        px.disc(cx, 11.5, 2.3, YELLOW)
        px.set(cx - 1, 10, WHITE)
        px.set(cx, 12, BROWN)
    for x in range(33, 48):
        px.rect(x, 15, x, 16, BLACK if x % 2 else (TIN, 0.3))
    # The antenna, its ball blinks.
    px.rect(40, 2, 40, 5, GREY)
    px.rect(39, 5, 41, 5, DGREY)
    cv = Canvas(80, 25)
    px.to_canvas(cv)
    cv.put(40, 0, 0xFE, LRED, BLACK, True)
    cv.put(39, 0, 0xC4, DGREY, BLACK)
    cv.put(41, 0, 0xC4, DGREY, BLACK)
    # The chest panel: lights, a meter and a name plate.
    cv.box(31, 12, 49, 17, "single", BLACK, GREY)
    cv.fill(32, 13, 48, 16, 0x20, BLACK, BLACK)
    for i, fg in enumerate((LRED, YELLOW, LGREEN, LGREEN, YELLOW)):
        cv.put(34 + 3 * i, 13, 0xFE, fg, BLACK)
    meter = [(0xDB, LGREEN), (0xDB, LGREEN), (0xDB, LGREEN), (0xDB, YELLOW), (0xB2, YELLOW), (0xB1, RED),
             (0xB0, RED), (0xB0, RED), (0xFA, DGREY), (0xFA, DGREY), (0xFA, DGREY), (0xFA, DGREY), (0xFA, DGREY)]
    for i, (ch, fg) in enumerate(meter):
        cv.put(34 + i, 14, ch, fg, BLACK)
    cv.text(34, 15, "UNIT  \xb7 19", GREY, BLACK)
    cv.text(34, 16, b"\xdb\xdb\xdb", BLUE, BLACK)
    cv.text(38, 16, "tin-works", DGREY, BLACK)
    scenes.signature(cv, 73, 24, "mosfet", GREY, WHITE)
    cv.put(79, 24, 0x20, GREY, BLACK)
    return simple(cv, clear=False, ending=RESET_HOME)
