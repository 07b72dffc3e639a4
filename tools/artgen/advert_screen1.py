"""Advert screen 1, at night in ice blue: the BRIMVALE logo in chrome over a drop shadow, the firm's line
and tagline, a round window onto a moonlit vale at the left and what the package holds at the right."""

import scenes
from advert_kit import ICE, ICE_DARK, ICE_RIM, centre, logo, rule
from canvas import (BLACK, BLUE, CYAN, DARK, DGREY, FULL, GREY, LBLUE, LCYAN, LIGHT, MEDIUM, WHITE,
                    YELLOW, BROWN, Canvas, Pixels, Steps, tone)

# The window's night sky, one step a cell row from its top (row 11) to the far hills.
SKY = Steps([(0x20, BLACK, BLACK), (LIGHT, BLUE, BLACK), (LIGHT, BLUE, BLACK), (MEDIUM, BLUE, BLACK),
             (DARK, BLUE, BLACK), (0x20, BLUE, BLUE), (LIGHT, CYAN, BLUE)])
# Ground, dark to light: unlit slope, lit slope, moonlit rim.
GROUND = Steps([(0x20, BLACK, BLACK), (LIGHT, BLUE, BLACK), (MEDIUM, BLUE, BLACK), (DARK, BLUE, BLACK),
                (0x20, BLUE, BLUE), (LIGHT, CYAN, BLUE), (MEDIUM, CYAN, BLUE)])
MOON = Steps([(LIGHT, BLUE, BLACK), (MEDIUM, CYAN, BLUE), (0x20, CYAN, CYAN), (MEDIUM, GREY, CYAN),
              (0x20, GREY, GREY), (MEDIUM, WHITE, GREY), (FULL, WHITE, GREY)])

# The round window: centre and radii in pixels.
WX, WY, WR, WRY = 17.0, 35.0, 14.0, 11.5
LOGO_Y = 2


def inside_window(x, y, grow=0.0):
    return ((x + 0.5 - WX) / (WR + grow)) ** 2 + ((y + 0.5 - WY) / (WRY + grow)) ** 2 <= 1.0


def vale(px):
    """The moonlit vale inside the window: sky, moon, far ridge, two near slopes and the river."""
    top = int(WY - WRY)
    px.paint(lambda x, y: (SKY, (y // 2 - top // 2) / 6.0) if inside_window(x, y) else None, 0, top, 40, 49)
    # The moon, lit from the left, a pale halo ring around it.
    mx, my, mr = 11.0, 29.0, 4.2
    scenes.planet(px, mx, my, mr, MOON, light=(-0.75, -0.35, 0.55), ambient=0.05)

    horizon = 38
    far_pts = [(0, 34), (6, 33), (12, 35), (20, 31), (26, 34), (34, 33)]
    far = scenes.profile(far_pts, 40, rough=0.8, seed=4)
    scenes.mountain(px, far, horizon, lambda x, y, side: (GROUND, 0.5 if side > 0.55 else 0.34),
                    lighting=scenes.profile(far_pts, 40))
    # Near slopes falling into the valley from both sides; the river between them.
    left_pts = [(0, 36), (6, 38), (12, 42), (16, 46), (18, 48)]
    right_pts = [(18, 48), (21, 44), (26, 40), (32, 37), (36, 36)]
    left = scenes.profile(left_pts, 40, rough=0.5, seed=8)
    right = scenes.profile(right_pts, 40, rough=0.5, seed=9)

    def slope(profile_, x0, x1, lit):
        for x in range(x0, x1 + 1):
            top_ = int(round(profile_[x]))
            for y in range(top_, 50):
                if not inside_window(x, y):
                    continue
                depth = y - top_
                if lit:
                    v = 0.84 if depth == 0 else 0.5 if depth < 2 else 0.34 if depth < 5 else 0.17
                else:
                    v = 0.34 if depth == 0 else 0.0
                px.set(x, y, (GROUND, v))
    # River: a ribbon widening towards the viewer, lit by the moon in streaks.
    for y in range(horizon, 50):
        t = (y - horizon) / 11.0
        cx = 17.5 + 2.5 * scenes.smooth(t) - 1.0 * t
        half = 0.6 + 3.2 * t
        for x in range(int(cx - half), int(cx + half) + 1):
            if inside_window(x, y):
                glint = (y + x // 2) % 3 == 0
                px.set(x, y, LCYAN if glint and abs(x - 12 + (y - horizon) * 0.3) < 2.5 else
                       CYAN if glint else BLUE)
    slope(right, 19, 36, lit=False)
    slope(left, 3, 17, lit=True)
    # The moon's road on the river: a few bright streaks under it.
    for y, x0, x1 in ((40, 16, 17), (42, 15, 17), (44, 14, 16)):
        for x in range(x0, x1 + 1):
            if inside_window(x, y):
                px.set(x, y, WHITE)


def window_frame(px):
    """A one-pixel ring round the window, bright where the moonlight (from the left) catches it."""
    for y in range(int(WY - WRY) - 2, int(WY + WRY) + 3):
        for x in range(0, 40):
            if inside_window(x, y, 1.0) and not inside_window(x, y):
                a = (x + 0.5 - WX) / WR - (y + 0.5 - WY) / WRY * 0.6
                px.set(x, y, WHITE if a < -0.9 else LCYAN if a < -0.2 else CYAN if a < 0.5 else BLUE)


def build():
    px = Pixels(80, 50)
    vale(px)
    window_frame(px)
    x0 = (80 - (blockfont_width() + 2)) // 2
    logo(px, x0, LOGO_Y, "BRIMVALE", ICE, ICE_RIM, ICE_DARK, tone(MEDIUM, BLUE, BLACK))
    cv = Canvas()
    px.to_canvas(cv)

    # A few stars around the logo and over the text, none in the window.
    scenes.stars(cv, 31, 16, 0, 0, 79, 10,
                 glyphs=[(0xFA, BLUE), (0xFA, LBLUE), (0xF9, CYAN), (0xFA, WHITE), (0x2A, WHITE)])

    # The firm's line under the logo: rules either side, picked out in the logo's colours.
    y = 8
    word = " S O F T W A R E "
    x = centre(cv, y, word, LCYAN)
    rule(cv, y, 6, x - 1, [BLUE, LBLUE, CYAN, LCYAN])
    rule(cv, y, x + len(word), 73, [BLUE, LBLUE, CYAN, LCYAN])
    cv.put(5, y, 0xFE, BLUE)
    cv.put(74, y, 0xFE, BLUE)
    cv.text(x + 1, y, "S", WHITE)

    tag = b"sixteen colours \xfa eighty columns \xfa one vale"
    x = centre(cv, 10, tag, DGREY)
    for w in (b"sixteen", b"eighty", b"one"):
        cv.text(x + tag.index(w), 10, w, GREY)

    text_panel(cv)

    # The foot: a hint to the left, the signature to the right, the last cell left empty.
    cv.text(2, 24, b"\xfe press any key \xfe", DGREY)
    cv.text(4, 24, "press any key", GREY)
    scenes.signature(cv, 70, 24, "qrn/vkq", DGREY, LCYAN)
    cv.put(79, 24, 0x20, GREY, BLACK)
    return cv


def blockfont_width():
    import blockfont
    return blockfont.measure("BRIMVALE")


def text_panel(cv):
    """What the package is, beside the window: a heading, its name in bright capitals, three parts."""
    x = 36
    cv.text(x, 12, "Brimvale Software proudly presents", GREY)
    cv.text(x, 12, "Brimvale", WHITE)
    name = "D U S K W A V E"
    cv.text(x, 14, name, YELLOW)
    cv.text(x + len(name) + 1, 14, b"\xc4\xc4\xc4", BROWN)
    cv.text(x + len(name) + 5, 14, "the ANSI art presenter", LCYAN)
    rows = [
        ("ANSI art viewer", "nineteen pieces by six artists,", "a scrolling catalogue, full screen"),
        ("VGA intro", "two pictures in 256 colours,", "wiped in and faded to black"),
        ("this advert", "two screens joined by fades", None),
    ]
    y = 16
    for head, l1, l2 in rows:
        cv.put(x, y, 0xFE, LBLUE)
        cv.text(x + 2, y, head, WHITE)
        cv.text(x + 19, y, l1, GREY)
        if l2:
            cv.text(x + 19, y + 1, l2, DGREY)
        y += 2 if l2 else 1
    cv.text(x, y + 1, b"\xaf one package, three programs, no limits", CYAN)
