"""A brass orrery, drawn by hand in drawn/13-orrery.txt as Mosfet draws machines: a side elevation in
line art on a blueprint's blue. A glint beside the sun is put on by hand after the picture, across and
then up and down by cursor moves, the cursor saved and restored around it; the end-of-file byte lands at
the start of the last row."""

import drawn
from canvas import BLUE, GREY, LBLUE, WHITE
from piecekit import EOF, RESET_HOME, with_touches


def build():
    final = drawn.canvas("13-orrery")
    sx, sy = 33, 2
    points = {(sx - 1, sy): 0xC4, (sx, sy): 0xC5, (sx + 1, sy): 0xC4, (sx, sy - 1): 0xB3, (sx, sy + 1): 0xB3}
    base = final.copy()
    for (x, y), ch in points.items():
        base.put(x, y, 0x20, GREY, BLUE)
        final.put(x, y, ch, WHITE if ch == 0xC5 else LBLUE, BLUE)
    final.put(0, 24, 0x1A, GREY, 0)
    base.put(0, 24, 0x20, GREY, 0)

    def touch(w):
        w.save()
        w.goto(sx - 1, sy)
        w.cells(final, sx - 1, sy, 3)
        w.back()
        w.back()
        w.up()
        w.glyph(final.get(sx, sy - 1))
        w.goto(sx, sy + 1)
        w.glyph(final.get(sx, sy + 1))
        w.restore()
    return with_touches(final, base, touch, ending=RESET_HOME, tail=EOF)
