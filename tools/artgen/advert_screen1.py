"""Advert screen 1, at night in ice blue: the BRIMVALE logo in chrome over a drop shadow, the firm's line,
a panorama of a moonlit vale below it, and under that what the package holds. The moon, up at the left,
lights everything from the left; a few cottage windows are the only warm colour."""

import scenes
from advert_kit import ICE, ICE_SHADOW, centre, logo, rule, stretched
from canvas import (BLACK, BLUE, BROWN, CYAN, DARK, DGREY, GREY, LBLUE, LCYAN, LIGHT, MEDIUM, WHITE,
                    YELLOW, Canvas, Pixels, Steps)

LOGO_Y = 2            # pixel row of the letters' top (cell row 1)
SOFTWARE_ROW = 9
BAND_TOP = 20         # the panorama: pixel rows 20-35, cell rows 10-17
BAND_BOTTOM = 35
HEADING_ROW = 19
PARTS_ROW = 22

# The panorama's sky, one step a cell row from row 10 down to the glow behind the range on row 16.
SKY = Steps([(0x20, BLACK, BLACK), (0x20, BLACK, BLACK), (LIGHT, BLUE, BLACK), (MEDIUM, BLUE, BLACK),
             (DARK, BLUE, BLACK), (0x20, BLUE, BLUE), (LIGHT, CYAN, BLUE)])
MOON = (14.0, 24.0, 3.5)
RIVER = [(16.5, 32), (15.5, 34), (14.0, 35)]      # the river's middle: (x, y) down the valley


# Where the cursor hides while the screen waits: a blank cell (column, row).
TITLE = "Brimvale Software presents"   # the SAUCE title
CURSOR_PARK = (0, 24)


def panorama(px):
    """The vale: sky, full moon, a snowy range lit from the left, black near hills with moonlit rims, the
    river coming down the valley under the moon with its road of light, and three lit cottages."""
    px.paint(scenes.rows_tone(SKY, BAND_TOP // 2), 0, BAND_TOP, 79, BAND_BOTTOM)

    # The full moon: white, grey seas, its right rim a little shaded.
    mx, my, mr = MOON
    seas = {(1, -2), (2, -1), (1, 0), (-1, 1), (0, 1), (2, 2)}

    def moon(x, y):
        d = ((x + 0.5 - mx) ** 2 + (y + 0.5 - my) ** 2) ** 0.5
        if d > mr:
            return None
        rel = (x - int(mx), y - int(my))
        return GREY if rel in seas or (d > mr - 0.9 and x + 0.5 > mx + 1.2) else WHITE
    px.paint(moon, mx - mr - 1, my - mr - 1, mx + mr + 1, my + mr + 1)

    # The range: snow on the high ridges; faces rising to the right look at the moon.
    pts = [(0, 32), (7, 30), (13, 31), (24, 27), (31, 30), (36, 29), (46, 21), (53, 27), (56, 26),
           (64, 23), (72, 28), (79, 26)]
    ridge = scenes.profile(pts, 80, rough=0.6, seed=5)

    def face(x, y, side):
        depth = y - ridge[x]
        snow = depth < 1.5 + max(0.0, 28 - ridge[x]) * 0.6
        if side > 0.5:
            return WHITE if snow else LCYAN if depth < 3.5 else CYAN if depth < 6 else BLUE
        return LBLUE if snow else BLUE
    scenes.mountain(px, ridge, BAND_BOTTOM, face, lighting=scenes.profile(pts, 80))

    # Near hills, black, falling to the river from both sides; the right-hand slope faces the moon and
    # carries a moonlit rim, the left one only a dark blue edge.
    left = scenes.profile([(0, 30), (6, 31), (11, 33), (15, 36)], 80, rough=0.3, seed=8)
    right = scenes.profile([(17, 36), (20, 32), (24, 31), (30, 31), (40, 32), (52, 31), (62, 32), (70, 31),
                            (79, 30)], 80, rough=0.4, seed=9)
    for x in range(80):
        if x <= 15:
            t = int(round(left[x]))
            px.rect(x, t, x, BAND_BOTTOM, BLACK)
            px.set(x, t, BLUE)
        if x >= 17:
            t = int(round(right[x]))
            px.rect(x, t, x, BAND_BOTTOM, BLACK)
            px.set(x, t, LCYAN if right[x - 1] >= right[x] - 0.3 else CYAN)

    # The river in the valley between them, widening towards the viewer, the moon's road on it.
    for (xa, ya), (xb, yb) in zip(RIVER, RIVER[1:]):
        for y in range(ya, yb + 1):
            t = (y - ya) / float(yb - ya)
            cx = xa + (xb - xa) * t
            half = 0.4 + 1.1 * (y - RIVER[0][1]) / 2.0
            for x in range(int(round(cx - half)), int(round(cx + half)) + 1):
                glint = abs(x + 0.5 - mx) < 1.5 and y % 2 == 1
                px.set(x, y, WHITE if glint else LCYAN if abs(x + 0.5 - cx) < half * 0.5 else CYAN)

    # Cottages on the right-hand slope: black gables, a window lit in each.
    for cx, cy, lamp in ((40, 34, YELLOW), (46, 33, BROWN), (58, 34, YELLOW)):
        px.rect(cx - 1, cy - 1, cx + 1, cy, BLACK)
        px.set(cx, cy - 2, BLACK)
        px.set(cx, cy, lamp)


def build():
    px = Pixels(80, 50)
    panorama(px)
    w = len(stretched("BRIMVALE")[0])
    logo(px, (80 - w - 2) // 2, LOGO_Y, "BRIMVALE", ICE, ICE_SHADOW, shadow_offset=(2, 1))
    cv = Canvas()
    px.to_canvas(cv)

    # Stars: a few round the logo, more over the panorama's sky.
    star_glyphs = [(0xFA, BLUE), (0xFA, LBLUE), (0xF9, CYAN), (0xFA, WHITE), (0x2A, WHITE)]
    scenes.stars(cv, 31, 10, 0, 0, 79, 8, glyphs=star_glyphs)
    for x, y, ch, fg in ((4, 11, 0xFA, WHITE), (24, 12, 0xF9, LBLUE), (39, 10, 0xFA, LCYAN),
                         (55, 11, 0x2A, WHITE), (70, 10, 0xFA, LBLUE), (76, 12, 0xF9, WHITE),
                         (31, 11, 0xFA, GREY), (7, 13, 0xFA, CYAN), (62, 13, 0xFA, GREY)):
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
        x = 2 + 26 * i
        cv.put(x, PARTS_ROW, 0xFE, LBLUE)
        cv.text(x + 2, PARTS_ROW, name, WHITE)
        cv.text(x + 2, PARTS_ROW + 1, what, GREY)
    tag = b"sixteen colours \xfa eighty columns \xfa one vale"
    x = centre(cv, 24, tag, DGREY)
    for i, b in enumerate(tag):
        if b == 0xFA:
            cv.put(x + i, 24, b, BLUE)
