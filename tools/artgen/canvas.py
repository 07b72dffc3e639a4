"""Text-mode canvas: 80 x N cells of (char, fg, bg, blink), plus the drawing layers on top of it.

Colours are PC attribute colours 0-15; a background is 0-7 (the attribute's top bit blinks, so bright
backgrounds do not exist). Characters are CP437 byte values.

Three ways to draw:
  * cells directly (put, text, box, hline, vline, fill);
  * shade ramps: a value 0..1 mapped onto a ramp of (char, fg, bg) steps with an ordered dither;
  * half-block pixels: a Pixels layer of 80 x 2N pixels, flattened into 0xDF / 0xDC / 0xDB / space cells.
"""

BLACK, BLUE, GREEN, CYAN, RED, MAGENTA, BROWN, GREY = range(8)
DGREY, LBLUE, LGREEN, LCYAN, LRED, LMAGENTA, YELLOW, WHITE = range(8, 16)

# The standard VGA text palette, as 8-bit RGB.
RGB = [
    (0x00, 0x00, 0x00), (0x00, 0x00, 0xAA), (0x00, 0xAA, 0x00), (0x00, 0xAA, 0xAA),
    (0xAA, 0x00, 0x00), (0xAA, 0x00, 0xAA), (0xAA, 0x55, 0x00), (0xAA, 0xAA, 0xAA),
    (0x55, 0x55, 0x55), (0x55, 0x55, 0xFF), (0x55, 0xFF, 0x55), (0x55, 0xFF, 0xFF),
    (0xFF, 0x55, 0x55), (0xFF, 0x55, 0xFF), (0xFF, 0xFF, 0x55), (0xFF, 0xFF, 0xFF),
]

# Glyphs by role.
SPACE = 0x20
LIGHT, MEDIUM, DARK = 0xB0, 0xB1, 0xB2
FULL, LOWER, UPPER, LEFT, RIGHT = 0xDB, 0xDC, 0xDF, 0xDD, 0xDE
SMALL_SQUARE = 0xFE
BLANK_CHARS = (0x00, 0x20, 0xFF)     # glyphs that show only the background

# Fraction of the foreground shown by each shade glyph.
SHADE_COVER = {SPACE: 0.0, LIGHT: 0.25, MEDIUM: 0.5, DARK: 0.75, FULL: 1.0}

# 4x4 ordered dither thresholds, in (0, 1).
BAYER4 = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def bayer(x, y):
    return (BAYER4[y & 3][x & 3] + 0.5) / 16.0


def dark_of(c):
    """The nearest colour that may stand as a background."""
    return c if c < 8 else {DGREY: BLACK, WHITE: GREY, YELLOW: BROWN}.get(c, c - 8)


def clamp01(v):
    return 0.0 if v < 0 else 1.0 if v > 1 else v


class Cell:
    __slots__ = ("ch", "fg", "bg", "blink")

    def __init__(self, ch=SPACE, fg=GREY, bg=BLACK, blink=False):
        self.ch, self.fg, self.bg, self.blink = ch, fg, bg, blink

    def tuple(self):
        return (self.ch, self.fg, self.bg, self.blink)

    def copy(self):
        return Cell(self.ch, self.fg, self.bg, self.blink)

    def is_blank(self):
        return self.ch in BLANK_CHARS and self.bg == BLACK

    def looks(self):
        """What the cell shows, with the colours a glyph cannot show left out (for comparisons)."""
        if self.ch in BLANK_CHARS:
            return ("bg", self.bg)
        if self.ch == FULL:
            return ("fg", self.fg, self.blink)
        return (self.ch, self.fg, self.bg, self.blink)

    def colour_top(self):
        """The colour the upper half of the cell shows most of (for layering half blocks)."""
        return self._half(True)

    def colour_bottom(self):
        return self._half(False)

    def _half(self, top):
        if self.ch in BLANK_CHARS:
            return self.bg
        if self.ch == FULL:
            return self.fg
        if self.ch == UPPER:
            return self.fg if top else self.bg
        if self.ch == LOWER:
            return self.bg if top else self.fg
        if self.ch in (LIGHT, MEDIUM):
            return self.bg
        if self.ch == DARK:
            return self.fg
        return self.bg


class Ramp:
    """An ordered list of (char, fg, bg) steps from dark to light, built through a list of colours.

    Between two neighbouring colours a and b it inserts the shades 0xB0, 0xB1, 0xB2 (b over a, or a over b
    when only b can be the background), so ramp("black blue lblue") is the classic nine-step blue ramp.
    """

    def __init__(self, colours, shades=(LIGHT, MEDIUM, DARK), dither=True):
        self.colours = list(colours)
        self.dither = dither           # False: each value takes its nearest step (clean bands)
        self.steps = [solid(self.colours[0])]
        self.mix = [(self.colours[0], self.colours[0], 0.0)]   # (a, b, share of b) for each step
        for a, b in zip(self.colours, self.colours[1:]):
            if a >= 8 and b >= 8:
                # Two bright colours cannot share a cell as shades: a hard step between them.
                self.steps.append(solid(b))
                self.mix.append((b, b, 0.0))
                continue
            for ch in shades:
                share = SHADE_COVER[ch]
                if a < 8:
                    self.steps.append((ch, b, a))
                    self.mix.append((a, b, share))
                elif b < 8:
                    # a is the bright one: it becomes the foreground, covering 1 - share.
                    inv = {LIGHT: DARK, MEDIUM: MEDIUM, DARK: LIGHT}[ch]
                    self.steps.append((inv, a, b))
                    self.mix.append((a, b, share))
            self.steps.append(solid(b))
            self.mix.append((b, b, 0.0))

    def __len__(self):
        return len(self.steps)

    def index(self, v, x, y):
        """Step for value v at cell (x, y), ordered-dithered between the two nearest steps."""
        pos = clamp01(v) * (len(self.steps) - 1)
        if not self.dither:
            return int(pos + 0.5)
        i = int(pos)
        if i < len(self.steps) - 1 and pos - i > bayer(x, y):
            i += 1
        return i

    def step(self, v, x, y):
        return self.steps[self.index(v, x, y)]

    def solid_at(self, v, x, y):
        """A single colour for value v (for half-block pixels), dithered at pixel level."""
        a, b, share = self.mix[self.index(v, x, y)]
        if not self.dither:
            return b if share >= 0.5 else a
        return b if share > bayer(x + 1, y + 2) else a


def solid(c):
    return (SPACE, c, c) if c < 8 else (FULL, c, dark_of(c))


def ramp(colours, dither=True, shades=(LIGHT, MEDIUM, DARK)):
    """ramp("black blue lblue white") or ramp([0, 1, 9, 15])."""
    if isinstance(colours, str):
        colours = [COLOUR_NAMES[w] for w in colours.split()]
    return Ramp(colours, shades, dither)


class Steps(Ramp):
    """A ramp given step by step: [(char, fg, bg), ...], dark to light; never dithered."""

    def __init__(self, steps):
        self.colours = []
        self.dither = False
        self.steps = list(steps)
        self.mix = [(s[2], s[1], SHADE_COVER.get(s[0], 0.5)) for s in self.steps]


COLOUR_NAMES = {
    "black": BLACK, "blue": BLUE, "green": GREEN, "cyan": CYAN, "red": RED, "magenta": MAGENTA,
    "brown": BROWN, "grey": GREY, "dgrey": DGREY, "lblue": LBLUE, "lgreen": LGREEN, "lcyan": LCYAN,
    "lred": LRED, "lmagenta": LMAGENTA, "yellow": YELLOW, "white": WHITE,
}


# Box drawing: (horizontal, vertical, top-left, top-right, bottom-left, bottom-right) for each style.
BOX_STYLES = {
    "single": (0xC4, 0xB3, 0xDA, 0xBF, 0xC0, 0xD9),
    "double": (0xCD, 0xBA, 0xC9, 0xBB, 0xC8, 0xBC),
    "dh": (0xCD, 0xB3, 0xD5, 0xB8, 0xD4, 0xBE),    # double horizontal, single vertical
    "dv": (0xC4, 0xBA, 0xD6, 0xB7, 0xD3, 0xBD),    # single horizontal, double vertical
}


class Canvas:
    def __init__(self, width=80, height=25):
        self.width, self.height = width, height
        self.cells = [[Cell() for _ in range(width)] for _ in range(height)]

    def inside(self, x, y):
        return 0 <= x < self.width and 0 <= y < self.height

    def get(self, x, y):
        return self.cells[y][x]

    def put(self, x, y, ch, fg=None, bg=None, blink=None):
        if not self.inside(x, y):
            return
        c = self.cells[y][x]
        if isinstance(ch, str):
            ch = ch.encode("cp437")[0]
        c.ch = ch
        if fg is not None:
            c.fg = fg
        if bg is not None:
            c.bg = bg
        if blink is not None:
            c.blink = blink

    def put_step(self, x, y, step, blink=False):
        ch, fg, bg = step
        self.put(x, y, ch, fg, bg, blink)

    def text(self, x, y, s, fg=None, bg=None, blink=None):
        """Writes a string (str is encoded as CP437, bytes are taken as they are)."""
        data = s.encode("cp437") if isinstance(s, str) else bytes(s)
        for i, b in enumerate(data):
            self.put(x + i, y, b, fg, bg, blink)

    def fill(self, x0, y0, x1, y1, ch=SPACE, fg=GREY, bg=BLACK):
        """Fills the inclusive rectangle."""
        for y in range(max(0, y0), min(self.height, y1 + 1)):
            for x in range(max(0, x0), min(self.width, x1 + 1)):
                self.put(x, y, ch, fg, bg, False)

    def hline(self, x0, x1, y, ch=0xC4, fg=None, bg=None):
        for x in range(x0, x1 + 1):
            self.put(x, y, ch, fg, bg)

    def vline(self, x, y0, y1, ch=0xB3, fg=None, bg=None):
        for y in range(y0, y1 + 1):
            self.put(x, y, ch, fg, bg)

    def box(self, x0, y0, x1, y1, style="single", fg=None, bg=None, fill=None):
        h, v, tl, tr, bl, br = BOX_STYLES[style]
        if fill is not None:
            self.fill(x0 + 1, y0 + 1, x1 - 1, y1 - 1, SPACE, fill, fill)
        self.hline(x0 + 1, x1 - 1, y0, h, fg, bg)
        self.hline(x0 + 1, x1 - 1, y1, h, fg, bg)
        self.vline(x0, y0 + 1, y1 - 1, v, fg, bg)
        self.vline(x1, y0 + 1, y1 - 1, v, fg, bg)
        self.put(x0, y0, tl, fg, bg)
        self.put(x1, y0, tr, fg, bg)
        self.put(x0, y1, bl, fg, bg)
        self.put(x1, y1, br, fg, bg)

    def shade(self, x, y, rmp, v, blink=False):
        self.put_step(x, y, rmp.step(v, x, y), blink)

    def field(self, rmp, func, x0=0, y0=0, x1=None, y1=None, mask=None):
        """For every cell of the rectangle (inclusive) where mask(x, y) holds, shades func(x, y) on rmp."""
        x1 = self.width - 1 if x1 is None else x1
        y1 = self.height - 1 if y1 is None else y1
        for y in range(max(0, y0), min(self.height, y1 + 1)):
            for x in range(max(0, x0), min(self.width, x1 + 1)):
                if mask is None or mask(x, y):
                    self.shade(x, y, rmp, func(x, y))

    def blit(self, other, x0, y0, transparent_blank=True):
        for y in range(other.height):
            for x in range(other.width):
                c = other.cells[y][x]
                if transparent_blank and c.is_blank():
                    continue
                if self.inside(x0 + x, y0 + y):
                    self.cells[y0 + y][x0 + x] = c.copy()

    def copy(self):
        out = Canvas(self.width, self.height)
        out.cells = [[c.copy() for c in row] for row in self.cells]
        return out


class Pixels:
    """A layer of half-block pixels, 2 per cell vertically: each pixel None (transparent), a colour 0-15,
    or a tone (ramp, value) that is shaded with the ramp's characters where both halves of a cell agree."""

    def __init__(self, width=80, height=50):
        self.width, self.height = width, height
        self.px = [[None] * width for _ in range(height)]

    def inside(self, x, y):
        return 0 <= x < self.width and 0 <= y < self.height

    def set(self, x, y, c):
        x, y = int(x), int(y)
        if self.inside(x, y):
            self.px[y][x] = c

    def get(self, x, y):
        return self.px[y][x] if self.inside(x, y) else None

    def rect(self, x0, y0, x1, y1, c):
        for y in range(int(y0), int(y1) + 1):
            for x in range(int(x0), int(x1) + 1):
                self.set(x, y, c)

    def paint(self, func, x0=0, y0=0, x1=None, y1=None):
        """Sets every pixel of the rectangle to func(x, y) unless it returns None."""
        x1 = self.width - 1 if x1 is None else x1
        y1 = self.height - 1 if y1 is None else y1
        for y in range(max(0, int(y0)), min(self.height, int(y1) + 1)):
            for x in range(max(0, int(x0)), min(self.width, int(x1) + 1)):
                v = func(x, y)
                if v is not None:
                    self.px[y][x] = v

    def disc(self, cx, cy, r, c, ry=None):
        ry = r if ry is None else ry
        self.paint(lambda x, y: c if ((x + 0.5 - cx) / r) ** 2 + ((y + 0.5 - cy) / ry) ** 2 <= 1.0 else None,
                   cx - r - 1, cy - ry - 1, cx + r + 1, cy + ry + 1)

    def line(self, x0, y0, x1, y1, c):
        n = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for i in range(n + 1):
            t = i / n
            self.set(round(x0 + (x1 - x0) * t), round(y0 + (y1 - y0) * t), c)

    def polygon(self, pts, c):
        """Even-odd fill of a polygon given as (x, y) points in pixel coordinates."""
        ys = [p[1] for p in pts]
        for y in range(max(0, int(min(ys))), min(self.height, int(max(ys)) + 1)):
            xs = crossings(pts, y + 0.5)
            for xa, xb in zip(xs[::2], xs[1::2]):
                for x in range(int(round(xa)), int(round(xb))):
                    self.set(x, y, c)

    def resolve(self, p, x, y):
        """A pixel's single colour (tones are dithered to one of their ramp's colours)."""
        if p is None or isinstance(p, int):
            return p
        rmp, v = p
        return rmp.solid_at(v, x, y)

    def to_canvas(self, canvas, cell_y0=0, edge=0.34):
        """Flattens the layer onto canvas, pixel row 2k landing on cell row cell_y0 + k.

        Where both halves of a cell are tones of one ramp and close in value the cell takes the ramp's
        shade for their mean. Otherwise it takes whichever looks closer to the two pixels: a half block
        of their two colours, or the shade one of them stands for spread over the whole cell.
        """
        for cy in range(self.height // 2):
            y = cell_y0 + cy
            if not (0 <= y < canvas.height):
                continue
            for x in range(min(self.width, canvas.width)):
                top, bot = self.px[2 * cy][x], self.px[2 * cy + 1][x]
                if top is None and bot is None:
                    continue
                if (isinstance(top, tuple) and isinstance(bot, tuple) and top[0] is bot[0]
                        and abs(top[1] - bot[1]) < edge):
                    canvas.put_step(x, y, top[0].step((top[1] + bot[1]) / 2, x, y), False)
                    continue
                under = canvas.get(x, y)
                t = under.colour_top() if top is None else top
                b = under.colour_bottom() if bot is None else bot
                want_t, want_b = pixel_rgb(t), pixel_rgb(b)
                best = halves(self.resolve(t, x, 2 * cy), self.resolve(b, x, 2 * cy + 1))
                best_err = half_error(best, want_t, want_b)
                for p in (t, b):
                    if isinstance(p, tuple):
                        st = p[0].step(p[1], x, y)
                        c = step_rgb(st)
                        err = dist2(c, want_t) + dist2(c, want_b)
                        if err < best_err:
                            best, best_err = st, err
                canvas.put_step(x, y, best, False)


def crossings(pts, y):
    """Where the polygon's edges cross the line at height y, left to right (even-odd spans)."""
    xs = []
    for (xa, ya), (xb, yb) in zip(pts, pts[1:] + pts[:1]):
        if (ya <= y < yb) or (yb <= y < ya):
            xs.append(xa + (y - ya) * (xb - xa) / (yb - ya))
    return sorted(xs)


def dist2(a, b):
    return sum((p - q) ** 2 for p, q in zip(a, b))


def step_rgb(step):
    """The colour a cell of (char, fg, bg) shows from a distance."""
    ch, fg, bg = step
    cover = SHADE_COVER.get(ch, 0.5)
    return tuple(f * cover + g * (1 - cover) for f, g in zip(RGB[fg], RGB[bg]))


def pixel_rgb(p):
    if isinstance(p, int):
        return RGB[p]
    rmp, v = p
    return step_rgb(rmp.steps[int(clamp01(v) * (len(rmp.steps) - 1) + 0.5)])


def half_error(step, want_t, want_b):
    ch, fg, bg = step
    if ch == UPPER:
        return dist2(RGB[fg], want_t) + dist2(RGB[bg], want_b)
    if ch == LOWER:
        return dist2(RGB[bg], want_t) + dist2(RGB[fg], want_b)
    c = step_rgb(step)
    return dist2(c, want_t) + dist2(c, want_b)


def halves(top, bottom):
    """The cell showing colour top over colour bottom."""
    if top == bottom:
        return solid(top)
    if bottom < 8:
        return (UPPER, top, bottom)
    if top < 8:
        return (LOWER, bottom, top)
    # Both bright: the lower half gives way to its dark counterpart.
    return (UPPER, top, dark_of(bottom))


def tone(ch, fg, bg):
    """A fixed shade as a pixel value: cells wholly of it show the shade, edges its main colour."""
    return (Steps([(ch, fg, bg)]), 0.0)
