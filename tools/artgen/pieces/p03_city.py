"""City at night, drawn by hand in drawn/03-city.txt: a skyline in three ranks under a full moon, the
street lit along the embankment and the river carrying the lights."""

import drawn
from canvas import BLACK, GREY, LRED
from piecekit import RESET_HOME, with_touches

SPIRE = (35, 0)                 # the tallest tower's warning light, above its mast


def build():
    cv = drawn.canvas("03-city")
    cv.put(79, 24, 0x20, GREY, BLACK)

    # The warning lights blink; they are put on last, the cursor going back to where the picture ended.
    blinking = [SPIRE, (56, 5), (14, 12)]
    for x, y in blinking[1:]:
        cv.put(x, y, 0xF9, LRED, cv.get(x, y).bg)
    final = cv.copy()
    for x, y in blinking:
        final.get(x, y).blink = True
    base = final.copy()
    for x, y in blinking:
        b = base.get(x, y)
        b.ch, b.blink = 0x20, False
        b.bg = BLACK if y == 0 else b.bg

    def touch(w):
        w.save()
        for x, y in blinking[1:]:
            w.goto(x, y)
            w.glyph(final.get(x, y))
        w.goto(SPIRE[0], SPIRE[1] + 1)
        w.up()
        w.glyph(final.get(*SPIRE))
        w.restore()
    return with_touches(final, base, touch, ending=RESET_HOME)
