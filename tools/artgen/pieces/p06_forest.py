"""Pine forest in the morning mist: ranks of pines, each further one paler, a white sun behind the haze."""

import random

import scenes
from canvas import (BLACK, BLUE, CYAN, DARK, GREEN, GREY, LGREEN, LIGHT, MEDIUM, WHITE, Canvas, Pixels,
                    Steps, bayer, tone)
from piecekit import simple

SKY = Steps([(MEDIUM, CYAN, BLUE), (DARK, CYAN, BLUE), (0x20, CYAN, CYAN), (LIGHT, GREY, CYAN),
             (MEDIUM, GREY, CYAN), (DARK, GREY, CYAN), (0x20, GREY, GREY), (LIGHT, WHITE, GREY),
             (MEDIUM, WHITE, GREY)])

# The ranks, far to near: (pixel row of their feet, height range, spacing, body, lit edge, mist).
RANKS = [
    (25, (5, 9), (3, 5), tone(DARK, GREY, CYAN), tone(DARK, GREY, CYAN), tone(MEDIUM, WHITE, GREY)),
    (31, (7, 12), (4, 6), tone(0x20, CYAN, CYAN), tone(0x20, CYAN, CYAN), tone(DARK, GREY, CYAN)),
    (39, (10, 15), (4, 7), tone(DARK, CYAN, GREEN), tone(0x20, CYAN, CYAN), tone(MEDIUM, GREY, CYAN)),
    (45, (9, 14), (5, 8), tone(MEDIUM, GREEN, BLACK), tone(0x20, GREEN, GREEN), None),
]
# The near pines, black against the haze, framing the view: (x, foot, height).
NEAR = [(4, 52, 44), (13, 52, 34), (-2, 52, 30), (68, 52, 46), (77, 52, 38), (60, 52, 24)]


def pine(px, x, base, h, body, lit, bottom):
    """A pine of height h whose foot is at (x, base): tiers of branches widening downwards, the sun's side
    (the right) lit along its edge; below it the rank's mass fills down to bottom."""
    top = base - h
    for y in range(int(top), int(bottom) + 1):
        if y <= base:
            t = (y - top) / float(h)
            tier = ((y - top) % 3) / 2.0
            w = (0.3 + t * h * 0.22) * (0.55 + 0.45 * tier)
        else:
            w = 99
        for xx in range(int(round(x - w)), int(round(x + w)) + 1):
            edge = y <= base and xx >= x + w - 0.8
            px.set(xx, y, lit if edge else body)


def build():
    rng = random.Random(606)
    px = Pixels(80, 50)
    px.paint(scenes.rows_tone(SKY, 0), 0, 0, 79, 49)
    # A pale sun and its halo in the haze.
    px.paint(lambda x, y: tone(LIGHT, WHITE, GREY) if (x - 58) ** 2 + (y - 9) ** 2 <= 42 else None, 40, 0, 79, 20)
    px.paint(lambda x, y: WHITE if (x + 0.5 - 58) ** 2 + (y + 0.5 - 9) ** 2 <= 14 else None, 40, 0, 79, 20)

    for n, (base, hr, sp, body, lit, mist) in enumerate(RANKS):
        x = rng.randint(-2, 2)
        while x < 84:
            h = rng.randint(*hr)
            pine(px, x, base + rng.randint(-1, 1), h, body, lit, base + 2)
            x += rng.randint(*sp)
        px.rect(0, base - 1, 79, 49, body)
        if mist:
            # mist lying at the rank's foot, in two rows of cells
            px.rect(0, base - 3 + (base % 2), 79, base + 2, mist)
    for x, base, h in NEAR:
        pine(px, x, base, h, BLACK, BLACK, 49)
    # Ferns at the front.
    for x in range(0, 80):
        h = (0, 1, 2, 1, 3, 0, 2)[x % 7]
        for y in range(49 - h, 50):
            px.set(x, y, BLACK if (x + y) % 3 else tone(DARK, GREEN, BLACK))
    cv = Canvas(80, 25)
    px.to_canvas(cv)
    for x in range(0, 80, 2):
        c = cv.get(x, 24)
        if x % 6 == 2:
            cv.put(x, 24, 0x2C if x % 4 else 0x27, LGREEN, c.bg)
    scenes.signature(cv, 70, 24, "nightjar", LGREEN, WHITE)
    cv.put(79, 24, 0x20, GREY, BLACK)
    # This one ends on its last glyph: its colours stay in force.
    return simple(cv, ending=b"")
