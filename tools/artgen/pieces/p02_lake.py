"""Mountain lake under a cold dawn: snowy peaks lit from the left, their mirror image in still water."""

import math
import random

import scenes
from canvas import (BLACK, BLUE, CYAN, DARK, DGREY, GREY, LCYAN, LIGHT, MAGENTA, MEDIUM, WHITE,
                    FULL, Canvas, Pixels, Steps)
from piecekit import CRLF, RESET_HOME, simple

SKY = Steps([(0x20, BLACK, BLACK), (LIGHT, BLUE, BLACK), (MEDIUM, BLUE, BLACK), (DARK, BLUE, BLACK),
             (0x20, BLUE, BLUE), (LIGHT, CYAN, BLUE), (LIGHT, MAGENTA, BLUE), (MEDIUM, CYAN, BLUE),
             (DARK, CYAN, BLUE), (MEDIUM, LCYAN, CYAN), (DARK, LCYAN, CYAN)])
# Dark to light: shadowed rock, lit rock, shadowed snow, lit snow.
ROCK = Steps([(0x20, BLACK, BLACK), (LIGHT, BLUE, BLACK), (MEDIUM, BLUE, BLACK), (DARK, BLUE, BLACK),
              (0x20, BLUE, BLUE), (LIGHT, CYAN, BLUE), (MEDIUM, CYAN, BLUE), (DARK, CYAN, BLUE),
              (0x20, CYAN, CYAN), (MEDIUM, GREY, CYAN), (0x20, GREY, GREY), (MEDIUM, WHITE, GREY),
              (FULL, WHITE, GREY)])
SHORE = 29            # pixel row of the water line
ROWS = 24             # one row short of the screen: the ending's CR LF must not scroll


def step(i):
    return (ROCK, i / 12.0)


def build():
    px = Pixels(80, ROWS * 2)
    px.paint(scenes.rows_tone(SKY, 0), 0, 0, 79, SHORE - 1)

    # Far range: hazy blue faces.
    far_pts = [(0, 17), (12, 12), (22, 16), (34, 10), (46, 16), (58, 12), (68, 9), (79, 15)]
    far = scenes.profile(far_pts, 80, rough=1.2, seed=7)
    scenes.mountain(px, far, SHORE - 1, lambda x, y, side: step(6 if side > 0.5 else 4),
                    lighting=scenes.profile(far_pts, 80))

    # Near range: snow in tongues below the ridge, lit faces to the left of each peak.
    near_pts = [(0, 22), (9, 14), (16, 7), (25, 15), (31, 20), (42, 22), (52, 14), (60, 5), (67, 12),
                (73, 17), (79, 15)]
    near = scenes.profile(near_pts, 80, rough=1.6, seed=3)

    def rock(x, y, side):
        depth = y - near[x]
        snow = depth < 2.5 + 2.5 * math.sin(x * 1.7) ** 2 + (3 if near[x] < 12 else 0)
        lit = side > 0.5
        if snow:
            return step(12 if lit and depth < 3 else 11 if lit else 9 if depth < 2 else 8)
        return step((6 if depth < 5 else 5 if depth < 9 else 4) if lit else (3 if depth < 6 else 4 if depth > 11 else 2))
    scenes.mountain(px, near, SHORE - 1, rock, lighting=scenes.profile(near_pts, 80))

    # Pines along the shore.
    rng = random.Random(22)
    x = 0
    while x < 80:
        h = rng.randint(1, 3)
        for dy in range(h):
            w = dy // 2
            px.rect(x - w, SHORE - 1 - h + dy, x + w, SHORE - 1 - h + dy, BLACK)
        x += rng.randint(2, 5) if (x < 30 or x > 58) else rng.randint(6, 12)
    px.rect(0, SHORE - 1, 79, SHORE - 1, BLACK)

    # The water: the scene mirrored, a shade darker, with a few still ripples.
    def recolour(c, x, y):
        if isinstance(c, tuple):
            rmp, v = c
            if rmp is SKY:
                return (SKY, v - 0.1)
            return (rmp, max(1 / 12.0, v - 2 / 12.0))
        return c
    scenes.reflect(px, SHORE, SHORE, ROWS * 2 - 1, recolour)
    for y in range(SHORE + 2, ROWS * 2, 5):
        scenes.dashes(px, rng, y, 0, 79, 1, (8, 16), CYAN)

    cv = Canvas(80, ROWS)
    px.to_canvas(cv)
    cv.put(63, 1, 0x2A, WHITE)        # the morning star
    scenes.signature(cv, 1, ROWS - 1, "nightjar", GREY, WHITE)
    cv.put(79, ROWS - 1, 0x20, GREY, BLACK)    # no wrap on the last row: the ending's CR LF must not scroll
    return simple(cv, ending=RESET_HOME, tail=CRLF)
