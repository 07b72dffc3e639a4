"""The viewer's menu screen: the picture drawn by hand in drawn/menu.txt (the DUSKWAVE logo over a dusk
sky, palms and sea), and over it the catalogue window's frame (top edge on row 12 with the quit hint, sides
on columns 16 and 66, bottom on row 20) and the line of keys, which the viewer's list relies on."""

import catalogue
import drawn
import sauce
from canvas import BLACK, DGREY, GREY, MAGENTA, RED, WHITE, YELLOW

FRAME_TOP, FRAME_BOTTOM, FRAME_LEFT, FRAME_RIGHT = 12, 20, 16, 66
LIST_ATTR_BG = GREY
TITLE = b"Press\xc4<ESC>\xc4to\xc4quit"
RECORD = sauce.bin_record("Duskwave: the viewer's menu", "Copperfox", catalogue.GROUP, catalogue.DATE)


def build():
    cv = drawn.canvas("menu")
    frame(cv)

    text = b" DUSKWAVE \xfa A VKQ ART PACK \xfa 19 PIECES BY 6 ARTISTS \xfa \x18\x19 SELECT \xfa ENTER VIEW "
    x = (80 - len(text)) // 2
    cv.fill(0, 24, 79, 24, 0x20, GREY, BLACK)
    cv.text(x, 24, text, DGREY, BLACK)
    for word, fg in ((b"DUSKWAVE", YELLOW), (b"VKQ", WHITE), (b"\x18\x19", YELLOW), (b"ENTER", YELLOW)):
        i = text.index(word)
        cv.text(x + i, 24, word, fg)
    for i, b in enumerate(text):
        if b == 0xFA:
            cv.put(x + i, 24, b, MAGENTA)
    return cv


def frame(cv):
    """The catalogue window: a grey panel lit from the top left, with a shadow to the bottom right."""
    t, b, l, r = FRAME_TOP, FRAME_BOTTOM, FRAME_LEFT, FRAME_RIGHT
    cv.fill(l, t, r, b, 0x20, RED, GREY)
    cv.hline(l + 1, r - 1, t, 0xC4, WHITE, GREY)
    cv.vline(l, t + 1, b - 1, 0xB3, WHITE, GREY)
    cv.hline(l + 1, r - 1, b, 0xC4, DGREY, GREY)
    cv.vline(r, t + 1, b - 1, 0xB3, DGREY, GREY)
    cv.put(l, t, 0xDA, WHITE, GREY)
    cv.put(r, t, 0xBF, DGREY, GREY)
    cv.put(l, b, 0xC0, WHITE, GREY)
    cv.put(r, b, 0xD9, DGREY, GREY)
    # The quit hint in the top edge, its words joined by the edge's own line.
    x = l + 1 + (r - l - 1 - len(TITLE)) // 2
    cv.put(x - 1, t, 0xB4, WHITE, GREY)
    cv.put(x + len(TITLE), t, 0xC3, WHITE, GREY)
    for i, ch in enumerate(TITLE):
        cv.put(x + i, t, ch, BLACK if ch == 0xC4 else RED, GREY)
    for i in range(5):
        cv.put(x + 6 + i, t, TITLE[6 + i], BLACK if TITLE[6 + i] in b"<>" else RED, GREY)
    # Shadow: one column right, one row below.
    for y in range(t + 1, b + 2):
        cv.put(r + 1, y, 0x20, BLACK, BLACK)
    for x in range(l + 1, r + 2):
        cv.put(x, b + 1, 0x20, BLACK, BLACK)
