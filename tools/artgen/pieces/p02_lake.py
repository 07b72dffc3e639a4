"""Mountain lake in the cold light before sunrise, drawn by hand in drawn/02-lake.txt in Nightjar's flat
bands and silhouettes: three peaks, white snow on their lit faces and cyan on the faces turned away, the
far shore's pines, and their reflection drawn row by row, foreshortened and broken by the ripples."""

import drawn
from canvas import BLACK, GREY
from piecekit import CRLF, RESET_HOME, simple


ROWS = 24                     # one row short of the screen: the ending's CR LF must not scroll


def build():
    cv = drawn.canvas("02-lake", ROWS)
    cv.put(79, ROWS - 1, 0x20, GREY, BLACK)
    return simple(cv, ending=RESET_HOME, tail=CRLF)
