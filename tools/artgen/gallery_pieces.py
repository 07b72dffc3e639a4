"""The gallery's still pieces, each drawn for a format the viewer's screen cannot show."""

import math
import random

import drawn
import gallery_kit
from canvas import (BLACK, BLUE, BROWN, CYAN, DGREY, GREY, LCYAN, LMAGENTA, LRED, MAGENTA, RED, WHITE,
                    YELLOW, Canvas)
from raster import Raster

# ---- Nightjar: a coast at dusk, 160 columns -------------------------------------------------------

COAST_W = 160


def coast():
    """The coast at dusk, drawn by hand in drawn/coast.txt: headland, arch and sea stacks against the
    afterglow of a sun already set, two screens wide."""
    return drawn.canvas("coast", base=Canvas(COAST_W, 25))


def bin_data(cv):
    return gallery_kit.cell_bytes(cv)


# ---- Nightjar: the beacon scroll, two screens tall ---------------------------------------------

BEACON_ROWS = 50


def solid_below_screen(cv):
    """The canvas with every plain cell of a dark colour below the first screen written as a full block
    in that colour: it looks the same, and no row of the second screen is left to the colour the
    scroll fills a new row with (which the renderer's tall page does not fill)."""
    from canvas import FULL, SPACE
    out = cv.copy()
    for row in out.cells[24:]:
        for c in row:
            if c.ch == SPACE and c.bg != BLACK and not c.blink:
                c.ch, c.fg, c.bg = FULL, c.bg, BLACK
    return out


def beacon():
    """The beacon fire on the peak, the falls and the village at their foot, drawn by hand in
    drawn/beacon.txt, written from a cleared screen and left as the viewer's pieces leave theirs."""
    from piecekit import simple
    return simple(solid_below_screen(drawn.canvas("beacon", BEACON_ROWS)))


# ---- Tidepool: a poster in iCE colours ------------------------------------------------------------


def poster_canvas():
    """The balloon fair's poster, drawn by hand in drawn/poster.txt on the bright backgrounds iCE colours
    give (a brush's blink bit, read here as its background's bright half), its bottom-right cell left
    blank so that the screen never scrolls."""
    cv = drawn.canvas("poster")
    for row in cv.cells:
        for c in row:
            if c.blink:
                c.bg, c.blink = c.bg + 8, False
    return cv


def ansi_file(cv, ice=False):
    """An ANSI file drawing the canvas from a cleared screen, checked on the console model."""
    import check
    from piecekit import simple
    p = simple(gallery_kit.ice_cells(cv) if ice else cv)
    problem = check.piece_matches("gallery", p)
    assert problem is None, problem
    return p.data, cv.height


def poster():
    return ansi_file(poster_canvas(), ice=True)


# ---- Sable: a rose window, 50 rows in the 8x8 font ------------------------------------------------

ROSE_ROWS = 50


def rose_canvas():
    """The rose window by candlelight, drawn by hand in drawn/rosewin.txt: leaded glass lit from
    behind, the lower panes warmed by the candles on their stand below it."""
    return drawn.canvas("rosewin", ROSE_ROWS)


def rose_window():
    return ansi_file(rose_canvas())


# ---- Mosfet: ringrise, an XBin in a palette and font of its own -------------------------------------

RING_PALETTE = [
    (10, 6, 22), (30, 16, 58), (62, 28, 96), (112, 42, 126),          # night to violet
    (172, 64, 124), (228, 102, 98), (250, 156, 76), (252, 214, 128),  # rose, coral, orange, gold
    (34, 14, 30), (68, 26, 44), (132, 50, 50), (206, 96, 62),         # the mesas: shadow to lit rim
    (36, 58, 104), (78, 118, 168), (166, 198, 228), (255, 246, 224),  # the planet, and white
]
SKY_STEPS = [0, 1, 2, 3, 4, 5, 6, 7]
XB_H = 16


def ring_font():
    """Every glyph drawn here: blocks and halves, three ordered shades, the four half-cell diagonals
    and slopes of one in two, the quarters, a dot and a star, and capitals and digits of a small print."""
    from canvas import bayer
    from intro_font import SMALL
    f = gallery_kit.Font(XB_H)
    f.draw(0xDB, lambda u, v: True)
    f.draw(0xDF, lambda u, v: v < 0.5)
    f.draw(0xDC, lambda u, v: v >= 0.5)
    f.draw(0xDD, lambda u, v: u < 0.5)
    f.draw(0xDE, lambda u, v: u >= 0.5)
    for code, level in ((0xB0, 0.25), (0xB1, 0.5), (0xB2, 0.75)):
        f.draw(code, lambda u, v, level=level: level > bayer(int(u * 8), int(v * XB_H)))
    # the diagonals: each keeps the corner it names filled (1 lower left, 3 lower right, 7, 9 upper)
    f.draw(0x01, lambda u, v: v > u)
    f.draw(0x03, lambda u, v: v > 1 - u)
    f.draw(0x07, lambda u, v: v < 1 - u)
    f.draw(0x09, lambda u, v: v < u)
    # slopes of one row in two cells: the left and right cell of a rise to the right, and of a fall
    f.draw(0x11, lambda u, v: v > 1 - u / 2)
    f.draw(0x12, lambda u, v: v > 0.5 - u / 2)
    f.draw(0x13, lambda u, v: v > u / 2)
    f.draw(0x14, lambda u, v: v > 0.5 + u / 2)
    # quarters
    f.draw(0x15, lambda u, v: u < 0.5 and v < 0.5)
    f.draw(0x16, lambda u, v: u >= 0.5 and v < 0.5)
    f.draw(0x17, lambda u, v: u < 0.5 and v >= 0.5)
    f.draw(0x18, lambda u, v: u >= 0.5 and v >= 0.5)
    f.bitmap(0xFA, ["##", "##"])
    f.bitmap(0x2A, ["..#..", "..#..", "#####", "..#..", "..#.."])
    for ch, rows in SMALL.items():
        f.bitmap(ord(ch), [r for r in rows for _ in (0, 1)])
    return f


RING_CODES = [0x20, 0xDB, 0xDF, 0xDC, 0xDD, 0xDE, 0xB0, 0xB1, 0xB2, 0x01, 0x03, 0x07, 0x09,
              0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18]


def ringrise_target():
    """The scene in pixels, 640 x 400 (the XBin's cells of 8 x 16), seen stretched to 4:3: a planet's
    colour index at each pixel."""
    from canvas import bayer
    horizon = 300.0
    pcx, pcy, pr = 420.0, 176.0, 84.0
    tilt = math.radians(12)

    def mesa_top(x):
        # a mesa at the left, a butte in the middle distance, a long mesa at the right
        pts = [(0, 236), (120, 236), (150, 272), (176, 300), (214, 300), (232, 262), (262, 262),
               (278, 300), (470, 300), (500, 250), (640, 250)]
        for (xa, ya), (xb, yb) in zip(pts, pts[1:]):
            if xa <= x <= xb:
                return ya + (yb - ya) * (x - xa) / (xb - xa)
        return 300

    def sky(x, y, Y):
        # flat bands, each joined to the next by a cell row of the font's ordered shades, the light
        # gathering low on the left where the sun has set
        t = min(1.0, max(0.0, (Y - 20) / (horizon - 20)))
        t = min(1.0, t + max(0.0, 0.18 - math.hypot(x - 110, Y - horizon) / 1400.0))
        pos = t * (len(SKY_STEPS) - 1)
        i = int(pos)
        f = round((pos - i) * 4) / 4.0
        j = min(i + 1, len(SKY_STEPS) - 1)
        return SKY_STEPS[j] if f > bayer(int(x), int(y)) else SKY_STEPS[i]

    def planet(x, y):
        dx, dy = (x - pcx) / pr, (y - pcy) / pr
        d2 = dx * dx + dy * dy
        if d2 > 1:
            return None
        # lit from the sun below the horizon on the left: the terminator a curve across the globe
        nz = math.sqrt(1 - d2)
        light = -0.75 * dx + 0.25 * dy + 0.45 * nz
        band = 0.1 if 0.18 < dy < 0.3 or -0.42 < dy < -0.34 else 0.0
        v = light - band
        if v < 0.05:
            return 12 if v > -0.12 and bayer(int(x), int(y)) < 0.5 else 0 if v < -0.2 else 12
        if v < 0.38:
            return 12 if v < 0.22 and bayer(int(x), int(y)) > (v - 0.05) / 0.17 else 13
        return 14 if v > 0.55 or bayer(int(x), int(y)) < (v - 0.38) / 0.17 else 13

    def ring(x, y, front):
        dx, dy = x - pcx, y - pcy
        rx = dx * math.cos(tilt) + dy * math.sin(tilt)
        ry = -dx * math.sin(tilt) + dy * math.cos(tilt)
        e = math.hypot(rx / 250.0, ry / 46.0)
        if not 0.78 < e < 1.0 or (ry > 0) != front:
            return None
        if 0.86 < e < 0.88:
            return None                               # the gap in the ring
        return 6 if e > 0.95 else 7 if e > 0.88 else 15

    def f(x, y):
        Y = y * 1.2
        top = mesa_top(x)
        if Y >= top:
            # the desert and the mesas' faces: lit from the left, shadowed where they face away
            if top < 300 and Y < 300:
                near_rim = Y - top < 6
                return 11 if near_rim else 10 if x < 130 or 214 <= x < 240 or 470 <= x < 520 else 9
            row = int(y // 16)
            share = {18: 1.0, 19: 0.5, 22: 0.25}.get(row, 0.0)
            return 9 if share > bayer(int(x), int(y)) else 8
        c = ring(x, Y, True)
        if c is not None:
            return c
        c = planet(x, Y)
        if c is not None:
            return c
        c = ring(x, Y, False)
        if c is not None:
            return c
        return sky(x, y, Y)
    return f


def ringrise():
    font = ring_font()
    cv = gallery_kit.match_cells(ringrise_target(), 80, 25, font, RING_PALETTE, RING_CODES)
    # stars in the night above, and the captions in the font's own letters
    rng = random.Random(77)
    for _ in range(26):
        x, y = rng.randint(0, 79), rng.randint(0, 5)
        c = cv.get(x, y)
        if c.ch == 0x20 and c.bg in (0, 1):
            cv.put(x, y, 0x2A if rng.random() < 0.2 else 0xFA, 15 if rng.random() < 0.4 else 14, c.bg)
    cv.text(2, 23, "RINGRISE", 7, 8)
    cv.text(73, 24, "MOSFET", 11, 8)
    data = gallery_kit.xbin(cv, RING_PALETTE, font.bytes(), XB_H)
    return data, cv.width, cv.height
