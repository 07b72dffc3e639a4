"""Portrait of a woman with red hair, drawn by hand in drawn/11-portrait.txt: Quill's way, a dark contour
round the forms, the face in planes of one flesh ramp turning with the light, the hair in strands with
clumps of light."""

import drawn
from piecekit import CRLF, RESET_HOME, simple

ROWS = 24


def build():
    return simple(drawn.canvas("11-portrait", ROWS), ending=RESET_HOME, tail=CRLF)
