"""Abstract: circles, bars and light. On grey paper a great red disc and a black bar cross, where they
overlap the disc turns yellow; a blue half-disc rises at the lower right, a small black disc and a red
ring answer the great one, a thin black rule runs with the bar, and two rays of light fall from the top
right across it all, lightening what they cross. Drawn without a clear, from the top left.

Tidepool's way: flat poster shapes, a few strong colours, no shading; here no outline either, the
shapes meeting edge to edge as cut paper does.
"""

import math

from canvas import BLACK, BLUE, DGREY, GREY, LBLUE, LRED, RED, WHITE, YELLOW, Canvas
from piecekit import RESET_HOME, simple
from raster import ROW, Raster

ANGLE = math.radians(-24)          # the bar and its rules rise to the right


def across_bar(x, y, x0, y0):
    """Distance of (x, y) from the bar's line through (x0, y0), and its run along it."""
    dx, dy = x - x0, y - y0
    return -dx * math.sin(ANGLE) + dy * math.cos(ANGLE), dx * math.cos(ANGLE) + dy * math.sin(ANGLE)


def picture(x, y):
    disc = math.hypot(x - 206, y - 196) <= 150
    small = math.hypot(x - 420, y - 70) <= 34
    ring = 30 <= math.hypot(x - 574, y - 292) <= 46
    half = math.hypot(x - 500, y - 462) <= 140 and y <= 462
    off, run = across_bar(x, y, 300, 250)
    bar = abs(off) <= 36 and -380 <= run <= 300
    rule = 66 <= off <= 76 and -250 <= run <= 380
    # two rays from the top right corner, wedges of light
    a = math.degrees(math.atan2(y + 30, 680 - x))
    ray = any(lo <= a <= lo + w for lo, w in ((30, 3.5), (44, 5.0)))
    if bar:
        c = YELLOW if disc else BLUE if half else BLACK
    elif disc:
        c = RED
    elif half:
        c = BLUE
    elif small or rule:
        c = BLACK
    elif ring:
        c = RED
    else:
        c = GREY
    if ray:
        c = {GREY: WHITE, RED: LRED, BLUE: LBLUE, BLACK: DGREY}.get(c, c)
    return c


def build():
    cv = Canvas(80, 25)
    r = Raster(25)
    r.paint(picture, 0, 0, 640, 24 * ROW)
    r.rect(0, 24 * ROW, 640, r.height, BLACK)
    r.to_canvas(cv, shade_bias=12.0)
    cv.text(1, 24, "tidepool", GREY, BLACK)
    cv.put(1, 24, "t", RED)
    cv.put(79, 24, 0x20, GREY, BLACK)
    return simple(cv, clear=False, ending=RESET_HOME)
