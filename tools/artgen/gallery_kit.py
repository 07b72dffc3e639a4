"""What the gallery's pieces are written with beyond the viewer's: iCE colours in ANSI, BIN and XBin
files, a font of our own drawn glyph by glyph, cells matched to any font's glyphs, and a writer for the
animations that are drawn as they arrive over a modem."""

import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import ansi                                  # noqa: E402
from canvas import BLACK, BLANK_CHARS, FULL, Canvas, Cell, dist2   # noqa: E402
from fixtures import compress                # noqa: E402

ESC = b"\x1b"


# ---- iCE colours -----------------------------------------------------------------------------------

def ice_cells(cv):
    """The canvas as an ANSI file in iCE colours holds it: a bright background is the blink bit over its
    dark counterpart (SGR 5), a cell that shows only a background a full block of it. A blank cell says
    nothing of blink to the writer, which would leave the bit the cell before it set and show the blank
    bright; a full block carries its own. The bottom-right cell stays as it is: written, it would scroll."""
    out = cv.copy()
    last = out.cells[-1][-1]
    for row in out.cells:
        for c in row:
            if c is last:
                continue
            if c.ch in BLANK_CHARS or c.ch == FULL and c.fg == c.bg:
                c.ch, c.fg, c.bg, c.blink = FULL, c.bg if c.ch != FULL else c.fg, BLACK, False
            elif c.bg >= 8:
                c.bg, c.blink = c.bg & 7, True
    return out


def attribute(c):
    """A cell's attribute byte; a bright background sets bit 7 (iCE colours read it so)."""
    assert 0 <= c.fg < 16 and 0 <= c.bg < 16
    return (0x80 if c.blink or c.bg >= 8 else 0) | (c.bg & 7) << 4 | c.fg


def cell_bytes(cv):
    return bytes(b for row in cv.cells for c in row for b in (c.ch, attribute(c)))


# ---- XBin ------------------------------------------------------------------------------------------

XB_PALETTE, XB_FONT, XB_COMPRESS, XB_NON_BLINK = 0x01, 0x02, 0x04, 0x08


def xbin(cv, palette, font, font_height, ice=True):
    """An XBin of the canvas with its own palette (16 RGB of 0-255, stored as 6 bits) and font."""
    flags = XB_PALETTE | XB_FONT | XB_COMPRESS | (XB_NON_BLINK if ice else 0)
    head = b"XBIN\x1a" + struct.pack("<HHBB", cv.width, cv.height, font_height, flags)
    pal = bytes(v >> 2 for rgb in palette for v in rgb)
    assert len(pal) == 48 and len(font) == 256 * font_height
    return head + pal + bytes(font) + compress(cell_bytes(cv), cv.width)


# ---- glyphs of our own -----------------------------------------------------------------------------

class Font:
    """256 glyphs of 8 pixels by height, each a list of rows of 8 booleans."""

    def __init__(self, height):
        self.height = height
        self.glyphs = [[[False] * 8 for _ in range(height)] for _ in range(256)]

    def draw(self, code, inside):
        """Glyph code set where inside(x, y) holds, x and y the pixel's centre in 0..1."""
        h = self.height
        self.glyphs[code] = [[bool(inside((x + 0.5) / 8, (y + 0.5) / h)) for x in range(8)] for y in range(h)]

    def bitmap(self, code, rows):
        """Glyph code from strings of '#' and '.', centred in the cell."""
        top = (self.height - len(rows)) // 2
        g = [[False] * 8 for _ in range(self.height)]
        for j, line in enumerate(rows):
            left = (8 - len(line)) // 2
            for i, ch in enumerate(line):
                g[top + j][left + i] = ch == "#"
        self.glyphs[code] = g

    def bytes(self):
        out = bytearray()
        for g in self.glyphs:
            for row in g:
                out.append(sum(0x80 >> x for x in range(8) if row[x]))
        return bytes(out)


def match_cells(target, cols, rows, font, palette, codes):
    """A canvas whose every cell is the glyph of codes, in two colours, that shows best the cell's
    pixels of target (a function of the pixel (x, y), 8 x font.height a cell, giving a colour index):
    the cell's two commonest colours, every other pixel taken as the nearer of them, and the glyph
    whose ink differs least from where the brighter of them lies. Bright backgrounds are allowed."""
    h = font.height
    d = [[dist2(a, b) for b in palette] for a in palette]
    bits = {}
    for c in codes:
        v = 0
        for y in range(h):
            for x in range(8):
                if font.glyphs[c][y][x]:
                    v |= 1 << (y * 8 + x)
        bits[c] = v
    full = (1 << (8 * h)) - 1
    cv = Canvas(cols, rows)
    for cy in range(rows):
        for cx in range(cols):
            px = [target(cx * 8 + x, cy * h + y) for y in range(h) for x in range(8)]
            counts = {}
            for p in px:
                counts[p] = counts.get(p, 0) + 1
            order = sorted(counts, key=lambda c: (-counts[c], c))
            if len(order) == 1:
                cv.cells[cy][cx] = Cell(0x20, order[0], order[0])
                continue
            a, b = order[0], order[1]
            want = 0
            for k, p in enumerate(px):
                if p == b or p != a and d[p][b] < d[p][a]:
                    want |= 1 << k
            best = None
            for c in codes:
                # the glyph's ink in b over a, or (its ink where want is clear) in a over b
                for ink, fg, bg in ((bits[c], b, a), (full & ~bits[c], a, b)):
                    err = bin(ink ^ want).count("1")
                    if best is None or err < best[0]:
                        best = (err, c, fg, bg)
            _, c, fg, bg = best
            cv.cells[cy][cx] = Cell(c, fg, bg)
    return cv


# ---- animations ------------------------------------------------------------------------------------

class Animation:
    """An ANSI file meant to be watched as it arrives: cells written where the cursor is sent, the
    colours changed only where they must, never a scroll (nothing written into the bottom-right cell,
    no line feed on the last row). Keeps the screen it leaves, to check it and to skip what shows."""

    def __init__(self):
        self.out = bytearray(ansi.CLEAR)
        self.attr = None
        self.screen = Canvas(80, 25)
        self.at = (0, 0)

    def goto(self, x, y):
        if self.at == (x, y):
            return
        ax, ay = self.at
        if ay == y and x > ax:
            seq = ansi.cursor_forward(x - ax)
        elif (x, y) == (0, 0):
            seq = ESC + b"[H"
        else:
            seq = ESC + b"[%d;%dH" % (y + 1, x + 1)
        self.out += seq
        self.at = (x, y)

    def put(self, x, y, cell, force=False):
        """Writes one cell unless the screen shows it already."""
        assert (x, y) != (79, 24), "the bottom-right cell would scroll"
        if not force and self.screen.cells[y][x].looks() == cell.looks():
            return
        self.goto(x, y)
        params, self.attr = ansi.sgr_params(self.attr, cell)
        if params:
            self.out += ansi.sgr_bytes(params)
        self.out.append(cell.ch)
        self.screen.cells[y][x] = cell.copy()
        self.at = (x + 1, y) if x < 79 else (0, y + 1)

    def cells(self, cv, x0=0, y0=0, order=None, transparent=False):
        """The canvas's cells at (x0, y0), row by row (or in the order given, a list of (x, y))."""
        order = order or [(x, y) for y in range(cv.height) for x in range(cv.width)]
        for x, y in order:
            c = cv.cells[y][x]
            if transparent and c.is_blank():
                continue
            if (x0 + x, y0 + y) != (79, 24):
                self.put(x0 + x, y0 + y, c)

    def text(self, x, y, s, fg, bg=0):
        for i, ch in enumerate(s.encode("cp437")):
            self.put(x + i, y, Cell(ch, fg, bg))

    def pause(self, n):
        """About n bytes of nothing to see: the cursor saved and put back, a beat at modem speed."""
        self.out += (ESC + b"[s" + ESC + b"[u") * max(1, n // 6)

    def bytes(self):
        return bytes(self.out) + ansi.RESET_HOME
