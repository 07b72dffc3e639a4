"""Mix tape cassette, side A, drawn by hand in drawn/17-cassette.txt as a flat poster in Tidepool's way:
the red shell with lit and shaded bevels, the label with its title and tracks, the window's two reels.
The end-of-file byte shows as an arrow at the start of the last row: the page is drawn with that row's
start to match."""

import drawn
from canvas import BLACK, GREY
from piecekit import EOF, RESET_HOME, with_touches


def build():
    cv = drawn.canvas("17-cassette")
    cv.put(79, 24, 0x20, GREY, BLACK)
    base = cv.copy()
    cv.put(0, 24, 0x1A, GREY, BLACK)        # the end-of-file byte lands at the start of the last row
    base.put(0, 24, 0x20, GREY, BLACK)
    return with_touches(cv, base, lambda w: None, ending=RESET_HOME, tail=EOF)
