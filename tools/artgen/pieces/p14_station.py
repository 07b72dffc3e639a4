"""Orbital station over a blue world, drawn by hand in drawn/14-station.txt as Mosfet draws machines:
the station in line work lit from the upper left, the world's blue thrown back under its hub, the limb
below with its air, day and night."""

import drawn
from canvas import BLACK, GREY
from piecekit import simple


def build():
    cv = drawn.canvas("14-station")
    cv.put(79, 24, 0x20, GREY, BLACK)
    # This one ends with the cursor at the start of the bottom row, its last colours still in force.
    return simple(cv, ending=b"\x1b[25;1H")
