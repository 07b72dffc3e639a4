"""Shapes drawn in the picture as it is seen, and turned into cells that use every block glyph.

The text screen is 720x400 pixels shown on a 4:3 monitor, so a cell is a little taller than wide. The
drawing here is done in a square space of 640 units across and 19.2 a text row down (480 for 25 rows),
where a circle is a circle on the monitor. It is sampled 4x4 a cell; each cell then takes the glyph
that shows its samples best: one colour, the upper, lower, left or right half block in two, or, where
two colours meet along an edge that no half block follows (or in an ordered dither), a shade of one
over the other. So shades appear only between two colours, and edges fall on half blocks of all four
kinds.

Colours are PC colours 0-15; a sample is None where nothing was drawn, and shows what the canvas
under it already holds. A sample may also be a shade asked for by name, (glyph, fg, bg) as mix() makes
it: a cell most of whose samples ask for one shows it, where the painter wants a seam between two
colours.
"""

import math

from canvas import DARK, LEFT, LIGHT, LOWER, MEDIUM, RGB, RIGHT, SPACE, UPPER, bayer, crossings, dist2, solid

SUB = 4
UNIT_X = 640.0 / (80 * SUB)           # units a sample across
ROW = 19.2                            # units a text row down
UNIT_Y = ROW / SUB
PY = ROW / 2                          # units a half-block pixel down
SHADES = ((LIGHT, 0.25), (MEDIUM, 0.5), (DARK, 0.75))

_D = [[dist2(a, b) for b in RGB] for a in RGB]


def _blend(fg, bg, f):
    return tuple(p * f + q * (1 - f) for p, q in zip(RGB[fg], RGB[bg]))


_BLEND = {(fg, bg, f): _blend(fg, bg, f) for fg in range(16) for bg in range(16) for _, f in SHADES}


class Raster:
    """rows text rows of cols columns. row is the units a text row stands down: ROW for the VGA's 16-row
    font, ROW / 2 for its 8-row one at 50 rows a screen. ice lets a cell's background be a bright colour,
    as iCE colours show it."""

    def __init__(self, rows=25, cols=80, row=ROW, ice=False):
        self.rows, self.cols, self.row, self.ice = rows, cols, row, ice
        self.unit_y, self.py = row / SUB, row / 2
        self.w, self.h = cols * SUB, rows * SUB
        self.px = [[None] * self.w for _ in range(self.h)]

    @property
    def height(self):
        return self.rows * self.row

    @property
    def width(self):
        return self.cols * 8.0

    def _span(self, x0, y0, x1, y1):
        """The samples whose centres lie in the box, as index ranges."""
        i0 = max(0, int(math.ceil(x0 / UNIT_X - 0.5)))
        i1 = min(self.w - 1, int(math.floor(x1 / UNIT_X - 0.5)))
        j0 = max(0, int(math.ceil(y0 / self.unit_y - 0.5)))
        j1 = min(self.h - 1, int(math.floor(y1 / self.unit_y - 0.5)))
        return range(i0, i1 + 1), range(j0, j1 + 1)

    def paint(self, f, x0=0.0, y0=0.0, x1=None, y1=None):
        """Every sample in the box set to f(x, y) (its centre, in units) unless that is None."""
        xs, ys = self._span(x0, y0, self.width if x1 is None else x1, self.height if y1 is None else y1)
        for j in ys:
            y = (j + 0.5) * self.unit_y
            row = self.px[j]
            for i in xs:
                c = f((i + 0.5) * UNIT_X, y)
                if c is not None:
                    row[i] = c

    def rect(self, x0, y0, x1, y1, c):
        self.paint(lambda x, y: c, x0, y0, x1, y1)

    def block(self, x0, y0, x1, y1, c):
        """A rectangle on the half-block grid: cells x0..x1 across (halves allowed), half-block pixel
        rows y0..y1 down, inclusive."""
        self.rect(8 * x0, self.py * y0, 8 * (x1 + 1) - 0.01, self.py * (y1 + 1) - 0.01, c)

    def grid_polygon(self, pts, c):
        """A polygon given in cells across and half-block pixels down."""
        self.polygon([(8 * x, self.py * y) for x, y in pts], c)

    def ellipse(self, cx, cy, rx, ry, c):
        self.paint(lambda x, y: c if ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1 else None,
                   cx - rx, cy - ry, cx + rx, cy + ry)

    def disc(self, cx, cy, r, c):
        self.ellipse(cx, cy, r, r, c)

    def polygon(self, pts, c):
        """Even-odd fill of the polygon; c a colour or a function of (x, y)."""
        ys = [p[1] for p in pts]
        xs_all = [p[0] for p in pts]
        _, rows = self._span(min(xs_all), min(ys), max(xs_all), max(ys))
        for j in rows:
            yc = (j + 0.5) * self.unit_y
            xs = crossings(pts, yc)
            for xa, xb in zip(xs[::2], xs[1::2]):
                cols, _ = self._span(xa, 0, xb, 0)
                for i in cols:
                    self.px[j][i] = c((i + 0.5) * UNIT_X, yc) if callable(c) else c

    def line(self, x0, y0, x1, y1, width, c):
        """A stroke of the given width between two points, round at its ends."""
        dx, dy = x1 - x0, y1 - y0
        n2 = dx * dx + dy * dy or 1e-9
        h = width / 2.0

        def f(x, y):
            t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / n2))
            return c if (x - x0 - t * dx) ** 2 + (y - y0 - t * dy) ** 2 <= h * h else None
        self.paint(f, min(x0, x1) - h, min(y0, y1) - h, max(x0, x1) + h, max(y0, y1) + h)

    def curve(self, points, width, c):
        for a, b in zip(points, points[1:]):
            self.line(a[0], a[1], b[0], b[1], width, c)

    def band(self, y0, y1, c):
        self.rect(0, y0, self.width, y1, c)

    def joint(self, row, above, below, share=0.5):
        """One text row of ordered dither between two flat bands: share of it in the lower colour."""
        def f(x, y):
            i, j = int(x / UNIT_X), int(y / self.unit_y)
            return below if share > bayer(i, j) else above
        self.paint(f, 0, row * self.row, self.width, (row + 1) * self.row - 0.01)

    def to_canvas(self, cv, cell_y0=0, shade_bias=0.0):
        """Each cell's samples as one glyph on cv. shade_bias, in units of a full-cell error of black
        against white, makes shades rarer (positive) or commoner (negative)."""
        penalty = shade_bias * 16 * _D[0][15] / 64.0
        for cy in range(self.rows):
            y = cell_y0 + cy
            if not 0 <= y < cv.height:
                continue
            for cx in range(min(self.cols, cv.width)):
                samples = [self.px[cy * SUB + j][cx * SUB + i] for j in range(SUB) for i in range(SUB)]
                if all(s is None for s in samples):
                    continue
                under = cv.get(cx, y)
                samples = [under_colour(under, k) if s is None else s for k, s in enumerate(samples)]
                cv.put_step(cx, y, best_glyph(samples, penalty, self.ice), False)


def mix(a, b, glyph=MEDIUM):
    """A shade of two colours asked for by name: glyph with the bright one (or a) over the other."""
    fg, bg = (a, b) if b < 8 else (b, a)
    assert bg < 8, "two bright colours cannot share a cell"
    if (fg, bg) != (a, b) and glyph != MEDIUM:
        glyph = DARK if glyph == LIGHT else LIGHT
    return (glyph, fg, bg)


def _colour_of(sample):
    """The one colour a named shade stands for when it is outvoted in its cell."""
    ch, fg, bg = sample
    return fg if ch == DARK else bg


def under_colour(cell, k):
    """The colour a cell already shows at sample k (row-major, 4x4)."""
    i, j = k % SUB, k // SUB
    if cell.ch == LEFT:
        return cell.fg if i < SUB // 2 else cell.bg
    if cell.ch == RIGHT:
        return cell.bg if i < SUB // 2 else cell.fg
    return cell.colour_top() if j < SUB // 2 else cell.colour_bottom()


def best_glyph(samples, penalty=0.0, ice=False):
    counts = {}
    for s in samples:
        counts[s] = counts.get(s, 0) + 1
    named = [t for t in counts if isinstance(t, tuple)]
    if named:
        top = max(named, key=lambda t: counts[t])
        if counts[top] * 2 >= len(samples):
            return top
        return best_glyph([_colour_of(s) if isinstance(s, tuple) else s for s in samples], penalty, ice)
    order = sorted(counts, key=lambda c: (-counts[c], c))
    if len(order) == 1:
        return solid(order[0]) if not ice else (SPACE, order[0], order[0])
    a, b = order[0], order[1]
    s = [x if x in (a, b) else (a if _D[x][a] <= _D[x][b] else b) for x in samples]
    best, best_err = solid(a), sum(_D[a][x] for x in s)
    err = sum(_D[b][x] for x in s)
    if err < best_err:
        best, best_err = solid(b), err
    half = SUB // 2
    top = [x for k, x in enumerate(s) if k // SUB < half]
    bottom = [x for k, x in enumerate(s) if k // SUB >= half]
    left = [x for k, x in enumerate(s) if k % SUB < half]
    right = [x for k, x in enumerate(s) if k % SUB >= half]
    for p, q in ((a, b), (b, a)):
        for first, second, glyph in ((top, bottom, "tb"), (left, right, "lr")):
            cand = halves(p, q, glyph, ice)
            if cand is None:
                continue
            err = sum(_D[p][x] for x in first) + sum(_D[q][x] for x in second)
            if err < best_err:
                best, best_err = cand, err
    for fg, bg in ((a, b), (b, a)):
        if bg >= 8 and not ice:
            continue
        for ch, f in SHADES:
            mix = _BLEND[(fg, bg, f)]
            err = sum(dist2(mix, RGB[x]) for x in s) + penalty
            if err < best_err:
                best, best_err = (ch, fg, bg), err
    return best


def halves(first, second, kind, ice=False):
    """The cell showing first above (kind "tb") or left of ("lr") second, or None if neither can be
    the background."""
    a, b = (UPPER, LOWER) if kind == "tb" else (LEFT, RIGHT)
    if second < 8 or ice:
        return (a, first, second)
    if first < 8:
        return (b, second, first)
    return None
