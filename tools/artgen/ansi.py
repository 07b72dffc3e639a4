"""From a Canvas to the bytes of an .ans piece or a 4000-byte screen image, and back (a console model).

The console model follows the console path the pieces are written for: a glyph landing in the 80th
column wraps at once, and a line feed (or wrap) on the last row scrolls the page up, the new row taking
the current attribute. The encoder keeps that model so that it can skip cells that already show what
they should (ESC "[" n "C") and drop blank row ends.
"""

from canvas import BLANK_CHARS, FULL, SPACE, Canvas, Cell

ESC = b"\x1b"
CLEAR = ESC + b"[40m" + ESC + b"[2J"
RESET_HOME = ESC + b"[0m" + ESC + b"[255D"
CRLF = b"\r\n"
EOF = b"\x1a"

ROWS, COLS = 25, 80

# PC colour (0-7) to ANSI colour number offset.
PC_TO_ANSI = [0, 4, 2, 6, 1, 5, 3, 7]
ANSI_TO_PC = [0, 4, 2, 6, 1, 5, 3, 7]

# Glyph bytes a piece may carry (everything else is a control the console acts on, or the "$").
GLYPH_OK = set(range(0x20, 0x100)) - {0x24, 0x7F} | {0x10, 0x11, 0x1A}


class Attr:
    """Console attribute state: fg 0-15, bg 0-7, blink."""
    __slots__ = ("fg", "bg", "blink")

    def __init__(self, fg=7, bg=0, blink=False):
        self.fg, self.bg, self.blink = fg, bg, blink

    def copy(self):
        return Attr(self.fg, self.bg, self.blink)

    def byte(self):
        return (0x80 if self.blink else 0) | (self.bg << 4) | self.fg


def needs(cell):
    """(fg or None, bg or None, blink or None): the parts of the attribute the glyph shows."""
    fg = None if cell.ch in BLANK_CHARS else cell.fg
    bg = None if cell.ch == FULL else cell.bg
    blink = None if cell.ch in BLANK_CHARS else cell.blink
    return fg, bg, blink


def sgr_params(state, cell):
    """Parameters taking state to what cell needs, and the state afterwards."""
    fg, bg, blink = needs(cell)
    params = []
    s = state.copy() if state is not None else None
    reset = (s is None or (fg is not None and s.fg >= 8 and fg < 8) or (blink is False and s.blink))
    if reset:
        params.append(0)
        s = Attr()
    if fg is not None:
        if fg >= 8 and s.fg < 8:
            params.append(1)
        if (fg & 7) != (s.fg & 7):
            params.append(30 + PC_TO_ANSI[fg & 7])
        s.fg = (fg & 7) | (s.fg & 8) | (8 if fg >= 8 else 0)
    if bg is not None and bg != s.bg:
        params.append(40 + PC_TO_ANSI[bg])
        s.bg = bg
    if blink and not s.blink:
        params.append(5)
        s.blink = True
    return params, s


def sgr_bytes(params, use39=False):
    if use39 and params and params[0] == 0 and not any(30 <= p <= 37 for p in params) and len(params) < 3:
        params = [0, 39] + params[1:]
    out = b""
    for i in range(0, len(params), 3):
        out += ESC + b"[" + b";".join(str(p).encode() for p in params[i:i + 3]) + b"m"
    return out


def cursor_forward(n):
    return ESC + b"[C" if n == 1 else ESC + b"[%dC" % n


class Writer:
    """Builds a piece byte by byte, keeping the console's colours so that each change costs least."""

    def __init__(self, clear=True, use39=False):
        self.out = bytearray(CLEAR if clear else b"")
        self.state = None            # the driver's colours are not known at the start
        self.use39 = use39

    def raw(self, data):
        self.out += data

    def glyph(self, cell):
        params, self.state = sgr_params(self.state, cell)
        if params:
            self.out += sgr_bytes(params, self.use39)
        self.out.append(cell.ch)

    def cells(self, canvas, x, y, n=1):
        for i in range(n):
            self.glyph(canvas.cells[y][x + i])

    def goto(self, x, y):
        """Cursor to column x, row y (0-based screen coordinates; row 0 is not used by the pieces)."""
        assert 1 <= y <= 24 and 0 <= x <= 79
        self.out += ESC + b"[%d;%dH" % (y + 1, x + 1)

    def forward(self, n=1):
        self.out += cursor_forward(n)

    def back(self):
        self.out += ESC + b"[D"

    def up(self):
        self.out += ESC + b"[A"

    def save(self):
        self.out += ESC + b"[s"

    def restore(self):
        self.out += ESC + b"[u"

    def attr(self, params):
        """Hand-written attribute change (state follows)."""
        self.out += sgr_bytes(params)
        con = Console()
        con.attr = self.state.copy() if self.state else Attr()
        con.sgr(params)
        self.state = con.attr

    def bytes(self):
        return bytes(self.out)

    def canvas(self, canvas, min_skip=3):
        """Draws canvas from the top-left corner of a cleared screen. Rows after the 25th scroll the
        screen. The cursor is left just after the last glyph of the last row."""
        fill_bg = 0                  # background of the blank cells of the row being written
        for y in range(canvas.height):
            row = canvas.cells[y]
            blank = [c.ch in BLANK_CHARS and c.bg == fill_bg for c in row]
            last = max([x for x in range(COLS) if not blank[x]], default=-1)
            x = 0
            while x <= last:
                if blank[x]:
                    run = x
                    while blank[run]:
                        run += 1
                    n = run - x
                    same_bg = self.state is not None and self.state.bg == fill_bg
                    cost_write = n + (0 if same_bg else 5)
                    if len(cursor_forward(n)) < cost_write and (n >= min_skip or not same_bg):
                        self.forward(n)
                        x = run
                        continue
                self.glyph(row[x])
                x += 1
            if y == canvas.height - 1:
                break
            on_last_screen_row = y >= ROWS - 1
            if last == COLS - 1:
                # The glyph in the last column wrapped; on the last row it scrolled with the current colours.
                fill_bg = self.state.bg if on_last_screen_row else 0
            else:
                if on_last_screen_row and self.state is not None and self.state.bg != 0:
                    self.attr([40])      # the row scrolled in takes the current background
                self.out += CRLF
                fill_bg = 0
        return self


def encode(canvas, clear=True, use39=False):
    """The bytes that draw canvas, without an ending."""
    return Writer(clear, use39).canvas(canvas).bytes()


def piece(canvas, clear=True, ending=RESET_HOME, tail=b"", use39=False):
    """A whole piece: opening, canvas, ending and tail."""
    return encode(canvas, clear, use39) + ending + tail


def screen_image(canvas):
    """4000 bytes: character then attribute for each of the 80 x 25 cells."""
    assert canvas.width == COLS and canvas.height == ROWS
    out = bytearray()
    for row in canvas.cells:
        for c in row:
            assert 0 <= c.bg < 8 and 0 <= c.fg < 16
            out.append(c.ch)
            out.append((0x80 if c.blink else 0) | (c.bg << 4) | c.fg)
    return bytes(out)


def canvas_from_image(data):
    cv = Canvas(COLS, ROWS)
    for i in range(COLS * ROWS):
        a = data[2 * i + 1]
        cv.cells[i // COLS][i % COLS] = Cell(data[2 * i], a & 15, (a >> 4) & 7, bool(a & 0x80))
    return cv


# ---- the console model ----------------------------------------------------------------------------

class Console:
    """Plays a piece; keeps every row that scrolled off, so a tall piece comes back whole."""

    def __init__(self):
        self.attr = Attr()
        self.rows = [self.blank_row(self.attr) for _ in range(ROWS)]
        self.scrolled = []
        self.row = self.col = 0
        self.saved = (0, 0)
        self.glyphs = 0
        self.first_glyph_at = None
        self.used = set()          # sequence kinds seen: "m0", "m1", "m5", "m39", "m3x", "m4x", "2J", ...

    @staticmethod
    def blank_row(attr):
        return [Cell(SPACE, attr.fg, attr.bg, attr.blink) for _ in range(COLS)]

    def line_feed(self):
        if self.row == ROWS - 1:
            self.scrolled.append(self.rows.pop(0))
            self.rows.append(self.blank_row(self.attr))
        else:
            self.row += 1

    def glyph(self, b):
        if self.first_glyph_at is None:
            self.first_glyph_at = (len(self.scrolled) + self.row, self.col)
        self.glyphs += 1
        a = self.attr
        self.rows[self.row][self.col] = Cell(b, a.fg, a.bg, a.blink)
        self.col += 1
        if self.col == COLS:
            self.col = 0
            self.line_feed()

    def sgr(self, params):
        if len(params) > 3 or not params:
            raise ValueError("attribute sequence with %d parameters" % len(params))
        prev = None
        for p in params:
            if p == 0:
                self.attr = Attr()
                self.used.add("m0")
            elif p == 1:
                self.attr.fg |= 8
                self.used.add("m1")
            elif p == 5:
                self.attr.blink = True
                self.used.add("m5")
            elif p == 39:
                if prev != 0:
                    raise ValueError("39 not right after a reset")
                self.attr.fg = 7 | (self.attr.fg & 8)
                self.used.add("m39")
            elif 30 <= p <= 37:
                self.attr.fg = ANSI_TO_PC[p - 30] | (self.attr.fg & 8)
                self.used.add("m3x")
            elif 40 <= p <= 47:
                self.attr.bg = ANSI_TO_PC[p - 40]
                self.used.add("m4x")
            else:
                raise ValueError("attribute %d" % p)
            prev = p

    def csi(self, body, final):
        params = [int(p) if p else None for p in body.split(";")] if body else []
        if final == "m":
            if any(p is None for p in params):
                raise ValueError("empty attribute parameter")
            self.sgr(params)
        elif final == "J":
            if body != "2":
                raise ValueError("ESC[%sJ" % body)
            self.rows = [self.blank_row(self.attr) for _ in range(ROWS)]
            self.row = self.col = 0
            self.used.add("2J")
        elif final == "H":
            if len(params) != 2 or not (2 <= params[0] <= 25) or not (1 <= params[1] <= 80):
                raise ValueError("ESC[%sH" % body)
            self.row, self.col = params[0] - 1, params[1] - 1
            self.used.add("H")
        elif final == "C":
            if body == "":
                n = 1
                self.used.add("C")
            else:
                n = params[0]
                if len(params) != 1 or not (1 <= n <= 79):
                    raise ValueError("ESC[%sC" % body)
                self.used.add("nC")
            self.col = min(COLS - 1, self.col + n)
        elif final == "D":
            if body == "":
                self.used.add("D")
                self.col = max(0, self.col - 1)
            elif body == "255":
                self.used.add("255D")
                self.col = 0
            else:
                raise ValueError("ESC[%sD" % body)
        elif final == "A":
            if body:
                raise ValueError("ESC[%sA" % body)
            self.used.add("A")
            self.row = max(0, self.row - 1)
        elif final == "s" and not body:
            self.used.add("s")
            self.saved = (self.row, self.col)
        elif final == "u" and not body:
            self.used.add("u")
            self.row, self.col = self.saved
        else:
            raise ValueError("ESC[%s%s" % (body, final))

    def play(self, data):
        i = 0
        while i < len(data):
            b = data[i]
            if b == 0x24:
                raise ValueError("a dollar sign at byte %d" % i)
            if b == 0x1B:
                if data[i + 1:i + 2] != b"[":
                    raise ValueError("ESC without [ at byte %d" % i)
                j = i + 2
                while j < len(data) and data[j] in b"0123456789;":
                    j += 1
                if j >= len(data):
                    raise ValueError("unfinished sequence at byte %d" % i)
                self.csi(data[i + 2:j].decode(), chr(data[j]))
                i = j + 1
                continue
            if b == 0x0D:
                self.col = 0
            elif b == 0x0A:
                self.line_feed()
            elif b == 0x07:
                pass
            elif b in GLYPH_OK:
                self.glyph(b)
            else:
                raise ValueError("byte 0x%02X at %d" % (b, i))
            i += 1
        return self

    def page(self):
        """Every row, the scrolled-off ones first, as a Canvas."""
        rows = self.scrolled + self.rows
        cv = Canvas(COLS, len(rows))
        cv.cells = rows
        return cv

    def screen(self):
        cv = Canvas(COLS, ROWS)
        cv.cells = self.rows
        return cv


def differences(expected, got, limit=5):
    """Cells where got does not look like expected (rows past expected's height must be blank)."""
    out = []
    for y in range(max(expected.height, got.height)):
        for x in range(COLS):
            e = expected.cells[y][x] if y < expected.height else Cell()
            g = got.cells[y][x] if y < got.height else Cell()
            if e.looks() != g.looks():
                out.append((y, x, e.tuple(), g.tuple()))
                if len(out) >= limit:
                    return out
    return out
