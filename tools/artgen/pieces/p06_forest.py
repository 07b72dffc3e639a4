"""Pine forest in the morning mist, drawn by hand in drawn/06-forest.txt in Nightjar's flat bands and
silhouettes: four ranks of pines in soft drooping tiers, each tree drawn on its own and each rank paler
with distance, the mist lying between them, a stag on the knoll, two black pines framing the clearing,
the pool at their foot giving it back."""

import drawn
from canvas import BLACK, GREY
from piecekit import simple


def build():
    cv = drawn.canvas("06-forest")
    cv.put(79, 24, 0x20, GREY, BLACK)
    # This one ends on its last glyph: its colours stay in force.
    return simple(cv, ending=b"")
