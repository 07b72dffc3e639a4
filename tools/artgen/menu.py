"""The viewer's menu screen: the DUSKWAVE logo over a striped sunset, palms and sea, and the catalogue
window's frame (top edge on row 12 with the quit hint, sides on columns 16 and 66, bottom on row 20)."""

import math
import random

import blockfont
import catalogue
import sauce
import scenes
from canvas import (BLACK, BLUE, BROWN, CYAN, DGREY, GREY, LBLUE, LCYAN, LMAGENTA, LRED, MAGENTA, RED, WHITE,
                    YELLOW, Canvas, Pixels)

FRAME_TOP, FRAME_BOTTOM, FRAME_LEFT, FRAME_RIGHT = 12, 20, 16, 66
LIST_ATTR_BG = GREY
TITLE = b"Press\xc4<ESC>\xc4to\xc4quit"
RECORD = sauce.bin_record("Duskwave: the viewer's menu", "Copperfox", catalogue.GROUP, catalogue.DATE)

# The sky's flat bands down to the horizon (cell row 12), and the sea's below it, top down: (first
# cell row, colour); each band's first row is shaded half and half with the one above.
SKY = [(0, BLACK), (3, BLUE), (6, MAGENTA), (9, RED)]
SEA = [(12, MAGENTA), (14, BLUE), (18, BLACK)]
# The letters' chrome, one flat colour a pixel row: white sky fading to cyan, a hard dark horizon, gold
# ground below it with a brown rim. A cell's two rows never pair two bright colours.
LOGO_ROWS = [WHITE, WHITE, LCYAN, LCYAN, CYAN, BLUE, BROWN, YELLOW, YELLOW, YELLOW, YELLOW, BROWN]

HORIZON = 24          # pixel row of the sea line (cell row 12)


def palm(px, base, crown, lean, fronds):
    """A palm silhouette in black: a trunk bending with lean, fronds as drooping arcs from the crown."""
    (bx, by), (cx, cy) = base, crown
    for i in range(81):
        t = i / 80.0
        x = bx + (cx - bx) * t + lean * math.sin(t * math.pi)
        y = by + (cy - by) * t
        px.set(x, y, BLACK)
        if t < 0.55:
            px.set(x + 1, y, BLACK)
    for angle, length, droop in fronds:
        a = math.radians(angle)
        for i in range(61):
            t = i / 60.0
            x = cx + math.cos(a) * length * t
            y = cy + math.sin(a) * length * t * 0.55 + droop * t * t
            px.set(x, y, BLACK)
            if 0.1 < t < 0.6:
                px.set(x, y + 1, BLACK)
    px.rect(cx - 1, cy - 1, cx + 1, cy, BLACK)


def build():
    cv = Canvas()
    scenes.flat_bands(cv, SKY, 11)
    scenes.flat_bands(cv, SEA, 24)
    px = Pixels(80, 50)

    # A striped sun sitting on the horizon, its stripes widening towards the sea.
    cx, cy, r = 40.0, HORIZON + 0.5, 11.5
    gaps = {HORIZON - 1, HORIZON - 3, HORIZON - 5, HORIZON - 7}
    colour = {12: YELLOW, 14: YELLOW, 16: YELLOW, 18: LRED, 20: LRED, 22: LMAGENTA}

    def sun(x, y):
        inside = ((x + 0.5 - cx) / r) ** 2 + ((y + 0.5 - cy) / r) ** 2 <= 1
        return colour[y & ~1] if inside and y not in gaps and y in range(12, HORIZON) else None
    px.paint(sun, 0, 0, 79, HORIZON - 1)

    # Glints on the water: the sun's under the window, the sky's at the sides.
    for y, half, c in ((44, 9, LRED), (46, 6, LRED), (45, 3, YELLOW), (48, 3, RED)):
        px.rect(cx - half, y, cx + half - 1, y, c)
    rng = random.Random(12)
    for y in range(HORIZON, 40, 2):
        d = (y - HORIZON) / 16.0
        for lo, hi in ((0, 11), (67, 76)):
            if rng.random() < 0.8:
                a = rng.randint(lo, hi)
                px.rect(a, y, a + rng.randint(1, 3), y, LMAGENTA if d < 0.3 else MAGENTA)

    # Palms on two small islands.
    palm(px, (6, 44), (10, 16), -2.5, [(-175, 10, 6), (-150, 9, 3), (-115, 5, 1), (-60, 6, 1),
                                       (-25, 9, 4), (0, 10, 7), (170, 7, 7), (25, 6, 6)])
    palm(px, (74, 46), (71, 19), 2.0, [(-180, 9, 7), (-150, 8, 3), (-110, 5, 1), (-65, 6, 1),
                                       (-30, 9, 4), (-5, 8, 7), (155, 6, 6), (15, 5, 6)])
    px.disc(6, 45.5, 8, BLACK, ry=2.5)
    px.disc(74, 47.5, 7, BLACK, ry=2.5)

    # The logo in chrome, outlined in black with a drop shadow to the lower right.
    word = "DUSKWAVE"
    x0 = (80 - blockfont.measure(word)) // 2
    blockfont.draw(px, x0, 2, word, lambda x, y: LOGO_ROWS[y], shadow=BLACK, shadow_offset=(1, 1), outline=BLACK)

    px.to_canvas(cv)
    scenes.stars(cv, 5, 8, 0, 0, 79, 0, glyphs=[(0xFA, BLUE), (0xFA, LBLUE), (0xF9, LBLUE), (0xFA, WHITE),
                                                 (0x2A, WHITE)])
    frame(cv)

    text = b" DUSKWAVE \xfa A VKQ ART PACK \xfa 19 PIECES BY 6 ARTISTS \xfa \x18\x19 SELECT \xfa ENTER VIEW "
    x = (80 - len(text)) // 2
    cv.fill(0, 24, 79, 24, 0x20, GREY, BLACK)
    cv.text(x, 24, text, DGREY, BLACK)
    for word, fg in ((b"DUSKWAVE", YELLOW), (b"VKQ", WHITE), (b"\x18\x19", YELLOW), (b"ENTER", YELLOW)):
        i = text.index(word)
        cv.text(x + i, 24, word, fg)
    for i, b in enumerate(text):
        if b == 0xFA:
            cv.put(x + i, 24, b, MAGENTA)
    return cv


def frame(cv):
    """The catalogue window: a grey panel lit from the top left, with a shadow to the bottom right."""
    t, b, l, r = FRAME_TOP, FRAME_BOTTOM, FRAME_LEFT, FRAME_RIGHT
    cv.fill(l, t, r, b, 0x20, RED, GREY)
    cv.hline(l + 1, r - 1, t, 0xC4, WHITE, GREY)
    cv.vline(l, t + 1, b - 1, 0xB3, WHITE, GREY)
    cv.hline(l + 1, r - 1, b, 0xC4, DGREY, GREY)
    cv.vline(r, t + 1, b - 1, 0xB3, DGREY, GREY)
    cv.put(l, t, 0xDA, WHITE, GREY)
    cv.put(r, t, 0xBF, DGREY, GREY)
    cv.put(l, b, 0xC0, WHITE, GREY)
    cv.put(r, b, 0xD9, DGREY, GREY)
    # The quit hint in the top edge, its words joined by the edge's own line.
    x = l + 1 + (r - l - 1 - len(TITLE)) // 2
    cv.put(x - 1, t, 0xB4, WHITE, GREY)
    cv.put(x + len(TITLE), t, 0xC3, WHITE, GREY)
    for i, ch in enumerate(TITLE):
        cv.put(x + i, t, ch, BLACK if ch == 0xC4 else RED, GREY)
    for i in range(5):
        cv.put(x + 6 + i, t, TITLE[6 + i], BLACK if TITLE[6 + i] in b"<>" else RED, GREY)
    # Shadow: one column right, one row below.
    for y in range(t + 1, b + 2):
        cv.put(r + 1, y, 0x20, BLACK, BLACK)
    for x in range(l + 1, r + 2):
        cv.put(x, b + 1, 0x20, BLACK, BLACK)
