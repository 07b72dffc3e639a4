"""Advert screen 2, at sunrise in warm colours: the sun coming up over the vale at the left, layered hills
below it, and over the sky a black panel in a double gold frame with what Brimvale makes and how to call
its board. It is drawn while the palette is black and faded in, so the sky's full range shows the fade."""

import scenes
from advert_kit import centre
from canvas import (BLACK, BLUE, BROWN, CYAN, DARK, DGREY, FULL, GREY, LCYAN, LIGHT, LMAGENTA, LRED,
                    MAGENTA, MEDIUM, RED, WHITE, YELLOW, Canvas, Pixels, Steps)

HORIZON = 37          # pixel row where the sun sits on the far hills
SUN = (15.0, 35.0, 8.5)
# The panel: columns and rows of its frame (inclusive).
PX0, PY0, PX1, PY1 = 31, 1, 76, 21

# The sky, one step a cell row from row 0 (night leaving) to the glow over the hills on row 18.
SKY = Steps([(0x20, BLACK, BLACK), (LIGHT, BLUE, BLACK), (MEDIUM, BLUE, BLACK), (0x20, BLUE, BLUE),
             (LIGHT, MAGENTA, BLUE), (MEDIUM, MAGENTA, BLUE), (DARK, MAGENTA, BLUE), (0x20, MAGENTA, MAGENTA),
             (LIGHT, RED, MAGENTA), (MEDIUM, RED, MAGENTA), (DARK, RED, MAGENTA), (0x20, RED, RED),
             (LIGHT, LRED, RED), (MEDIUM, LRED, RED), (DARK, LRED, RED), (MEDIUM, YELLOW, RED),
             (DARK, YELLOW, RED), (DARK, YELLOW, BROWN), (FULL, YELLOW, BROWN)])


def scene(px):
    """Sky, the rising sun with its halo, three ranges of hills and a river catching the light."""
    px.paint(scenes.rows_tone(SKY, 0), 0, 0, 79, 49)

    # The sun: a white core in a yellow disc, a ring of light red round it, cut by the far hills.
    sx, sy, r = SUN

    def sun(x, y):
        d = ((x + 0.5 - sx) ** 2 + (y + 0.5 - sy) ** 2) ** 0.5
        if d <= r * 0.45:
            return WHITE
        if d <= r:
            return YELLOW
        return None
    px.paint(sun, 0, 0, 40, HORIZON)

    # Thin clouds across the sun and the sky, lit from below.
    for y, x0, x1, c in ((27, 2, 13, LRED), (26, 6, 11, LMAGENTA), (31, 17, 29, RED), (33, 0, 9, RED),
                         (19, 14, 27, MAGENTA), (12, 3, 14, MAGENTA), (11, 6, 10, LMAGENTA)):
        px.rect(x0, y, x1, y, c)

    # Far hills in magenta haze, their sunward (left) faces lit red.
    far_pts = [(0, 38), (8, 36), (18, 38), (27, 35), (38, 37), (50, 34), (62, 37), (72, 35), (79, 36)]
    far = scenes.profile(far_pts, 80, rough=0.5, seed=21)
    scenes.mountain(px, far, 49, lambda x, y, side: LRED if y - far[x] < 1 and side > 0.5 else
                    RED if side > 0.6 and y - far[x] < 3 else MAGENTA,
                    lighting=scenes.profile(far_pts, 80))
    # Middle hills, dark red going to black, a bright rim where the sun catches the crest.
    mid_pts = [(0, 42), (10, 40), (22, 43), (34, 41), (46, 43), (60, 40), (70, 42), (79, 41)]
    mid = scenes.profile(mid_pts, 80, rough=0.6, seed=22)
    scenes.mountain(px, mid, 49, lambda x, y, side: YELLOW if y - mid[x] < 1 and side > 0.55 else
                    LRED if y - mid[x] < 1 else RED if y - mid[x] < 3 and side > 0.5 else
                    MAGENTA if y - mid[x] < 3 else BLACK, lighting=scenes.profile(mid_pts, 80))
    # The river in the valley, the sun's road on it.
    for y in range(HORIZON + 2, 50):
        t = (y - HORIZON - 2) / 10.0
        cx = sx + 1.5 * t + 2.0 * scenes.smooth(t)
        half = 0.5 + 3.0 * t
        for x in range(int(round(cx - half)), int(round(cx + half)) + 1):
            px.set(x, y, WHITE if abs(x + 0.5 - cx) < 0.7 and y % 2 else YELLOW if abs(x + 0.5 - cx) < 1.5
                   else LRED)
    # Near slopes, black, down to the river.
    left = scenes.profile([(0, 44), (6, 45), (11, 48), (14, 50)], 80, rough=0.3, seed=23)
    right = scenes.profile([(22, 50), (26, 46), (34, 45), (50, 46), (66, 45), (79, 44)], 80, rough=0.4,
                           seed=24)
    for x in range(80):
        if x <= 14:
            t = int(round(left[x]))
            px.rect(x, t, x, 49, BLACK)
            px.set(x, t, RED)
        if x >= 22:
            t = int(round(right[x]))
            px.rect(x, t, x, 49, BLACK)
            px.set(x, t, LRED if x < 40 else RED)
    # Birds over the sun.
    for bx, by in ((20, 16), (24, 14), (9, 20)):
        for dx, dy in ((-1, 0), (0, 1), (1, 0)):
            px.set(bx + dx, by + dy, BLACK)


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
    heading(cv, 3, "WHAT WE MAKE")
    offers = [("demos and intros", "text-mode art tools"),
              ("ANSI art packs", "PC speaker music"),
              ("menus for your BBS", "loaders with style")]
    for i, (a, b) in enumerate(offers):
        y = 5 + i
        cv.put(x + 1, y, 0xFE, LRED)
        cv.text(x + 3, y, a, GREY)
        cv.put(x + 23, y, 0xFE, LRED)
        cv.text(x + 25, y, b, GREY)
    heading(cv, 9, "CALL THE VALE")
    board = "THE DROWNED LANTERN"
    cv.text(x + 1, 11, board, WHITE)
    cv.text(x + 2 + len(board), 11, "BBS", LCYAN)
    cv.text(x + 27, 11, "node", DGREY)
    cv.text(x + 32, 11, "2", YELLOW)
    cv.text(x + 1, 12, b"555-0143 \xfa open all night \xfa 2400-14400", GREY)
    cv.text(x + 1, 12, "555-0143", YELLOW)
    cv.text(x + 1, 13, b"sysop Quarn \xfa file area VKQ \xfa new users", GREY)
    cv.text(x + 7, 13, "Quarn", WHITE)
    cv.text(x + 25, 13, "VKQ", WHITE)
    cv.text(x + 1, 14, "welcome on the first call", GREY)
    heading(cv, 16, "JOIN US")
    cv.text(x + 1, 18, "artists and coders wanted: leave a message", GREY)
    cv.text(x + 1, 19, b"for Quarn on node 2 and bring your best", GREY)
    cv.text(x + 19, 18, "message", WHITE)


def build():
    px = Pixels(80, 50)
    scene(px)
    cv = Canvas()
    px.to_canvas(cv)
    panel(cv)
    contents(cv)
    # The signature in the bottom-right corner, the very last cell left empty.
    scenes.signature(cv, 70, 24, "qrn/vkq", RED, YELLOW)
    cv.put(79, 24, 0x20, GREY, BLACK)
    return cv


_ = (CYAN, centre)
