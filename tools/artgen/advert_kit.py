"""Shared pieces of the two advert screens: the BRIMVALE logo, small ornaments and text helpers.

Everything draws into the art generator's Canvas and Pixels layers; nothing here writes bytes.
"""

import blockfont
from canvas import (BLACK, BLUE, CYAN, DARK, DGREY, FULL, GREY, LBLUE, LCYAN, LIGHT, MEDIUM, WHITE,
                    Steps)

# Ice chrome, one step a cell row from the top of the letters: lit white, a cyan sky, the dark horizon,
# then the ground lighting up again towards the foot (as polished metal reflects).
ICE = Steps([(FULL, WHITE, GREY), (DARK, WHITE, CYAN), (MEDIUM, LCYAN, CYAN),
             (LIGHT, CYAN, BLUE), (MEDIUM, LBLUE, BLUE), (DARK, LCYAN, BLUE)])
# The colour of the lit (left) rim of each stroke, one per pixel row of the 12-row font.
ICE_RIM = [WHITE, WHITE, WHITE, WHITE, LCYAN, LCYAN, CYAN, LBLUE, LBLUE, LCYAN, LCYAN, LCYAN]
# The shadowed (right) rim of each stroke.
ICE_DARK = [GREY, GREY, CYAN, CYAN, CYAN, BLUE, BLUE, BLUE, BLUE, BLUE, CYAN, CYAN]


def logo(px, x0, y0, word, steps, rim, dark, shadow, shadow_offset=(2, 1)):
    """A block-letter word with a vertical ramp (steps, one step a cell row), a lit left rim and a
    shadowed right rim (rim[y] / dark[y] per pixel row) and a drop shadow behind it. Returns its width."""
    bm = blockfont.ink(word)
    w = len(bm[0])

    def ink(x, y):
        return 0 <= x < w and 0 <= y < blockfont.HEIGHT and bm[y][x]

    def fill(x, y):
        if not ink(x - 1, y):
            return rim[y]
        if not ink(x + 1, y):
            return dark[y]
        return (steps, (y // 2) / float(len(steps.steps) - 1))
    blockfont.draw(px, x0, y0, word, fill, shadow=shadow, shadow_offset=shadow_offset)
    return w


def spaced(s):
    return " ".join(s)


def centre(cv, y, s, fg, x0=0, x1=79, bg=None):
    """Writes s centred between columns x0 and x1 (inclusive); returns its first column."""
    data = s.encode("cp437") if isinstance(s, str) else s
    x = x0 + (x1 - x0 + 1 - len(data)) // 2
    cv.text(x, y, data, fg, bg)
    return x


def rule(cv, y, x0, x1, colours, ch=0xC4, bg=None):
    """A horizontal line that brightens from both ends towards the middle through colours."""
    n = x1 - x0 + 1
    for i in range(n):
        d = min(i, n - 1 - i) / max(1.0, (n - 1) / 2.0)
        c = colours[min(len(colours) - 1, int(d * len(colours)))]
        cv.put(x0 + i, y, ch, c, bg)


def fade_line(cv, y, x0, x1, fg, towards_right=True, bg=None):
    """Shade glyphs thinning out along a row: 0xDB 0xB2 0xB1 0xB0 then dots, as a bar tail."""
    seq = [FULL, DARK, MEDIUM, LIGHT, 0xFA]
    n = x1 - x0 + 1
    for i in range(n):
        k = min(len(seq) - 1, i * len(seq) // n)
        x = x0 + i if towards_right else x1 - i
        cv.put(x, y, seq[k], fg, BLACK if bg is None else bg)


def highlight(cv, x, y, s, fg, first):
    """Text with its capitals picked out in first."""
    cv.text(x, y, s, fg)
    for i, ch in enumerate(s):
        if ch.isupper() or ch.isdigit():
            cv.put(x + i, y, ch, first)

