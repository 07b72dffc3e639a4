"""Advert screen 2, under the water at night in warm colours on the deep blue: the picture drawn by hand in
drawn/advert-2.txt (the drowned lantern that names the board, alight on the seabed at the left, its glow
in the water round it), and over it at the right a black panel in a double gold frame with what
Brimvale makes and how to call its board. It is drawn while the palette is black and faded in, so the
glow's full range shows the fade."""

import drawn
import scenes
from canvas import BLACK, BROWN, DARK, DGREY, FULL, GREY, LCYAN, LIGHT, LRED, RED, WHITE, YELLOW

# The panel: columns and rows of its frame (inclusive).
PX0, PY0, PX1, PY1 = 30, 2, 76, 19

# Where the cursor hides while the screen waits: a blank cell (column, row).
TITLE = "Brimvale Software: call the vale"   # the SAUCE title
CURSOR_PARK = (40, 24)          # on the dark seabed


def shadow(cv, x, y):
    """Darkens a cell of the scene to a light shade of its colour on black (the panel's drop shadow)."""
    c = cv.get(x, y)
    colour = c.fg if c.ch == FULL or c.ch == DARK else c.bg if c.ch in (0x20, LIGHT) else c.fg
    colour = colour & 7
    cv.put(x, y, LIGHT if colour else 0x20, colour, BLACK)


def panel(cv):
    """The black panel in a double frame lit from the top left, with its drop shadow."""
    for y in range(PY0 + 1, PY1 + 2):
        shadow(cv, PX1 + 1, y)
        shadow(cv, PX1 + 2, y)
    for x in range(PX0 + 2, PX1 + 3):
        shadow(cv, x, PY1 + 1)
    cv.fill(PX0, PY0, PX1, PY1, 0x20, GREY, BLACK)
    cv.hline(PX0 + 1, PX1 - 1, PY0, 0xCD, YELLOW, BLACK)
    cv.vline(PX0, PY0 + 1, PY1 - 1, 0xBA, YELLOW, BLACK)
    cv.hline(PX0 + 1, PX1 - 1, PY1, 0xCD, BROWN, BLACK)
    cv.vline(PX1, PY0 + 1, PY1 - 1, 0xBA, BROWN, BLACK)
    cv.put(PX0, PY0, 0xC9, WHITE, BLACK)
    cv.put(PX1, PY0, 0xBB, YELLOW, BLACK)
    cv.put(PX0, PY1, 0xC8, YELLOW, BLACK)
    cv.put(PX1, PY1, 0xBC, BROWN, BLACK)
    # The title set into the top edge.
    title = b" BRIMVALE SOFTWARE "
    x = PX0 + 1 + (PX1 - PX0 - 1 - len(title) - 2) // 2
    cv.put(x, PY0, 0xB5, YELLOW)
    cv.text(x + 1, PY0, title, WHITE)
    cv.put(x + 2, PY0, "B", YELLOW)
    cv.put(x + 11, PY0, "S", YELLOW)
    cv.put(x + 1 + len(title), PY0, 0xC6, YELLOW)


def heading(cv, y, s):
    x = PX0 + 3
    cv.text(x, y, b"\xdb\xb2\xb1\xb0", LRED)
    cv.text(x + 5, y, s, YELLOW)
    cv.hline(x + 6 + len(s), PX1 - 3, y, 0xC4, RED)


def contents(cv):
    x = PX0 + 3
    heading(cv, 4, "WHAT WE MAKE")
    offers = [("demos and intros", "art tools"),
              ("ANSI art packs", "speaker tunes"),
              ("menus for boards", "loaders with style")]
    for i, (a, b) in enumerate(offers):
        y = 6 + i
        cv.put(x + 1, y, 0xFE, LRED)
        cv.text(x + 3, y, a, GREY)
        cv.put(x + 22, y, 0xFE, LRED)
        cv.text(x + 24, y, b, GREY)
    heading(cv, 10, "CALL THE VALE")
    board = "THE DROWNED LANTERN"
    cv.text(x + 1, 12, board, WHITE)
    cv.text(x + 2 + len(board), 12, "BBS", LCYAN)
    cv.text(x + 31, 12, "node", DGREY)
    cv.text(x + 36, 12, "2", YELLOW)
    cv.text(x + 1, 13, b"555-0143 \xfa open all night \xfa 2400-14400", GREY)
    cv.text(x + 1, 13, "555-0143", YELLOW)
    cv.text(x + 1, 14, b"sysop Quarn \xfa home of the VKQ file area", GREY)
    cv.text(x + 7, 14, "Quarn", WHITE)
    cv.text(x + 27, 14, "VKQ", WHITE)
    cv.text(x + 1, 15, b"new callers welcome \xfa no upload ratios", GREY)
    cv.text(x + 1, 17, "artists and coders wanted:", LRED)
    cv.text(x + 28, 17, "leave Quarn a", GREY)
    cv.text(x + 1, 18, "message on node 2 and bring your best work", GREY)


def build():
    cv = drawn.canvas("advert-2")
    panel(cv)
    contents(cv)
    # The signature in the bottom-right corner, the very last cell left empty.
    scenes.signature(cv, 71, 24, "qrn/vkq", RED, YELLOW)
    cv.put(79, 24, 0x20, GREY, BLACK)
    return cv

