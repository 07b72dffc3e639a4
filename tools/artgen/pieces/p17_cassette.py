"""Mix tape cassette, side A: a dark shell with screws, a hand-written label, the window with its two
reels of tape, lit from the top left, on a striped cloth."""

import scenes
from canvas import (BLACK, BLUE, BROWN, CYAN, DGREY, GREY, LCYAN, LIGHT, LMAGENTA, LRED, MAGENTA, MEDIUM, RED,
                    WHITE, YELLOW, Canvas, Pixels, Steps, ramp)
from piecekit import EOF, RESET_HOME, with_touches

SHELL = ramp("black dgrey grey", dither=False)
CLOTH = Steps([(LIGHT, MAGENTA, BLACK), (MEDIUM, MAGENTA, BLACK), (LIGHT, MAGENTA, BLACK), (0x20, BLACK, BLACK)])
X0, Y0, X1, Y1 = 12, 3, 67, 45          # the shell, in pixels


def build():
    px = Pixels(80, 50)
    px.paint(lambda x, y: (CLOTH, ((x + y // 2) // 3) % 4 / 3.0), 0, 0, 79, 49)
    # The cassette's shadow, then its shell with cut corners and bevelled edges.
    px.rect(X0 + 2, Y0 + 2, X1 + 2, Y1 + 2, BLACK)
    for y in range(Y0, Y1 + 1):
        for x in range(X0, X1 + 1):
            if min(x - X0, X1 - x) + min(y - Y0, Y1 - y) < 2:
                continue
            edge = 0.7 if (x - X0 < 1 or y - Y0 < 1) else 0.15 if (X1 - x < 1 or Y1 - y < 1) else 0.38
            px.set(x, y, (SHELL, edge))
    # The lower trapezoid where the tape shows, with its holes.
    px.polygon([(24, Y1 + 1), (27, 37), (52, 37), (55, Y1 + 1)], (SHELL, 0.25))
    px.line(27, 37, 52, 37, (SHELL, 0.6))
    for x in (30, 48):
        px.disc(x, 41.5, 1.5, BLACK)
    for x in (37, 41):
        px.rect(x, 40, x + 1, 42, BLACK)
    # The label.
    px.rect(X0 + 4, Y0 + 3, X1 - 4, 31, GREY)
    px.rect(X0 + 4, Y0 + 3, X1 - 4, 7, RED)
    px.rect(X0 + 4, 8, X1 - 4, 8, LRED)
    # The window with the two reels.
    px.rect(26, 15, 53, 26, BLACK)
    px.rect(26, 15, 53, 15, DGREY)
    for cx, r in ((32.5, 5.5), (47.5, 3.5)):
        px.disc(cx, 20.5, r, BROWN)
        px.disc(cx, 20.5, r - 1.2, RED)
        px.disc(cx, 20.5, 2.6, WHITE)
        px.rect(cx - 1, 20, cx, 21, BLACK)
    px.rect(37, 18, 43, 23, (SHELL, 0.15))
    # Screws.
    for x, y in ((X0 + 2, Y0 + 1), (X1 - 2, Y0 + 1), (X0 + 2, Y1 - 2), (X1 - 2, Y1 - 2), (39.5, Y1 - 1)):
        px.rect(x - 0.5, y, x + 0.5, y + 1, GREY)
    cv = Canvas(80, 25)
    px.to_canvas(cv)
    # Hand-written label text: title line, the side, and the ruled lines.
    cv.text(20, 3, "night drive mix", YELLOW, RED)
    cv.text(55, 3, "A", WHITE, RED)
    cv.put(53, 3, 0xB3, LRED, RED)
    for y, text in ((5, "1 neon"), (6, "2 tide"), (7, "3 ember"), (8, "4 static"), (9, "5 orbit")):
        cv.text(17, y, text, BLUE, GREY)
    for y, text in ((5, "6 dusk"), (6, "7 kiln"), (7, "8 drift"), (8, "9 coda")):
        cv.text(55, y, text, BLUE, GREY)
    cv.text(17, 14, "C60", DGREY, GREY)
    cv.text(58, 14, "\x10\x10", MAGENTA, GREY)
    scenes.signature(cv, 71, 24, "tidepool", LMAGENTA, WHITE)
    cv.put(79, 24, 0x20, GREY, BLACK)
    base = cv.copy()
    cv.put(0, 24, 0x1A, GREY, BLACK)        # the end-of-file byte lands at the start of the last row
    base.put(0, 24, 0x20, GREY, BLACK)
    return with_touches(cv, base, lambda w: None, ending=RESET_HOME, tail=EOF)
