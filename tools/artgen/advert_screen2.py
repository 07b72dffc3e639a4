"""Advert screen 2, at sunrise in warm colours: the sun coming up over the vale at the left, layered hills
below it, and over the sky a black panel in a double gold frame with what Brimvale makes and how to call
its board. It is drawn while the palette is black and faded in, so the sky's full range shows the fade."""

import scenes
from canvas import (BLACK, BLUE, BROWN, DARK, DGREY, FULL, GREY, LCYAN, LIGHT, LMAGENTA, LRED,
                    MAGENTA, MEDIUM, RED, WHITE, YELLOW, Canvas, Pixels, Steps, tone)

SUN = (14.5, 36.0, 9.5)        # centre and radius in pixels; the far hills cut its lower half
# The panel: columns and rows of its frame (inclusive).
PX0, PY0, PX1, PY1 = 30, 2, 76, 19

# The sky, one step a cell row from row 0 (the night leaving) down to the red glow over the hills.
SKY = Steps([(0x20, BLACK, BLACK), (LIGHT, BLUE, BLACK), (MEDIUM, BLUE, BLACK), (DARK, BLUE, BLACK),
             (0x20, BLUE, BLUE), (LIGHT, MAGENTA, BLUE), (MEDIUM, MAGENTA, BLUE), (DARK, MAGENTA, BLUE),
             (0x20, MAGENTA, MAGENTA), (LIGHT, RED, MAGENTA), (MEDIUM, RED, MAGENTA), (DARK, RED, MAGENTA),
             (0x20, RED, RED), (LIGHT, LRED, RED), (LIGHT, LRED, RED), (MEDIUM, LRED, RED),
             (MEDIUM, LRED, RED), (MEDIUM, LRED, RED), (MEDIUM, LRED, RED)])


# Where the cursor hides while the screen waits: a blank cell (column, row).
TITLE = "Brimvale Software: call the vale"   # the SAUCE title
CURSOR_PARK = (0, 24)


def scene(px):
    """Sky, the rising sun with a thin glow, then three ranges of hills, each nearer one darker, their
    crests lit where they face the sun at the left."""
    px.paint(scenes.rows_tone(SKY, 0), 0, 0, 79, 49)

    # The sun: a yellow disc with a white core (whole cells only, so no cell pairs two bright colours)
    # and a halo of yellow shade over the red sky round it.
    sx, sy, r = SUN
    halo = tone(LIGHT, YELLOW, RED)

    def dist(x, y):
        return ((x + 0.5 - sx) ** 2 + (y + 0.5 - sy) ** 2) ** 0.5

    def sun(x, y):
        top = y & ~1
        if max(dist(x, top), dist(x, top + 1)) <= r * 0.55:
            return WHITE
        d = dist(x, y)
        return YELLOW if d <= r else halo if d <= r + 2.5 and y >= 24 else None
    px.paint(sun, 0, 0, 40, 40)

    def crest(heights, lit_colour, colour, body):
        def f(x, y, side):
            if y - heights[x] < 1:
                return lit_colour if side > 0.5 else colour
            return body
        return f
    far_pts = [(0, 38), (9, 36), (19, 38), (28, 35), (40, 37), (52, 34), (63, 37), (72, 35), (79, 36)]
    far = scenes.profile(far_pts, 80, rough=0.5, seed=21)
    scenes.mountain(px, far, 49, crest(far, LMAGENTA, MAGENTA, MAGENTA), lighting=scenes.profile(far_pts, 80))
    mid_pts = [(0, 42), (10, 40), (22, 43), (34, 41), (46, 43), (60, 40), (70, 42), (79, 41)]
    mid = scenes.profile(mid_pts, 80, rough=0.6, seed=22)
    scenes.mountain(px, mid, 49, crest(mid, MAGENTA, BLUE, BLUE), lighting=scenes.profile(mid_pts, 80))
    near_pts = [(0, 45), (12, 47), (24, 46), (38, 48), (52, 46), (66, 47), (79, 45)]
    near = scenes.profile(near_pts, 80, rough=0.4, seed=24)
    scenes.mountain(px, near, 49, crest(near, BLUE, BLACK, BLACK), lighting=scenes.profile(near_pts, 80))

    # Pines along the middle ridge, and a cottage on the near slope with its window lit.
    for tx, h in ((3, 4), (6, 3), (24, 3), (27, 5), (30, 3), (58, 4), (61, 3), (73, 4)):
        base = int(round(mid[tx]))
        for k in range(h):
            w = (k + 1) // 2
            px.rect(tx - w, base - h + k, tx + w, base - h + k, BLUE)
    cx = 20
    base = int(round(near[cx]))
    px.rect(cx - 1, base - 1, cx + 2, base, BLACK)
    px.rect(cx - 2, base - 2, cx + 1, base - 2, BLACK)
    px.set(cx + 2, base - 3, BLACK)
    px.set(cx, base, YELLOW)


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
    px = Pixels(80, 50)
    scene(px)
    cv = Canvas()
    px.to_canvas(cv)
    panel(cv)
    contents(cv)
    scenes.stars(cv, 7, 9, 0, 0, 28, 3, glyphs=[(0xFA, BLUE), (0xFA, LMAGENTA), (0xF9, MAGENTA),
                                               (0xFA, WHITE), (0x2A, WHITE)])
    # The signature in the bottom-right corner, the very last cell left empty.
    scenes.signature(cv, 71, 24, "qrn/vkq", RED, YELLOW)
    cv.put(79, 24, 0x20, GREY, BLACK)
    return cv

