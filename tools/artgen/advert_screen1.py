"""Advert screen 1, at dawn: the picture drawn by hand in drawn/advert-1.txt (the BRIMVALE logo in ice
in the last of the night, the vale below it as the sun comes up beyond the range), and laid over it the
firm's line under the logo and, on rows of their own below the vale, what the package holds."""

import drawn
import scenes
from advert_kit import centre, rule
from canvas import BLACK, BLUE, BROWN, CYAN, DGREY, GREY, LBLUE, LCYAN, WHITE, YELLOW

SOFTWARE_ROW = 9
HEADING_ROW = 19
PARTS_ROW = 22

# Where the cursor hides while the screen waits: a blank cell (column, row).
TITLE = "Brimvale Software presents"   # the SAUCE title
CURSOR_PARK = (0, 24)


def build():
    cv = drawn.canvas("advert-1")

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
