"""Tin robot with a blinking antenna, drawn by hand in drawn/15-robot.txt as Mosfet draws machines: tin
boxes edged in line work, each with one hard highlight and a thin reflected light on its shaded side.
Drawn without a clear, from the top-left corner."""

import drawn
from canvas import BLACK, GREY
from piecekit import RESET_HOME, simple


def build():
    cv = drawn.canvas("15-robot")
    cv.put(79, 24, 0x20, GREY, BLACK)
    return simple(cv, clear=False, ending=RESET_HOME)
