"""Portrait of a woman with red hair, drawn by hand in drawn/11-portrait.txt: Quill's way, a dark contour
round every form, three flat steps of flesh inside it with a seam of shades where the light turns, the
hair in strands."""

import drawn
from piecekit import CRLF, RESET_HOME, simple

ROWS = 24


def build():
    return simple(drawn.canvas("11-portrait", ROWS), ending=RESET_HOME, tail=CRLF)
