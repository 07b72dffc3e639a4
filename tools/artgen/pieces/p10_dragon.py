"""Green dragon breathing fire, drawn by hand in drawn/10-wyrm.txt in Sable's heavy ramps from one light:
the fire in front of the jaws is the only light, and the green ramp bends round the head about it,
falling to black down the neck."""

import drawn
from canvas import BLACK, GREY
from piecekit import RESET_HOME, simple


def build():
    cv = drawn.canvas("10-wyrm")
    cv.put(79, 24, 0x20, GREY, BLACK)
    return simple(cv, ending=RESET_HOME)
