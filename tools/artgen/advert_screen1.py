"""Advert screen 1, at night in ice blue: the BRIMVALE logo in chrome over a drop shadow, the firm's line,
a panorama of a moonlit vale below it, and under that what the package holds. The moon, up at the left,
lights everything from the left; a few cottage windows are the only warm colour."""

import scenes
from advert_kit import ICE, centre, logo, rule, stretched
from canvas import (BLACK, BLUE, BROWN, CYAN, DARK, DGREY, GREY, LBLUE, LCYAN, LIGHT, MEDIUM, WHITE,
                    YELLOW, Canvas, Pixels, Steps)

LOGO_Y = 2            # pixel row of the letters' top (cell row 1)
SOFTWARE_ROW = 9
BAND_TOP = 22         # the panorama: pixel rows 22-35, cell rows 11-17
BAND_BOTTOM = 35
HEADING_ROW = 19
PARTS_ROW = 22

# The panorama's sky, one step a cell row from row 11 down to the horizon glow on row 15.
SKY = Steps([(0x20, BLACK, BLACK), (LIGHT, BLUE, BLACK), (MEDIUM, BLUE, BLACK), (DARK, BLUE, BLACK),
             (LIGHT, CYAN, BLUE)])
# Moonlit rock, dark to light: shadowed face, lit face, snow in shadow, lit snow.
ROCK = Steps([(0x20, BLUE, BLUE), (LIGHT, LBLUE, BLUE), (MEDIUM, LBLUE, BLUE), (MEDIUM, LCYAN, CYAN),
              (0xDB, WHITE, GREY)])
MOON = (27.0, 25.5, 3.4)
RIVER_X = 38.0


def rock(i):
    return (ROCK, i / 4.0)


def panorama(px):
    """The vale: sky, moon, a snowy range lit from the left, black near hills with moonlit rims, the river
    coming down the valley towards the viewer with the moon's road on it, and three lit cottages."""
    px.paint(scenes.rows_tone(SKY, BAND_TOP // 2), 0, BAND_TOP, 79, BAND_BOTTOM)

    # The moon: a full disc with grey seas, lit a little more on its left.
    mx, my, mr = MOON
    seas = {(1, -1), (2, 0), (1, 1), (0, 2), (2, 2)}

    def moon(x, y):
        d = ((x + 0.5 - mx) ** 2 + (y + 0.5 - my) ** 2) ** 0.5
        if d > mr:
            return None
        rel = (x - int(mx), y - int(my))
        return GREY if rel in seas or (d > mr - 0.9 and x + 0.5 > mx + 1) else WHITE
    px.paint(moon, mx - mr - 1, my - mr - 1, mx + mr + 1, my + mr + 1)

    # The far range, faces that rise to the right catch the light; snow on the high ridges.
    pts = [(0, 31), (7, 28), (12, 30), (19, 27), (24, 30), (33, 31), (43, 30), (50, 26), (55, 28),
           (61, 24), (66, 27), (72, 26), (79, 29)]
    ridge = scenes.profile(pts, 80, rough=0.7, seed=5)
    smooth_ridge = scenes.profile(pts, 80)

    def range_tone(x, y, side):
        depth = y - ridge[x]
        lit = side > 0.5
        if depth < 1.5 and ridge[x] < 28.5:
            return rock(4 if lit else 3)
        return rock((2 if depth < 3 else 1) if lit else 0)
    scenes.mountain(px, ridge, BAND_BOTTOM, range_tone, lighting=smooth_ridge)

    # Near hills, black, falling into the valley from both sides; the right-hand slopes face the moon.
    left = scenes.profile([(0, 30), (9, 31), (18, 32), (28, 33), (34, 35), (36, 36)], 80, rough=0.5, seed=8)
    right = scenes.profile([(40, 36), (43, 34), (50, 33), (58, 32), (66, 31), (74, 31), (79, 32)], 80,
                           rough=0.5, seed=9)

    # The river: from the valley's far end, widening and bending left as it comes down to the viewer.
    for y in range(31, BAND_BOTTOM + 1):
        t = (y - 31) / 4.0
        cx = RIVER_X - 2.0 * t
        half = 0.6 + 2.2 * t
        for x in range(int(round(cx - half)), int(round(cx + half)) + 1):
            px.set(x, y, WHITE if x == int(cx) and y % 2 else LCYAN if abs(x - cx) < 1 else CYAN)

    for x in range(80):
        if x <= 36:
            t = int(round(left[x]))
            for y in range(t, BAND_BOTTOM + 1):
                if px.get(x, y) in (WHITE, LCYAN, CYAN) and y > t + 1 and x > 31:
                    continue
                px.set(x, y, BLUE if y == t else BLACK)
        if x >= 40:
            t = int(round(right[x]))
            for y in range(t, BAND_BOTTOM + 1):
                px.set(x, y, LCYAN if y == t and x < 70 else CYAN if y == t else BLACK)

    # Cottages on the right-hand slope: black gables, a window lit in each.
    for cx, cy in ((50, 34), (55, 33), (63, 33)):
        px.rect(cx - 1, cy - 1, cx + 1, cy, BLACK)
        px.set(cx, cy - 2, BLACK)
        px.set(cx, cy, YELLOW if cx != 55 else BROWN)


def build():
    px = Pixels(80, 50)
    panorama(px)
    w = len(stretched("BRIMVALE")[0])
    logo(px, (80 - w - 1) // 2, LOGO_Y, "BRIMVALE", ICE, DGREY, shadow_offset=(1, 1))
    cv = Canvas()
    px.to_canvas(cv)

    # Stars: a few round the logo, more over the panorama's sky.
    star_glyphs = [(0xFA, BLUE), (0xFA, LBLUE), (0xF9, CYAN), (0xFA, WHITE), (0x2A, WHITE)]
    scenes.stars(cv, 31, 10, 0, 0, 79, 8, glyphs=star_glyphs)
    for x, y, ch, fg in ((4, 11, 0xFA, WHITE), (12, 12, 0xF9, LBLUE), (41, 11, 0xFA, LCYAN),
                         (47, 12, 0x2A, WHITE), (58, 11, 0xFA, LBLUE), (73, 11, 0xF9, WHITE),
                         (35, 12, 0xFA, GREY), (18, 11, 0xFA, CYAN)):
        c = cv.get(x, y)
        cv.put(x, y, ch, fg, c.bg if c.ch != 0xDB else BLACK)

    # The firm's line under the logo: rules either side, picked out in the logo's colours.
    y = SOFTWARE_ROW
    word = " S O F T W A R E "
    x = centre(cv, y, word, LCYAN)
    rule(cv, y, 4, x - 1, [BLUE, LBLUE, CYAN, LCYAN])
    rule(cv, y, x + len(word), 75, [BLUE, LBLUE, CYAN, LCYAN])
    cv.put(3, y, 0xFE, BLUE)
    cv.put(76, y, 0xFE, BLUE)
    cv.put(x + 1, y, "S", WHITE)

    text(cv)
    scenes.signature(cv, 72, 24, "qrn/vkq", DGREY, LCYAN)
    cv.put(79, 24, 0x20, GREY, BLACK)
    return cv


def text(cv):
    """What the package is: a heading with its name in bright capitals, then its three programs."""
    head = "Brimvale Software proudly presents"
    x = centre(cv, HEADING_ROW, head, GREY)
    cv.text(x, HEADING_ROW, "Brimvale Software", WHITE)
    line = b"D U S K W A V E  \xc4\xc4  the ANSI art presenter"
    x = centre(cv, HEADING_ROW + 1, line, LCYAN)
    cv.text(x, HEADING_ROW + 1, "D U S K W A V E", YELLOW)
    cv.text(x + 17, HEADING_ROW + 1, b"\xc4\xc4", BROWN)
    parts = [("ANSI ART VIEWER", "19 pieces by six artists"),
             ("VGA INTRO", "two 256-colour pictures"),
             ("THIS ADVERT", "two screens, two fades")]
    for i, (name, what) in enumerate(parts):
        x = 5 + 26 * i
        cv.put(x, PARTS_ROW, 0xFE, LBLUE)
        cv.text(x + 2, PARTS_ROW, name, WHITE)
        cv.text(x + 2, PARTS_ROW + 1, what, GREY)
    tag = b"sixteen colours \xfa eighty columns \xfa one vale"
    x = centre(cv, 24, tag, DGREY)
    for i, b in enumerate(tag):
        if b == 0xFA:
            cv.put(x + i, 24, b, BLUE)
