"""Pine forest in the morning mist: ranks of pines, each further one paler, a white sun behind the haze."""

import random

import scenes
from canvas import (BLACK, BLUE, CYAN, DARK, GREEN, GREY, LGREEN, LIGHT, MEDIUM, WHITE, Canvas, Pixels,
                    Steps, bayer, tone)
from piecekit import simple

SKY = Steps([(MEDIUM, CYAN, BLUE), (DARK, CYAN, BLUE), (0x20, CYAN, CYAN), (LIGHT, GREY, CYAN),
             (MEDIUM, GREY, CYAN), (DARK, GREY, CYAN), (0x20, GREY, GREY), (LIGHT, WHITE, GREY),
             (MEDIUM, WHITE, GREY)])

# The ranks, far to near: (pixel row of their feet, height range, spacing, body, shaded side, mist).
RANKS = [
    (27, (6, 10), (4, 7), tone(DARK, GREY, CYAN), tone(0x20, CYAN, CYAN), tone(MEDIUM, GREY, CYAN)),
    (33, (9, 14), (6, 9), tone(0x20, CYAN, CYAN), tone(DARK, CYAN, GREEN), tone(DARK, GREY, CYAN)),
    (40, (12, 18), (7, 11), tone(DARK, CYAN, GREEN), tone(0x20, GREEN, GREEN), tone(MEDIUM, GREY, CYAN)),
    (50, (26, 36), (12, 17), tone(MEDIUM, GREEN, BLACK), tone(LIGHT, GREEN, BLACK), None),
]


def pine(px, x, base, h, body, shaded, lit=None):
    """A pine of height h standing at (x, base): tiers that widen downwards, the side away from the sun
    (the left) in shade."""
    top = base - h
    for y in range(int(top), int(base) + 1):
        t = (y - top) / float(h)
        tier = ((y - top) % 4) / 3.0
        w = (0.5 + t * h * 0.2) * (0.65 + 0.35 * tier)
        for xx in range(int(round(x - w)), int(round(x + w)) + 1):
            px.set(xx, y, shaded if xx < x - w * 0.2 else (lit if lit and xx > x + w * 0.6 else body))
    px.rect(x, base - 1, x, base + 1, BLACK if body[0].steps[0][2] == BLACK else body)


def build():
    rng = random.Random(606)
    px = Pixels(80, 50)
    px.paint(scenes.rows_tone(SKY, 0), 0, 0, 79, 49)
    # A pale sun and its halo in the haze.
    px.paint(lambda x, y: tone(LIGHT, WHITE, GREY) if (x - 56) ** 2 + (y - 9) ** 2 <= 49 else None, 40, 0, 79, 20)
    px.paint(lambda x, y: WHITE if (x + 0.5 - 56) ** 2 + (y + 0.5 - 9) ** 2 <= 16 else None, 40, 0, 79, 20)

    for n, (base, hr, sp, body, shaded, mist) in enumerate(RANKS):
        x = rng.randint(-2, 3)
        while x < 84:
            h = rng.randint(*hr)
            pine(px, x, base + rng.randint(-1, 1), h, body, shaded,
                 tone(DARK, GREEN, BLACK) if n == 3 else None)
            x += rng.randint(*sp)
        px.rect(0, base, 79, base + 6, body if n < 3 else tone(0x20, BLACK, BLACK))
        if mist:
            # mist lying in the hollow in front of the rank, thinning upwards into the trees
            px.paint(lambda xx, yy: mist if bayer(xx, yy) < 1.0 - 0.22 * (base + 1 - yy) else None,
                     0, base - 4, 79, base + 1)
    # Ferns and grass at the front.
    for x in range(0, 80):
        h = (0, 1, 2, 1, 3, 0, 2)[x % 7]
        for y in range(49 - h, 50):
            px.set(x, y, GREEN if (x + y) % 3 else tone(DARK, GREEN, BLACK))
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
