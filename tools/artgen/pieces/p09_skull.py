"""Skull and a candle in the dark: drawn by hand in drawn/09-skull.txt, the bone lit warm from the candle
on the right, the flame's tip flickering (blinking)."""

import drawn
from piecekit import RESET_HOME, simple


def build():
    return simple(drawn.canvas("09-skull"), ending=RESET_HOME, use39=True)
