"""Shared pieces of the advert screens: the BRIMVALE logo and a few text and ornament helpers.

Everything draws into the art generator's Canvas and Pixels layers; nothing here writes bytes.
"""

import blockfont
from canvas import BLUE, CYAN, LBLUE, LCYAN, WHITE

# Ice chrome, one colour a pixel row of the stretched letters (14 rows): white sky at the top, a hard
# dark cyan horizon below the middle, the ground lighting up again towards the foot as polished metal
# does. Neighbouring rows pair up into cells as one bright colour over a dark one (or the same twice).
ICE = [WHITE, WHITE, LCYAN, LCYAN, LCYAN, CYAN, CYAN, CYAN, LBLUE, LBLUE, LBLUE, LBLUE, LCYAN, LCYAN]
ICE_SHADOW = BLUE

# Which font row each row of the stretched letters repeats: the font's 12 rows with the middle bar and
# the lower bowl drawn one row taller.
STRETCH = [0, 1, 2, 3, 4, 4, 5, 6, 7, 8, 8, 9, 10, 11]


def stretched(word, rows=STRETCH, spacing=1):
    """The word's ink from the block font, its rows repeated as rows says."""
    bm = blockfont.ink(word, spacing)
    return [bm[r] for r in rows]


def logo(px, x0, y0, word, colours, shadow, shadow_offset=(2, 1), rows=STRETCH):
    """A block-letter word filled with a vertical ramp (colours[y] for pixel row y, a colour or a tone)
    over a drop shadow. Returns its width in pixels."""
    bm = stretched(word, rows)
    w, h = len(bm[0]), len(bm)
    dx, dy = shadow_offset
    for y in range(h):
        for x in range(w):
            if bm[y][x]:
                px.set(x0 + x + dx, y0 + y + dy, shadow)
    for y in range(h):
        for x in range(w):
            if bm[y][x]:
                px.set(x0 + x, y0 + y, colours[y])
    return w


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
