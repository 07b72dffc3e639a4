"""The Duskwave logo in copper and gold: extruded block letters, a striped sun and the sea beneath."""

import blockfont
from canvas import BLACK, BLUE, BROWN, DGREY, LRED, MAGENTA, RED, WHITE, YELLOW, Canvas, Pixels
from piecekit import CRLF, RESET_HOME, simple

ROWS = 24
# Gold, one flat colour a pixel row down the stretched letters: a white rim of light, bright gold, a dark
# reflected band across the middle, gold again below and a copper rim. A cell's two rows never pair two
# bright colours.
GOLD = [WHITE, BROWN, YELLOW, YELLOW, YELLOW, BROWN, BROWN, BROWN, RED, RED, RED, BROWN, YELLOW, BROWN,
        YELLOW, YELLOW, LRED, RED]


def divider(cv, y, x0, x1):
    """A line fading from copper at the ends to gold at the middle, a small square at its centre."""
    mid = (x0 + x1) // 2
    for x in range(x0, x1 + 1):
        d = abs(x - mid) / float(mid - x0)
        ch = 0xCD if d < 0.35 else 0xC4
        fg = YELLOW if d < 0.15 else BROWN if d < 0.5 else RED if d < 0.8 else DGREY
        cv.put(x, y, ch, fg, BLACK)
    cv.put(mid - 1, y, 0xB5, YELLOW, BLACK)
    cv.put(mid, y, 0xFE, WHITE, BLACK)
    cv.put(mid + 1, y, 0xC6, YELLOW, BLACK)


def build():
    px = Pixels(80, ROWS * 2)
    word = "DUSKWAVE"
    x0 = (80 - blockfont.measure(word) - 3) // 2
    y0 = 6
    blockfont.draw(px, x0, y0, word, lambda x, y: GOLD[y], outline=BLACK, tall=True)

    # The emblem: a striped sun setting into the sea.
    cx, cy, r = 40.0, 42.0, 9.5
    stripe = {41, 39, 37}

    def sun(x, y):
        if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 > r * r or y >= 42 or y in stripe:
            return None
        return YELLOW if y < 38 else LRED
    px.paint(sun, 20, 30, 60, 41)
    for y, half, c in ((42, 10, BLUE), (43, 9, LRED), (45, 8, BLUE), (46, 5, LRED), (47, 6, MAGENTA)):
        px.rect(cx - half, y, cx - 2, y, c)
        px.rect(cx + 1, y, cx + half - 1, y, c)

    cv = Canvas(80, ROWS)
    px.to_canvas(cv)
    divider(cv, 1, 4, 75)
    subtitle = "a n s i   a r t   p a c k"
    sx = (80 - len(subtitle)) // 2
    for i, ch in enumerate(subtitle):
        cv.put(sx + i, 14, ch, YELLOW if i < 7 else BROWN if i < 17 else RED, BLACK)
    divider(cv, 15, 14, 65)
    # Glints on the gold.
    for x, y in ((x0 + 1, 2), (x0 + 47, 2), (x0 + 71, 2)):
        cv.put(x, y, 0x2B, WHITE, BLACK)
    cv.text(2, 22, "19 pieces \u00b7 6 artists \u00b7 vkq", DGREY, BLACK)
    cv.text(2, 22, "19", BROWN)
    cv.text(14, 22, "6", BROWN)
    cv.text(26, 22, "vkq", YELLOW)
    cv.text(68, 22, "copperfox", RED, BLACK)
    cv.put(68, 22, "c", YELLOW)
    return simple(cv, ending=RESET_HOME, tail=CRLF)
