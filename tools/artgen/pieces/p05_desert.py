"""Desert dunes after sunset and a caravan on the far ridge, drawn by hand in drawn/05-dunes.txt, in
Nightjar's flat bands and silhouettes: ochre faces to the afterglow, red-brown slip faces. The end-of-file byte shows as an arrow at the start of the last
row: the page is drawn with that row's start to match."""

import drawn
from canvas import BLACK, GREY
from piecekit import EOF, RESET_HOME, with_touches


def build():
    cv = drawn.canvas("05-dunes")
    cv.put(79, 24, 0x20, GREY, BLACK)
    base = cv.copy()
    cv.put(0, 24, 0x1A, GREY, BLACK)
    base.put(0, 24, 0x20, GREY, BLACK)
    return with_touches(cv, base, lambda w: None, ending=RESET_HOME, tail=EOF)
