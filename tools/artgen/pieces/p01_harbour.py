"""Fishing harbour at sunset, drawn by hand in drawn/01-harbour.txt in Nightjar's flat bands and
silhouettes: the quay's houses and crane at the left, the boat at the right, the sun half set between
them, its road and the reflections broken on the water."""

import drawn
from canvas import BLACK, GREY
from piecekit import simple


def build():
    cv = drawn.canvas("01-harbour")
    cv.put(79, 24, 0x20, GREY, BLACK)
    return simple(cv)
