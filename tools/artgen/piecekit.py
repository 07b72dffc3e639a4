"""What a piece module hands back: the page it means to show and the bytes that show it."""

from ansi import CRLF, EOF, RESET_HOME, Writer  # noqa: F401  (re-exported for the pieces)


class Piece:
    def __init__(self, canvas, data):
        self.canvas = canvas     # every row of the page as it should stand at the end
        self.data = data


def simple(canvas, clear=True, ending=RESET_HOME, tail=b"", use39=False):
    w = Writer(clear, use39).canvas(canvas)
    w.raw(ending + tail)
    return Piece(canvas, w.bytes())


def with_touches(canvas, base, touch, clear=True, ending=RESET_HOME, tail=b"", use39=False):
    """Draws base (canvas with some cells left out), then touch(writer) adds the rest by hand."""
    w = Writer(clear, use39).canvas(base)
    touch(w)
    w.raw(ending + tail)
    return Piece(canvas, w.bytes())
