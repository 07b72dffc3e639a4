"""Still life: a blue glazed teapot, a steaming cup on its saucer and a lemon, on a wooden table in
light from a window on the left."""

import math

import scenes
from canvas import (BLACK, BROWN, CYAN, GREEN, GREY, LGREEN, LIGHT, MEDIUM, WHITE, YELLOW, Canvas, Pixels,
                    Steps, ramp)
from piecekit import CRLF, RESET_HOME, simple

ROWS = 24
GLAZE = ramp("black blue lblue")
PORCELAIN = ramp("black dgrey grey white")
LEMON = ramp("black brown yellow")
TABLE = ramp("black brown", dither=True)
WALL = ramp("black green cyan", dither=False)
LIGHT_DIR = (-0.7, -0.45, 0.55)
TABLE_Y = 28


def lit(x, y, cx, cy, rx, ry):
    return scenes.sphere(x, y, cx, cy, rx, LIGHT_DIR, ry)


def build():
    px = Pixels(80, ROWS * 2)
    # The wall, lighter where the window's light falls, and the table top.
    px.paint(lambda x, y: (WALL, 0.34 * (1 - x / 80.0) ** 1.2), 0, 0, 79, TABLE_Y - 1)
    px.paint(lambda x, y: (TABLE, 0.8 - 0.45 * x / 80.0 - 0.3 * (y - TABLE_Y) / 20.0), 0, TABLE_Y, 79, ROWS * 2 - 1)
    px.rect(0, TABLE_Y, 79, TABLE_Y, (TABLE, 0.9))
    # Shadows cast to the right.
    for cx, cy, rx in ((38, 39, 13), (62, 38, 8), (74, 41, 5)):
        px.paint(lambda x, y, cx=cx, cy=cy, rx=rx: (TABLE, 0.1)
                 if ((x - cx) / rx) ** 2 + ((y - cy) / 2.2) ** 2 < 1 else None, 0, TABLE_Y, 79, ROWS * 2 - 1)

    # Teapot: handle, body, spout, lid and knob.
    for t in range(60):
        a = math.pi * (0.35 + 1.3 * t / 59.0)
        x = 17 + 5.5 * math.cos(a)
        y = 27 - 6.5 * math.sin(a) * -1
        px.rect(x - 0.5, y - 0.5, x + 0.5, y + 0.5, (GLAZE, 0.35))
    spout = [(38, 26), (44, 22), (47, 17), (51, 15), (51, 18), (48, 24), (42, 33)]
    px.polygon(spout, (GLAZE, 0.3))
    px.line(43, 23, 48, 17, (GLAZE, 0.55))
    px.paint(lambda x, y: (GLAZE, v) if (v := lit(x, y, 29, 29, 12.5, 9.5)) is not None else None,
             0, 0, 79, ROWS * 2 - 1)
    px.paint(lambda x, y: (GLAZE, 0.3 + 0.6 * v) if (v := lit(x, y, 29, 20.5, 8, 2.2)) is not None else None,
             0, 0, 79, 30)
    px.disc(29, 17.5, 1.8, (GLAZE, 0.7), ry=1.5)
    px.rect(22, 22, 36, 22, (GLAZE, 0.2))
    # The glaze's shine, from the window.
    px.rect(22, 24, 24, 24, WHITE)
    px.rect(21, 25, 22, 26, WHITE)

    # Cup and saucer.
    px.paint(lambda x, y: (PORCELAIN, 0.35 + 0.5 * v) if (v := lit(x, y, 58, 37, 9, 2.2)) is not None else None,
             0, 0, 79, ROWS * 2 - 1)
    for y in range(28, 37):
        for x in range(52, 64):
            u = (x + 0.5 - 52) / 12.0
            w = 1 - ((y - 28) / 9.0) ** 3 * 0.25
            if abs(u - 0.5) <= 0.5 * w:
                px.set(x, y, (PORCELAIN, 0.3 + 0.65 * (1 - u) * math.sin(math.pi * min(1.0, u + 0.2))))
    px.paint(lambda x, y: (PORCELAIN, 0.9) if ((x + 0.5 - 58) / 6) ** 2 + ((y + 0.5 - 28) / 1.2) ** 2 <= 1 else None,
             0, 0, 79, 40)
    px.rect(53, 28, 63, 28, BROWN)
    px.rect(54, 28, 62, 28, (LEMON, 0.2))
    for t in range(40):
        a = math.pi * (-0.5 + t / 39.0)
        px.set(64 + 2.5 * math.cos(a), 32 + 2.5 * math.sin(a), (PORCELAIN, 0.3))
    # Steam.
    for k, x0 in enumerate((56, 60)):
        for y in range(14, 27):
            x = x0 + 1.5 * math.sin(y / 2.0 + k * 2)
            if y % 3 != k:
                px.set(x, y, (PORCELAIN, 0.3))

    # The lemon and its leaf.
    px.paint(lambda x, y: (LEMON, 0.15 + 0.85 * v) if (v := lit(x, y, 71, 38, 6, 3.8)) is not None else None,
             0, 0, 79, ROWS * 2 - 1)
    px.set(77, 38, (LEMON, 0.4))
    px.polygon([(66, 34), (70, 32), (73, 33), (69, 35)], GREEN)
    px.line(67, 34, 72, 33, LGREEN)
    cv = Canvas(80, ROWS)
    px.to_canvas(cv)
    scenes.signature(cv, 70, ROWS - 1, "tidepool", BROWN, YELLOW)
    cv.put(79, ROWS - 1, 0x20, GREY, BLACK)
    return simple(cv, ending=RESET_HOME, tail=CRLF)
