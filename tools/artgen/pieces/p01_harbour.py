"""Fishing harbour at sunset: quay houses against the light, a boat at its mooring, the sun on the water."""

import random

import scenes
from canvas import (BLACK, BLUE, BROWN, DARK, DGREY, FULL, GREY, LIGHT, LRED, MAGENTA, MEDIUM, RED,
                    WHITE, YELLOW, Canvas, Pixels, Steps, tone)
from piecekit import simple

SKY = Steps([(0x20, BLACK, BLACK), (LIGHT, BLUE, BLACK), (MEDIUM, BLUE, BLACK), (DARK, BLUE, BLACK),
             (0x20, BLUE, BLUE), (LIGHT, MAGENTA, BLUE), (MEDIUM, MAGENTA, BLUE), (DARK, MAGENTA, BLUE),
             (MEDIUM, RED, MAGENTA), (DARK, RED, MAGENTA), (0x20, RED, RED), (MEDIUM, LRED, RED),
             (DARK, LRED, RED), (MEDIUM, YELLOW, RED)])
SEA = Steps([(MEDIUM, LRED, RED), (0x20, RED, RED), (DARK, RED, MAGENTA), (MEDIUM, RED, MAGENTA),
             (0x20, MAGENTA, MAGENTA), (DARK, MAGENTA, BLUE), (MEDIUM, MAGENTA, BLUE), (0x20, BLUE, BLUE),
             (DARK, BLUE, BLACK), (MEDIUM, BLUE, BLACK), (LIGHT, BLUE, BLACK)])
HORIZON = 30


def house(px, x0, x1, wall_top, roof, wall, base):
    """A gabled house: wall colour below a black roof rising roof pixels to its ridge."""
    px.rect(x0, wall_top, x1, base, wall)
    mid = (x0 + x1) / 2.0
    half = (x1 - x0 + 2) / 2.0
    for x in range(x0 - 1, x1 + 2):
        h = roof * (1 - abs(x + 0.5 - mid - 0.5) / half)
        px.rect(x, wall_top - h, x, wall_top, BLACK)


def build():
    rng = random.Random(101)
    px = Pixels(80, 50)
    px.paint(scenes.rows_tone(SKY, 1), 0, 0, 79, HORIZON - 1)
    px.paint(scenes.rows_tone(SEA, 15), 0, HORIZON, 79, 49)

    # The sun on the horizon, thin clouds drawn across it.
    sx, sy, r = 55.0, HORIZON - 1.0, 10.5

    def sun(x, y):
        if (x + 0.5 - sx) ** 2 + (y + 0.5 - sy) ** 2 > r * r or y >= HORIZON:
            return None
        return YELLOW if y < HORIZON - 3 else LRED
    px.paint(sun, 0, 0, 79, HORIZON - 1)
    for y, x0, x1, c in ((22, 38, 70, RED), (26, 47, 79, RED), (14, 52, 75, MAGENTA), (17, 8, 34, MAGENTA),
                         (11, 18, 44, BLUE)):
        px.rect(x0, y, x1, y, c)
        if y < 20:
            px.rect(x0 + 4, y - 1, x1 - 6, y - 1, c)

    # The sun's road on the water, widening towards the viewer.
    for y in range(HORIZON, 50):
        d = (y - HORIZON) / 19.0
        half = 5 + 7 * d
        for k in range(2):
            n = rng.randint(2, 3 + int(5 * d))
            a = rng.randint(int(sx - half), int(sx + half) - n)
            px.rect(a, y, a + n - 1, y, YELLOW if y < HORIZON + 5 or k == 0 and d < 0.5 else LRED)
    for y in range(HORIZON + 3, 50, 3):
        scenes.dashes(px, rng, y, 0, 34, 1, (3, 6), MAGENTA if y < 40 else BLUE)

    # Houses on the quay, their fronts in the dusk's colours, roofs black.
    px.rect(0, HORIZON - 3, 30, HORIZON + 2, BLACK)
    px.rect(0, HORIZON - 3, 30, HORIZON - 3, DGREY)
    for x0, x1, top, roof, wall in ((0, 5, 17, 5, tone(MEDIUM, MAGENTA, BLACK)),
                                    (8, 14, 20, 4, tone(DARK, BLUE, BLACK)),
                                    (17, 22, 16, 5, tone(MEDIUM, RED, BLACK)),
                                    (25, 29, 22, 3, tone(LIGHT, MAGENTA, BLACK))):
        house(px, x0, x1, top, roof, wall, HORIZON - 4)
    # The mooring posts and a fishing boat, dark against the light.
    for x in (33, 35):
        px.rect(x, HORIZON - 4, x, HORIZON + 2, BLACK)
    px.polygon([(30, 31), (49, 31), (46, 36), (33, 36)], BLACK)
    px.rect(33, 35, 46, 35, RED)
    px.rect(40, 27, 46, 30, BLACK)
    px.rect(37, 13, 37, 30, BLACK)
    px.rect(37, 23, 44, 23, BLACK)
    px.rect(38, 13, 40, 14, RED)
    for y in range(37, 46, 2):
        w = (y - 37) // 2
        px.rect(33 + w + rng.randint(0, 1), y, 46 - w - rng.randint(0, 2), y, BLACK)
    # A jetty from the right, on black posts.
    px.rect(66, HORIZON + 3, 79, HORIZON + 4, BLACK)
    for x in (67, 72, 77):
        px.rect(x, HORIZON + 5, x, HORIZON + 9, BLACK)
        px.rect(x, HORIZON + 11, x, HORIZON + 12, BLACK)
    # Gulls.
    for gx, gy in ((22, 8), (27, 10), (64, 6)):
        for dx, dy in ((-2, -1), (-1, 0), (0, 1), (1, 0), (2, -1)):
            px.set(gx + dx, gy + dy, BLACK)

    cv = Canvas(80, 25)
    px.to_canvas(cv)
    # Lit windows: the lower half of a cell, yellow or brown.
    for x, y, c in ((1, 10, YELLOW), (3, 11, BROWN), (10, 11, YELLOW), (12, 12, YELLOW), (18, 10, BROWN),
                    (20, 9, YELLOW), (20, 11, YELLOW), (27, 12, YELLOW), (42, 14, YELLOW), (44, 14, BROWN)):
        cell = cv.get(x, y)
        cv.put(x, y, 0xDC, c, cell.bg if cell.ch == 0x20 else BLACK)
    scenes.signature(cv, 71, 24, "nightjar", DGREY, GREY)
    cv.put(79, 24, 0x20, GREY, BLACK)
    return simple(cv)
