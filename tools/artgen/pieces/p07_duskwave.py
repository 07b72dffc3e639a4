"""The Duskwave logo in copper and gold: extruded block letters, a striped sun and the sea beneath."""

import blockfont
from canvas import (BLACK, BLUE, BROWN, DARK, DGREY, FULL, GREY, LBLUE, LIGHT, LRED, MAGENTA, MEDIUM, RED,
                    WHITE, YELLOW, Canvas, Pixels, Steps, tone)
from piecekit import CRLF, RESET_HOME, simple

ROWS = 24
# Gold, one step a text row down the letters: bright rim, a dark reflected band, warm light below.
GOLD = [(FULL, WHITE, GREY), (FULL, YELLOW, BROWN), (DARK, YELLOW, BROWN), (MEDIUM, YELLOW, BROWN),
        (0x20, BROWN, BROWN), (DARK, BROWN, RED), (MEDIUM, YELLOW, RED), (DARK, YELLOW, RED), (FULL, YELLOW, RED)]
GOLD_RAMP = Steps(GOLD)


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
    blockfont.draw(px, x0, y0, word, lambda x, y: (GOLD_RAMP, (y // 2) / 8.0), shadow=RED, tall=True)

    # The emblem: a striped sun setting into the sea.
    cx, cy, r = 40.0, 42.0, 9.5
    stripe = {41, 39, 37}

    def sun(x, y):
        if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 > r * r or y >= 42 or y in stripe:
            return None
        return YELLOW if y < 38 else LRED
    px.paint(sun, 20, 30, 60, 41)
    for y, half, c in ((42, 18, BLUE), (43, 9, LRED), (45, 13, BLUE), (46, 5, LRED), (47, 8, MAGENTA)):
        px.rect(cx - half, y, cx - 2, y, c)
        px.rect(cx + 1, y, cx + half - 1, y, c)

    cv = Canvas(80, ROWS)
    px.to_canvas(cv)
    divider(cv, 1, 4, 75)
    subtitle = "a n s i   a r t   p a c k"
    sx = (80 - len(subtitle)) // 2
    for i, ch in enumerate(subtitle):
        cv.put(sx + i, 14, ch, YELLOW if i < 7 else BROWN if i < 17 else RED, BLACK)
    divider(cv, 15, 18, 61)
    # Glints on the gold.
    for x, y in ((x0 + 1, 2), (x0 + 47, 2), (x0 + 71, 2)):
        cv.put(x, y, 0x2B, WHITE, BLACK)
    cv.text(2, 22, "nineteen pieces \u00b7 six artists", DGREY, BLACK)
    cv.text(2, 22, "nineteen", BROWN)
    cv.text(20, 22, "six", BROWN)
    cv.text(68, 22, "copperfox", RED, BLACK)
    cv.put(68, 22, "c", YELLOW)
    return simple(cv, ending=RESET_HOME, tail=CRLF)
