"""A wave breaking, drawn by hand in ASCII in drawn/19-swell.txt: the density of the printable characters
for the light. Written without the opening clear, from the top left over whatever the screen held."""

import drawn
from piecekit import RESET_HOME, simple


def build():
    return simple(drawn.canvas("19-swell"), clear=False, ending=RESET_HOME)
