"""Lighthouse on the cliffs, the tall version kept for a gallery that scrolls: two screens tall, the
beam sweeping the night at the top, surf at the foot."""

import math
import random

import scenes
from canvas import (BLACK, BLUE, BROWN, CYAN, DARK, DGREY, GREY, LCYAN, LIGHT, MEDIUM, WHITE,
                    YELLOW, Canvas, Pixels, Steps, ramp)
from piecekit import simple

ROWS = 50
H = ROWS * 2
BEAM = ramp("black brown yellow")
RED_PAINT = ramp("black red lred")
WHITE_PAINT = ramp("black grey white")
ROCK = ramp("black dgrey", dither=True)
CLIFF = ramp("black brown grey")
SKY = Steps([(0x20, BLACK, BLACK)] * 16 + [(LIGHT, BLUE, BLACK)] * 9 + [(MEDIUM, BLUE, BLACK)] * 9 +
            [(DARK, BLUE, BLACK)] * 8)
SEA = Steps([(MEDIUM, CYAN, BLUE), (LIGHT, CYAN, BLUE), (0x20, BLUE, BLUE), (DARK, BLUE, BLACK),
             (MEDIUM, BLUE, BLACK), (MEDIUM, BLUE, BLACK), (LIGHT, BLUE, BLACK), (LIGHT, BLUE, BLACK)])

CX = 40               # the tower's axis
LAMP_Y = 17           # pixel row of the lamp
TOWER_TOP, TOWER_BASE = 24, 76
SEA_Y = 84


def half_width(y):
    return 4.5 + 3.5 * (y - TOWER_TOP) / float(TOWER_BASE - TOWER_TOP)


def build():
    rng = random.Random(404)
    px = Pixels(80, H)
    px.paint(scenes.rows_tone(SKY, 0), 0, 0, 79, SEA_Y - 1)
    px.paint(scenes.rows_tone(SEA, SEA_Y // 2), 0, SEA_Y, 79, H - 1)

    # The beams: two wedges of light narrowing into the lamp, fading with distance.
    def beam(x, y):
        dx, dy = x + 0.5 - CX, y + 0.5 - LAMP_Y
        dist = math.hypot(dx, dy)
        if dist < 4 or abs(dx) < 3:
            return None
        spread = abs(dy) / abs(dx)
        if dy > 0 and spread > 0.10 or dy < 0 and spread > 0.28:
            return None
        edge = 1 - spread / 0.28
        v = (1 - dist / (56.0 if dx < 0 else 44.0)) * (0.35 + 0.5 * edge)
        return (BEAM, v) if v > 0.08 else None
    px.paint(beam, 0, 0, 79, LAMP_Y + 8)

    # A thin moon to the upper left.
    px.paint(lambda x, y: WHITE if (x - 9) ** 2 + (y - 7) ** 2 <= 16 and (x - 10.6) ** 2 + (y - 6) ** 2 > 12
             else None, 0, 0, 20, 14)

    # Cliffs, lit from the moon on the left, and the rocks at the waterline.
    top = scenes.profile([(0, 80), (10, 76), (22, 74), (30, 72), (50, 72), (60, 75), (70, 80), (79, 83)],
                         80, rough=1.8, seed=9)
    smooth = scenes.profile([(0, 80), (10, 76), (22, 74), (30, 72), (50, 72), (60, 75), (70, 80), (79, 83)], 80)
    scenes.mountain(px, top, SEA_Y + 1, lambda x, y, side: (CLIFF, 0.15 + 0.6 * side - 0.02 * (y - top[x])),
                    lighting=smooth)
    for x0, x1, y0 in ((2, 12, 86), (63, 70, 87), (73, 79, 85)):
        for x in range(x0, x1 + 1):
            h = y0 - 2 * math.sin(math.pi * (x - x0) / (x1 - x0 + 1))
            px.rect(x, h, x, y0 + 1, (ROCK, 0.9 if x < (x0 + x1) / 2 else 0.3))

    # The tower: a cylinder in red and white bands, lit from the left.
    for y in range(TOWER_TOP, TOWER_BASE + 1):
        w = half_width(y)
        band = ((y - TOWER_TOP) // 10) % 2
        paint = RED_PAINT if band == 0 else WHITE_PAINT
        for x in range(int(CX - w), int(CX + w) + 1):
            u = (x + 0.5 - (CX - w)) / (2 * w)
            if not 0 <= u <= 1:
                continue
            nx = 2 * u - 1
            v = 0.15 + 0.85 * max(0.0, math.sqrt(max(0.0, 1 - nx * nx)) * 0.8 - nx * 0.45)
            px.set(x, y, (paint, v))
    # Gallery, lantern and dome.
    px.rect(CX - 7, TOWER_TOP - 2, CX + 7, TOWER_TOP - 1, DGREY)
    px.rect(CX - 4, LAMP_Y - 4, CX + 4, TOWER_TOP - 3, BROWN)     # the lantern's frame, on the dome
    px.rect(CX - 3, LAMP_Y - 3, CX + 3, TOWER_TOP - 4, YELLOW)
    px.rect(CX - 1, LAMP_Y - 2, CX + 1, LAMP_Y + 1, WHITE)
    for x in (CX - 2, CX + 2):
        px.rect(x, LAMP_Y - 3, x, TOWER_TOP - 4, BROWN)
    for y in range(LAMP_Y - 9, LAMP_Y - 4):
        w = 5 * math.sqrt(max(0.0, 1 - ((LAMP_Y - 4 - y) / 5.0) ** 2))
        px.rect(CX - w, y, CX + w, y, (RED_PAINT, 0.85 if y < LAMP_Y - 6 else 0.6))
    px.rect(CX, LAMP_Y - 11, CX, LAMP_Y - 10, DGREY)
    # A door and two windows.
    px.rect(CX - 2, TOWER_BASE - 7, CX + 1, TOWER_BASE, BLACK)
    px.rect(CX - 1, 40, CX, 42, BLACK)
    px.rect(CX - 1, 58, CX, 60, BLACK)
    px.set(CX - 1, 41, BROWN)

    # Surf on the rocks and the waterline.
    for y in range(SEA_Y, H, 2):
        d = (y - SEA_Y) / float(H - SEA_Y)
        scenes.dashes(px, rng, y, 0, 79, 4 - int(3 * d), (3, 8), LCYAN if d < 0.3 else CYAN)
    for x0, x1 in ((0, 16), (58, 79)):
        for x in range(x0, x1):
            if rng.random() < 0.55:
                px.set(x, SEA_Y + rng.randint(0, 2), WHITE if rng.random() < 0.6 else LCYAN)

    cv = Canvas(80, ROWS)
    px.to_canvas(cv)
    # The railing of the gallery, in box lines, in front of the lantern's foot: its posts stand on the
    # gallery's deck below, its rail runs just under the glass, with nothing between them.
    y = TOWER_TOP // 2 - 2
    cv.hline(CX - 7, CX + 7, y, 0xC2, GREY, BLACK)
    cv.put(CX - 7, y, 0xDA, GREY)
    cv.put(CX + 7, y, 0xBF, GREY)
    for x in range(CX - 4, CX + 5):
        cv.put(x, y, 0xC2, GREY, BROWN)      # the lantern's foot shows between the rail's posts
    scenes.stars(cv, 44, 60, 0, 0, 79, 30, avoid=lambda x, y: abs(x - CX) < 9 and y < 14,
                 glyphs=[(0xFA, DGREY), (0xFA, GREY), (0xF9, GREY), (0xFA, WHITE), (0x2A, WHITE)])
    # A thin moon to the upper left.
    scenes.signature(cv, 71, ROWS - 1, "nightjar", GREY, WHITE)
    cv.put(79, ROWS - 1, 0x20, GREY, BLACK)
    return simple(cv)
