"""The Duskwave logo at dusk, dripping, over its tagline: drawn by hand in drawn/07-duskwave.txt (the
letters themselves in drawn/logo.txt, which the menu shares)."""

import drawn
from piecekit import CRLF, RESET_HOME, simple

ROWS = 24


def build():
    return simple(drawn.canvas("07-duskwave", ROWS), ending=RESET_HOME, tail=CRLF)
