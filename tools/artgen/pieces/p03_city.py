"""City at night: a skyline of lit windows under a full moon, the river below carrying their light."""

import random

import drawn
import scenes
from canvas import (BLACK, BLUE, BROWN, CYAN, DARK, DGREY, GREY, LIGHT, LRED, MEDIUM, WHITE, YELLOW, Canvas,
                    Pixels, Steps)
from piecekit import RESET_HOME, with_touches

SKY = Steps([(0x20, BLACK, BLACK)] * 3 + [(LIGHT, BLUE, BLACK), (LIGHT, BLUE, BLACK), (MEDIUM, BLUE, BLACK),
                                          (MEDIUM, BLUE, BLACK), (DARK, BLUE, BLACK), (DARK, BLUE, BLACK),
                                          (0x20, BLUE, BLUE), (LIGHT, CYAN, BLUE), (LIGHT, CYAN, BLUE)])
STREET = 20           # cell row of the embankment


def build():
    rng = random.Random(303)
    px = Pixels(80, 50)
    px.paint(scenes.rows_tone(SKY, 0), 0, 0, 79, 2 * STREET - 1)

    # Far towers: blue silhouettes.
    x = 0
    while x < 80:
        w = rng.randint(3, 7)
        top = rng.randint(14, 26)
        if x < 71 and x + w > 57:
            top = max(top, 16)      # below the moon's disc: a tower's edge inside it breaks into shades
        px.rect(x, top, x + w - 1, 2 * STREET - 1, (SKY, 0.0))
        x += w + rng.randint(0, 2)

    cv = Canvas(80, 25)
    px.to_canvas(cv)
    drawn.paint(cv, "city-moon", 59, 1)          # drawn by hand, in front of the sky, behind the buildings
    scenes.stars(cv, 31, 26, 0, 0, 79, 8, avoid=lambda x, y: 52 <= x <= 76 and y <= 9,
                 glyphs=[(0xFA, DGREY), (0xFA, GREY), (0xF9, GREY), (0xFA, WHITE), (0x2A, WHITE)])

    # Near buildings, drawn cell by cell: a wall, windows, a roof line.
    buildings = [(0, 6, 11), (7, 12, 7), (13, 17, 13), (18, 25, 9), (26, 29, 14), (30, 37, 4), (38, 42, 12),
                 (43, 50, 8), (51, 54, 15), (55, 61, 10), (62, 66, 13), (67, 74, 7), (75, 79, 12)]
    lights = []
    for i, (x0, x1, top) in enumerate(buildings):
        wall_bg = BLACK if i % 2 == 0 else BLUE
        texture = (0x20, DGREY, wall_bg) if wall_bg == BLUE else (LIGHT, BLUE, BLACK)
        for y in range(top, STREET):
            for x in range(x0, x1 + 1):
                cv.put(x, y, *texture)
        # roof: a lit edge on the moon's side, dark on the other
        cv.hline(x0, x1, top, 0xDC, DGREY, BLACK if top <= 0 else cv.get(x0, top - 1).bg)
        for x in range(x0, x1 + 1):
            above = cv.get(x, top - 1)
            cv.put(x, top, 0xDC, GREY if x == x1 else DGREY, above.bg if above.ch == 0x20 else BLACK)
        for y in range(top + 1, STREET - 1):
            for x in range(x0 + 1, x1, 2 if (x1 - x0) > 4 else 1):
                r = rng.random()
                if r < 0.36:
                    fg = YELLOW if r < 0.22 else BROWN
                    lights.append((x, fg))
                else:
                    fg = DGREY if wall_bg == BLACK else BLACK
                cv.put(x, y, 0xFE, fg, wall_bg)
    # The tallest tower's spire and its warning light.
    cv.vline(33, 1, 3, 0xB3, GREY, None)
    cv.put(33, 0, 0xFE, LRED, BLACK)
    # Embankment and river: window lights trail down the water.
    cv.hline(0, 79, STREET, 0xDF, DGREY, BLACK)
    for y in range(STREET + 1, 25):
        for x in range(80):
            cv.put(x, y, LIGHT if (x + y) % 7 else MEDIUM, BLUE, BLACK)
    for x, fg in lights:
        depth = rng.randint(1, 4)
        for y in range(STREET + 1, min(25, STREET + 1 + depth)):
            cv.put(x, y, 0xB3 if y < STREET + 3 else 0xFA, fg if y < STREET + 2 else BROWN, BLACK)
    scenes.signature(cv, 71, 24, "nightjar", DGREY, GREY)
    cv.put(79, 24, 0x20, GREY, BLACK)

    # The warning lights blink; they are put on last, the cursor going back to where the picture ended.
    blinking = [(33, 0), (52, 14), (9, 6)]
    for x, y in blinking[1:]:
        cv.put(x, y, 0xF9, LRED, cv.get(x, y).bg)
    final = cv.copy()
    for x, y in blinking:
        c = final.get(x, y)
        c.blink = True
    base = final.copy()
    for x, y in blinking:
        b = base.get(x, y)
        b.ch, b.blink = 0x20, False
        b.bg = BLACK if y == 0 else b.bg

    def touch(w):
        w.save()
        for x, y in blinking:
            if y == 0:
                continue
            w.goto(x, y)
            w.glyph(final.get(x, y))
        w.goto(33, 1)
        w.up()
        w.glyph(final.get(33, 0))
        w.restore()
    return with_touches(final, base, touch, ending=RESET_HOME)
