"""Electric guitar, sunburst, the tall version kept for a gallery that scrolls: two screens tall, from
the headstock and its tuners down the fretted neck to the body, its burst glowing yellow at the heart and
darkening to the rim, under a stage spotlight."""

import math

import scenes
from canvas import BLACK, BROWN, DGREY, GREY, WHITE, YELLOW, Canvas, Pixels, ramp
from piecekit import RESET_HOME, simple

ROWS = 50
H = ROWS * 2
BURST = ramp("black red brown yellow")
WOOD = ramp("black brown", dither=False)
CHROME = ramp("black dgrey grey white", dither=False)
SPOT = ramp("black blue magenta", dither=False)
CX = 40                 # the guitar's axis
NUT, HEEL = 18, 60      # neck, in pixel rows
STRINGS = (38, 40, 42)  # columns carrying a string


def in_body(x, y):
    """The body: a large lower bout and a smaller upper one joined at a waist, two horns reaching up."""
    fx, fy = x + 0.5, y + 0.5
    lower = ((fx - CX) / 20.0) ** 2 + ((fy - 84) / 13.0) ** 2 <= 1
    upper = ((fx - CX - 1) / 16.0) ** 2 + ((fy - 68) / 10.0) ** 2 <= 1
    waist = 66 <= fy <= 84 and abs(fx - CX) <= 15 + 3 * math.cos((fy - 66) / 18.0 * math.pi)
    # the cutaways beside the neck, the horns either side of them
    cut = fy < 66 and abs(fx - CX) < 6
    horn_l = ((fx - (CX - 12)) / 5.0) ** 2 + ((fy - 59) / 6.0) ** 2 <= 1
    horn_r = ((fx - (CX + 12)) / 4.5) ** 2 + ((fy - 61) / 5.0) ** 2 <= 1
    return ((lower or upper or waist) and not cut) or horn_l or horn_r


def build():
    px = Pixels(80, H)
    # A spotlight on the dark from above.
    px.paint(lambda x, y: (SPOT, 0.42 * max(0.0, 1 - math.hypot((x - CX) / 36.0, (y - 62) / 62.0)) ** 1.2),
             0, 0, 79, H - 1)
    # Headstock: a tapered plate with three tuners either side.
    px.polygon([(35, 2), (45, 4), (44, NUT), (36, NUT)], (WOOD, 0.3))
    px.line(35, 2, 45, 4, (WOOD, 1.0))
    for i in range(3):
        y = 6 + 4 * i
        for side in (-1, 1):
            px.rect(CX + side * 5 - 1, y, CX + side * 5 + 1, y + 1, (CHROME, 0.6))
            px.rect(CX + side * 8 - 1, y, CX + side * 7, y + 1, (CHROME, 0.9 if side < 0 else 0.5))
    # Body with its sunburst: bright at the heart, red then black at the rim; lit from the left.
    def burst(x, y):
        if not in_body(x, y):
            return None
        d = math.hypot((x + 0.5 - CX + 2) / 19.0, (y + 0.5 - 80) / 16.0)
        v = max(0.22, 0.95 - 0.75 * d ** 2)
        return (BURST, v)
    px.paint(burst, 0, 40, 79, H - 1)
    # Neck over the body, fret wire across it.
    px.rect(37, NUT, 42, HEEL + 6, (WOOD, 0.45))
    px.rect(36, NUT - 1, 43, NUT, WHITE)
    y, gap = NUT + 1.0, 4.2
    frets = []
    while y < HEEL + 4:
        px.rect(37, int(y), 42, int(y), (CHROME, 0.6))
        frets.append(int(y))
        y += gap
        gap *= 0.95
    # Pickguard, pickups, bridge and tailpiece, knobs.
    px.polygon([(45, 73), (52, 76), (53, 85), (47, 89), (45, 86)], (CHROME, 0.3))
    for y0 in (70, 79):
        px.rect(35, y0, 45, y0 + 3, BLACK)
        px.rect(36, y0 + 1, 44, y0 + 2, DGREY)
    px.rect(34, 86, 46, 87, (CHROME, 0.75))
    px.rect(35, 90, 45, 91, (CHROME, 0.55))
    for kx, ky in ((50, 90), (54, 87), (53, 93)):
        px.disc(kx, ky, 1.3, (CHROME, 0.9))
    # A glint along the body's lit edge.
    for y in range(72, 92):
        for x in range(0, CX):
            if in_body(x, y) and not in_body(x - 1, y):
                px.set(x, y, YELLOW if 76 < y < 86 else BROWN)
                break
    cv = Canvas(80, ROWS)
    px.to_canvas(cv)
    # Strings, cell by cell, from the nut to the bridge; inlay dots on the fingerboard.
    for x in STRINGS:
        for row in range(NUT // 2 + 1, 44):
            c = cv.get(x, row)
            cv.put(x, row, 0xB3, GREY if row < 30 else WHITE, c.bg if c.ch in (0x20, 0xB0, 0xB1, 0xB2) else BLACK)
    for n in (3, 5, 7, 9):
        if n < len(frets):
            row = (frets[n - 1] + frets[n]) // 4
            cv.put(39, row, 0xFE, WHITE, cv.get(39, row).bg)
    scenes.signature(cv, 70, ROWS - 1, "tidepool", BROWN, YELLOW)
    cv.put(79, ROWS - 1, 0x20, GREY, BLACK)
    return simple(cv)
