"""Still life, drawn by hand in drawn/16-teapot.txt in Tidepool's flat poster shapes: a blue glazed
teapot, a cup of tea and a lemon on a table in light from a window at the left, each object in flat
lit and shaded tones inside a contour heavier on its shaded side, the teapot's body turning round from
the window's highlight across a curved terminator to a darker rim."""

import drawn
from canvas import BLACK, GREY
from piecekit import CRLF, RESET_HOME, simple

ROWS = 24                     # one row short of the screen: the ending's CR LF must not scroll


def build():
    cv = drawn.canvas("16-teapot", ROWS)
    cv.put(79, ROWS - 1, 0x20, GREY, BLACK)
    return simple(cv, ending=RESET_HOME, tail=CRLF)
