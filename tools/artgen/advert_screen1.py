"""Advert screen 1, at night in ice blue: the BRIMVALE logo in chrome over a drop shadow, the firm's line
and tagline, a round window onto a moonlit vale at the left and what the package holds at the right.
The moon, up in the window's left, lights everything from the left."""

import scenes
from advert_kit import ICE, centre, logo, rule, stretched
from canvas import (BLACK, BLUE, BROWN, CYAN, DARK, DGREY, FULL, GREY, LBLUE, LCYAN, LIGHT, MEDIUM, WHITE,
                    YELLOW, Canvas, Pixels, Steps)

# The window's night sky, one step a cell row from its top (row 12) down to the horizon glow (row 19).
SKY = Steps([(0x20, BLACK, BLACK), (0x20, BLACK, BLACK), (LIGHT, BLUE, BLACK), (MEDIUM, BLUE, BLACK),
             (DARK, BLUE, BLACK), (0x20, BLUE, BLUE), (LIGHT, CYAN, BLUE), (MEDIUM, CYAN, BLUE)])

# The round window: centre and radius in pixels (square pixels: a circle).
WX, WY, WR = 16.0, 35.5, 10.5
LOGO_Y = 2
SOFTWARE_ROW = 9
TAGLINE_ROW = 11
HORIZON = 40          # pixel row of the lake's far shore
MOON = (11.0, 29.5, 3.3)


def in_window(x, y, grow=0.0):
    return (x + 0.5 - WX) ** 2 + (y + 0.5 - WY) ** 2 <= (WR + grow) ** 2


def vale(px):
    """The moonlit vale inside the window: sky, a crescent moon, far hills, the lake between two dark
    banks and the moon's road on the water."""
    top = int(WY - WR)

    def put(x, y, c):
        if in_window(x, y):
            px.set(x, y, c)
    for y in range(top, 50):
        for x in range(34):
            put(x, y, (SKY, (y // 2 - top // 2) / 7.0))

    # A crescent lit from the left: the disc less a disc shifted to the right.
    mx, my, mr = MOON
    for y in range(int(my - mr) - 1, int(my + mr) + 2):
        for x in range(int(mx - mr) - 1, int(mx + mr) + 2):
            d = ((x + 0.5 - mx) ** 2 + (y + 0.5 - my) ** 2) ** 0.5
            e = ((x + 0.5 - mx - 1.7) ** 2 + (y + 0.5 - my + 0.5) ** 2) ** 0.5
            if d <= mr and e > mr * 0.86:
                put(x, y, WHITE if e > mr * 1.1 else GREY)

    # Far hills: a blue range, the faces rising to the right (towards the light) a shade brighter.
    pts = [(0, 37), (6, 35), (10, 37), (15, 33), (20, 36), (24, 34), (28, 37), (33, 36)]
    far = scenes.profile(pts, 34, rough=0.5, seed=4)
    for x in range(34):
        t = int(round(far[x]))
        lit = x > 0 and far[x - 1] > far[x] + 0.2
        for y in range(t, HORIZON):
            put(x, y, LBLUE if y == t and lit else BLUE)

    # The lake: dark water with the sky's faint streaks and, under the moon, its road in white.
    for y in range(HORIZON, 50):
        t = (y - HORIZON) / 7.0
        for x in range(34):
            road = abs(x + 0.5 - mx) < 0.7 + 2.2 * t and (y - HORIZON) % 2 == 0
            streak = (x * 5 + y * 3) % 11 == 0
            put(x, y, (WHITE if abs(x + 0.5 - mx) < 0.9 + 0.8 * t else LCYAN) if road else
                CYAN if streak else BLUE if y < HORIZON + 2 else BLACK if (x + y) % 2 and y > 44 else BLUE)

    # The banks: black slopes coming down to the water at both sides; the right one faces the moon and
    # carries a moonlit rim.
    left = scenes.profile([(0, 36), (4, 38), (8, 41), (10, 44), (11, 50)], 34, rough=0.3, seed=8)
    right = scenes.profile([(20, 50), (21, 45), (24, 41), (28, 38), (33, 37)], 34, rough=0.3, seed=9)
    for x in range(34):
        if x <= 11:
            t = int(round(left[x]))
            for y in range(t, 50):
                put(x, y, BLUE if y == t else BLACK)
        if x >= 20:
            t = int(round(right[x]))
            for y in range(t, 50):
                put(x, y, LCYAN if y == t else CYAN if y == t + 1 else BLACK)


def window_frame(px):
    """A ring round the window, bright where the light (top left) catches it, dark at the bottom right."""
    for y in range(int(WY - WR) - 2, min(50, int(WY + WR) + 2)):
        for x in range(34):
            if in_window(x, y) or not in_window(x, y, 1.0):
                continue
            a = ((x + 0.5 - WX) - (y + 0.5 - WY)) / WR        # -1.4 top left .. 1.4 bottom right
            px.set(x, y, WHITE if a < -0.9 else LCYAN if a < -0.2 else CYAN if a < 0.6 else BLUE)


def build():
    px = Pixels(80, 50)
    vale(px)
    window_frame(px)
    w = len(stretched("BRIMVALE")[0])
    logo(px, (80 - w - 2) // 2, LOGO_Y, "BRIMVALE", ICE, DGREY, shadow_offset=(2, 1))
    cv = Canvas()
    px.to_canvas(cv)

    # A few stars around the logo, none over it or the text.
    scenes.stars(cv, 31, 14, 0, 0, 79, SOFTWARE_ROW - 1,
                 glyphs=[(0xFA, BLUE), (0xFA, LBLUE), (0xF9, CYAN), (0xFA, WHITE), (0x2A, WHITE)])

    # The firm's line under the logo: rules either side, picked out in the logo's colours.
    y = SOFTWARE_ROW
    word = " S O F T W A R E "
    x = centre(cv, y, word, LCYAN)
    rule(cv, y, 5, x - 1, [BLUE, LBLUE, CYAN, LCYAN])
    rule(cv, y, x + len(word), 74, [BLUE, LBLUE, CYAN, LCYAN])
    cv.put(4, y, 0xFE, BLUE)
    cv.put(75, y, 0xFE, BLUE)
    cv.put(x + 1, y, "S", WHITE)

    tag = b"sixteen colours \xfa eighty columns \xfa one vale"
    x = centre(cv, TAGLINE_ROW, tag, DGREY)
    for word_ in (b"sixteen", b"eighty", b"one"):
        cv.text(x + tag.index(word_), TAGLINE_ROW, word_, GREY)
    for i, b in enumerate(tag):
        if b == 0xFA:
            cv.put(x + i, TAGLINE_ROW, b, LBLUE)

    text_panel(cv)

    # The foot: a hint to the left, the signature to the right, the last cell left empty.
    scenes.signature(cv, 71, 24, "qrn/vkq", DGREY, LCYAN)
    cv.put(79, 24, 0x20, GREY, BLACK)
    return cv


def text_panel(cv):
    """What the package is, beside the window: a heading, its name in bright capitals, three parts."""
    x = 36
    cv.text(x, 13, "Brimvale Software proudly presents", GREY)
    cv.text(x, 13, "Brimvale Software", WHITE)
    name = "D U S K W A V E"
    cv.text(x, 15, name, YELLOW)
    cv.text(x + len(name) + 1, 15, b"\xc4\xc4", BROWN)
    cv.text(x + len(name) + 4, 15, "the ANSI art presenter", LCYAN)
    parts = [
        ("ANSI art viewer", "nineteen pieces by six artists"),
        ("VGA intro", "two 256-colour pictures, wiped in"),
        ("this advert", "two screens joined by palette fades"),
    ]
    y = 17
    for head, line in parts:
        cv.put(x, y, 0xFE, LBLUE)
        cv.text(x + 2, y, head, WHITE)
        cv.text(x + 2, y + 1, line, GREY)
        y += 2
    cv.text(x, 23, b"\xaf\xaf", CYAN)
    cv.text(x + 3, 23, "one package, three programs", LCYAN)
    cv.text(x, 24, b"\xfe press any key \xfe", BLUE)
    cv.text(x + 2, 24, "press any key", DGREY)
