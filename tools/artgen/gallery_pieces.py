"""The gallery's still pieces, each drawn for a format the viewer's screen cannot show."""

import drawn
import gallery_kit
from canvas import BLACK, Canvas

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


# ---- Tidepool: the guitar on stage, two screens tall -----------------------------------------------

GUITAR_ROWS = 50


def guitar():
    """The sunburst guitar, the amplifier and the spotlight, drawn by hand in drawn/guitar.txt."""
    from piecekit import simple
    return simple(solid_below_screen(drawn.canvas("guitar", GUITAR_ROWS)))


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
XB_H = 16


def ring_font():
    """Every glyph drawn here: blocks and halves, three ordered shades, the four half-cell diagonals, a
    dot and a star, and capitals and digits of a small print. The diagonals take the codes of the box
    corners, so that a source typed in CP437 names them by the corner each keeps filled: the one the
    corner's lines point away from (┌ fills the lower right, ┐ the lower left, └ the upper right, ┘ the
    upper left)."""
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
    f.draw(0xDA, lambda u, v: v > 1 - u)
    f.draw(0xBF, lambda u, v: v > u)
    f.draw(0xC0, lambda u, v: v < u)
    f.draw(0xD9, lambda u, v: v < 1 - u)
    f.bitmap(0xFA, ["##", "##"])
    f.bitmap(0x2A, ["..#..", "..#..", "#####", "..#..", "..#.."])
    for ch, rows in SMALL.items():
        f.bitmap(ord(ch), [r for r in rows for _ in (0, 1)])
    return f


def ringrise():
    """Ringrise drawn by hand in drawn/ringrise.txt in the palette's own ramps (a brush's blink bit is its
    background's bright half: the XBin has no blink), written with the font drawn above."""
    font = ring_font()
    cv = drawn.canvas("ringrise")
    for row in cv.cells:
        for c in row:
            if c.blink:
                c.bg, c.blink = c.bg + 8, False
    data = gallery_kit.xbin(cv, RING_PALETTE, font.bytes(), XB_H)
    return data, cv.width, cv.height
