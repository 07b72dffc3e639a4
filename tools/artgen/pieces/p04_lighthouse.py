"""Lighthouse on the cliffs, drawn by hand in drawn/04-headland.txt: the tower in red and white bands on a
headland at the right, its lantern lit and its beams reaching across the night, a thin moon to the left
laying its road on the sea, surf at the cliff's foot.

The two-screen version of this piece is kept for a gallery that scrolls (build_tall, written by
build.py --tall).
"""

import drawn
from canvas import BLACK, GREY
from piecekit import simple
from pieces.p04_lighthouse_tall import build as build_tall  # noqa: F401  (the gallery's version)


def build():
    cv = drawn.canvas("04-headland")
    cv.put(79, 24, 0x20, GREY, BLACK)
    return simple(cv)
