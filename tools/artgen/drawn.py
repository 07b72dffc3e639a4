"""Reads a piece drawn by hand: a text source edited cell by cell, turned into a Canvas as it stands.

The source is a list of layers, painted in order, each later one over the earlier:

    legend                      one attribute a line: KEY FG BG, colours 0-15 and 0-7
    a 14 6                      (a key is any one character but space)
    end

    pixels [X Y]                half-block pixels, 80 x 50 to a screen: one character a pixel, a hex digit
    ..0011eeee..                0-f for its colour, "." for none (what lies under it shows); X is the first
    end                         cell column, Y the first pixel row (even: a cell's top half)

    brushes                     one brush a line: KEY GLYPH FG BG [blink], a glyph and its colours picked
    1 ░ 6 0                     together, as an editor's palette of shading steps holds them ("sp" for
    k sp 0 0                    a space)
    end
    brush [X Y]                 one brush key a cell, for areas shaded step by step along a ramp; a space
    1123                        or "." leaves the cell under it untouched
    end

    cells [X Y]                 the glyph layer: one character a cell, as CP437 shows it (so a row reads
    ░▒▓█▀▄                      as the screen does); paired with the colours block that follows it
    end
    colours [X Y]               the colour layer: one legend key a cell; a space leaves the cell under it
    aabbbc                      untouched, whatever its glyph says
    end

    use OTHER [X Y]             another source of the same folder painted here, whole (its own legend)
    text X Y FG BG words...     a line of text, for signatures and captions

Two pixels of one cell must not both be bright (16-colour text has no bright background); a cell of two
bright pixels is an error that names it, for the artist to mend, as the editor would refuse it. A line
longer than its layer is wide is an error too; shorter lines are padded with nothing.

Nothing here computes the picture: every cell is where the source puts it.
"""

import os

from canvas import BLACK, FULL, LOWER, SPACE, UPPER, Canvas

HERE = os.path.dirname(os.path.abspath(__file__))
FOLDER = os.path.join(HERE, "drawn")

# Unicode as an editor's font shows CP437, back to the byte.
CP437 = {ch: b for b, ch in enumerate(bytes(range(256)).decode("cp437")) if b >= 0x20}
CP437["\u00a0"] = 0xFF


class SourceError(ValueError):
    pass


def path_of(name):
    return os.path.join(FOLDER, name + ".txt")


def blocks(name):
    """(kind, args, lines, line number) for each block of the source, in order."""
    with open(path_of(name), encoding="utf-8") as f:
        lines = f.read().split("\n")
    out = []
    i = 0
    while i < len(lines):
        line = lines[i]
        words = line.split()
        i += 1
        if not words or line.startswith("#"):
            continue
        kind = words[0]
        if kind in ("legend", "pixels", "cells", "colours", "brushes", "brush"):
            start = i
            body = []
            while i < len(lines) and lines[i].rstrip() != "end":
                body.append(lines[i])
                i += 1
            if i == len(lines):
                raise SourceError("%s:%d: %s block without its end" % (name, start, kind))
            i += 1
            out.append((kind, words[1:], body, start + 1))
        elif kind in ("use", "text"):
            out.append((kind, words[1:], [line], i))
        else:
            raise SourceError("%s:%d: no such block %r" % (name, i, kind))
    return out


def origin(args, name, at):
    if not args:
        return 0, 0
    try:
        return int(args[0]), int(args[1])
    except (IndexError, ValueError):
        raise SourceError("%s:%d: an origin is two numbers" % (name, at))


def paint(cv, name, x0=0, y0=0):
    """Paints source NAME onto cv with its top left at cell (x0, y0)."""
    legend = {}
    brushes = {}
    pending = None          # the cells block waiting for its colours
    for kind, args, body, at in blocks(name):
        if kind == "legend":
            for n, line in enumerate(body):
                w = line.split()
                if not w or w[0].startswith("#"):
                    continue
                if len(w) < 3 or len(w[0]) != 1:
                    raise SourceError("%s:%d: a legend line is KEY FG BG" % (name, at + n))
                fg, bg = int(w[1]), int(w[2])
                if not (0 <= fg < 16 and 0 <= bg < 8):
                    raise SourceError("%s:%d: colours out of range" % (name, at + n))
                legend[w[0]] = (fg, bg)
        elif kind == "brushes":
            for n, line in enumerate(body):
                w = line.split()
                if not w or w[0].startswith("#"):
                    continue
                if w[1:2] == ["sp"]:        # a space, which a line cannot show between words
                    w[1] = " "
                if len(w) < 4 or len(w[0]) != 1 or len(w[1]) != 1 or w[1] not in CP437:
                    raise SourceError("%s:%d: a brush is KEY GLYPH FG BG [blink]" % (name, at + n))
                brushes[w[0]] = (CP437[w[1]], int(w[2]), int(w[3]), w[4:] == ["blink"])
        elif kind == "brush":
            x, y = origin(args, name, at)
            for n, line in enumerate(body):
                for i, key in enumerate(line):
                    if key in ". ":
                        continue
                    if key not in brushes:
                        raise SourceError("%s:%d: brush %r not among the brushes" % (name, at + n, key))
                    ch, fg, bg, blink = brushes[key]
                    put(cv, x0 + x + i, y0 + y + n, ch, fg, bg, blink)
        elif kind == "pixels":
            x, y = origin(args, name, at)
            pixels(cv, body, x0 + x, 2 * y0 + y, name, at)
        elif kind == "cells":
            pending = (origin(args, name, at), body, at)
        elif kind == "colours":
            if pending is None:
                raise SourceError("%s:%d: a colours block with no cells block before it" % (name, at))
            cells(cv, pending, (origin(args, name, at), body, at), legend, x0, y0, name)
            pending = None
        elif kind == "use":
            x, y = origin(args[1:], name, at)
            paint(cv, args[0], x0 + x, y0 + y)
        elif kind == "text":
            w = body[0].split(None, 5)
            x, y, fg, bg = (int(v) for v in w[1:5])
            for i, ch in enumerate(w[5] if len(w) > 5 else ""):
                put(cv, x0 + x + i, y0 + y, CP437[ch], fg, bg)
    if pending is not None:
        raise SourceError("%s:%d: a cells block with no colours block after it" % (name, pending[2]))


def put(cv, x, y, ch, fg, bg, blink=False):
    if cv.inside(x, y):
        c = cv.cells[y][x]
        c.ch, c.fg, c.bg, c.blink = ch, fg, bg, blink


def top_bottom(cell):
    return cell.colour_top(), cell.colour_bottom()


def pixels(cv, body, x0, py0, name, at):
    grid = {}
    for n, line in enumerate(body):
        if len(line) > cv.width:
            raise SourceError("%s:%d: %d pixels, wider than the screen" % (name, at + n, len(line)))
        for i, ch in enumerate(line):
            if ch in ". ":
                continue
            try:
                grid[(x0 + i, py0 + n)] = int(ch, 16)
            except ValueError:
                raise SourceError("%s:%d: %r is no colour" % (name, at + n, ch))
    for cx, cy in sorted({(x, y // 2) for x, y in grid}):
        if not cv.inside(cx, cy):
            continue
        under_t, under_b = top_bottom(cv.cells[cy][cx])
        t = grid.get((cx, 2 * cy), under_t)
        b = grid.get((cx, 2 * cy + 1), under_b)
        if t == b:
            put(cv, cx, cy, FULL, t, BLACK) if t >= 8 else put(cv, cx, cy, SPACE, BLACK, t)
        elif b < 8:
            put(cv, cx, cy, UPPER, t, b)
        elif t < 8:
            put(cv, cx, cy, LOWER, b, t)
        else:
            row = at + 2 * cy - py0 - (cy * 2 + 1 - py0 > len(body))
            raise SourceError("%s:%d: cell %d,%d pairs two bright pixels (%x over %x)" % (name, row, cx, cy, t, b))


def cells(cv, glyph_block, colour_block, legend, x0, y0, name):
    (gx, gy), glyphs, gat = glyph_block
    (kx, ky), keys, kat = colour_block
    if (gx, gy) != (kx, ky) or len(glyphs) != len(keys):
        raise SourceError("%s:%d: the glyph and colour layers differ in place or height" % (name, kat))
    for n, (g, k) in enumerate(zip(glyphs, keys)):
        if len(g) > cv.width or len(k) > cv.width:
            raise SourceError("%s:%d: a row wider than the screen" % (name, gat + n))
        for i, key in enumerate(k):
            if key == " ":
                continue
            if key not in legend:
                raise SourceError("%s:%d: key %r not in the legend" % (name, kat + n, key))
            ch = g[i] if i < len(g) else " "
            if ch not in CP437:
                raise SourceError("%s:%d: %r is no CP437 glyph" % (name, gat + n, ch))
            fg, bg = legend[key]
            put(cv, x0 + gx + i, y0 + gy + n, CP437[ch], fg, bg)


def canvas(name, height=25, base=None):
    """The screen source NAME draws, over a black page or over base."""
    cv = base if base is not None else Canvas(80, height)
    paint(cv, name)
    return cv


def main():
    """Renders a source to PNG with the render tool, to look at while drawing:
    python3 tools/artgen/drawn.py NAME OUT.png [ROWS]"""
    import subprocess
    import sys
    import tempfile

    import ansi
    name, out = sys.argv[1], sys.argv[2]
    rows = int(sys.argv[3]) if len(sys.argv) > 3 else 25
    data = ansi.piece(canvas(name, rows))
    root = os.path.normpath(os.path.join(HERE, "..", ".."))
    with tempfile.NamedTemporaryFile(suffix=".ans") as f:
        f.write(data)
        f.flush()
        subprocess.run([os.path.join(root, "build", "bin", "render"), f.name, "--out", out], check=True,
                       stdout=subprocess.DEVNULL)


if __name__ == "__main__":
    main()
