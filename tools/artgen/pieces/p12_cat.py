"""Black cat on a windowsill by moonlight, drawn by hand in drawn/12-cat.txt in Quill's outlines and
three flat steps: black against the glass, the moonlight from behind it on the edge of its fur in
tapering strands, velvet curtains either side. Drawn without a clear, from the top-left corner."""

import drawn
from canvas import BLACK, GREY
from piecekit import RESET_HOME, simple


def build():
    cv = drawn.canvas("12-cat")
    cv.put(79, 24, 0x20, GREY, BLACK)
    return simple(cv, clear=False, ending=RESET_HOME)
