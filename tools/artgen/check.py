"""The content conventions, checked on the files as written. Every failure is reported, none is fixed."""

import os
import re

import ansi
import catalogue
import menu
import sauce
from canvas import GREY

OPENING = ansi.CLEAR
ENDINGS = (ansi.RESET_HOME, ansi.RESET_HOME + ansi.CRLF, ansi.RESET_HOME + ansi.EOF)
ALL_KINDS = {"m0", "m1", "m5", "m39", "m3x", "m4x", "2J", "H", "C", "nC", "D", "255D", "A", "s", "u"}
HEADER = re.compile(r"^(-+) ANSI art by (\S.*\S|\S) (-+)$")
ENTRY = re.compile(r"^([^ ].{0,7}) *: (.{1,37})$")


def piece_matches(stem, p):
    """The piece's bytes, played on the console model, must leave exactly its page."""
    try:
        con = ansi.Console().play(p.data)
    except ValueError as e:
        return str(e)
    diff = ansi.differences(p.canvas, con.page())
    if diff:
        return "drawn page differs at (row, col, wanted, got): %s" % diff
    if p.canvas.height <= ansi.ROWS and con.scrolled:
        return "a one-screen piece scrolled"
    return None


def check_catalogue(path, failures):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    lines = text.split("\n")
    if lines[-1] == "":
        lines.pop()
    if len(lines) != 25:
        failures.append("catalogue: %d lines, not 25" % len(lines))
        return
    headers = {0, 7, 10, 13, 16, 20}
    for i, line in enumerate(lines):
        try:
            line.encode("cp437")
        except UnicodeEncodeError:
            failures.append("catalogue row %d: not CP437" % i)
        if len(line) != catalogue.WIDTH:
            failures.append("catalogue row %d: %d columns" % (i, len(line)))
        if i in headers:
            m = HEADER.match(line)
            if not m or len(m.group(3)) - len(m.group(1)) not in (0, 1):
                failures.append("catalogue row %d: not a centred group header: %r" % (i, line))
        else:
            m = ENTRY.match(line.rstrip(" ")) if line[9:11] == ": " else None
            if not m or len(line[:9].rstrip()) > 8:
                failures.append("catalogue row %d: not a piece entry: %r" % (i, line))


def check_menu(path, failures):
    with open(path, "rb") as f:
        data = f.read()
    failures.extend("menu.bin: " + p for p in sauce.problems(data, menu.RECORD.author, catalogue.GROUP))
    data = sauce.split(data)[0]
    if len(data) != 4000:
        failures.append("menu.bin: %d bytes before its record" % len(data))
        return
    cv = ansi.canvas_from_image(data)
    t, b, l, r = menu.FRAME_TOP, menu.FRAME_BOTTOM, menu.FRAME_LEFT, menu.FRAME_RIGHT
    top = bytes(c.ch for c in cv.cells[t][l:r + 1])
    if menu.TITLE not in top:
        failures.append("menu: the quit hint is not on the frame's top edge")
    if (t, b, l, r) != (12, 20, 16, 66):
        failures.append("menu: frame not at rows 12-20, columns 16-66")
    corners = {(l, t): 0xDA, (r, t): 0xBF, (l, b): 0xC0, (r, b): 0xD9}
    for (x, y), ch in corners.items():
        if cv.cells[y][x].ch != ch:
            failures.append("menu: no corner at row %d column %d" % (y, x))
    for y in range(t + 1, b):
        for x in (l, r):
            if cv.cells[y][x].ch not in (0xB3, 0xBA):
                failures.append("menu: no frame side at row %d column %d" % (y, x))
        c = cv.cells[y][65]
        if not (c.ch == 0x20 and c.bg == GREY):
            failures.append("menu: column 65 of row %d is not grey beside the list" % y)
    for x in range(l + 1, r):
        if cv.cells[b][x].ch not in (0xC4, 0xCD):
            failures.append("menu: no bottom edge at column %d" % x)


def check_pieces(folder, failures):
    stems = catalogue.stems()
    present = sorted(n[:-4] for n in os.listdir(folder) if n.endswith(".ans"))
    if present != sorted(stems) or sorted(stems) != stems:
        failures.append("pieces folder holds %s, catalogue order wants %s" % (present, stems))
    openings = endings = 0
    used = set()
    seen = {}
    for stem in stems:
        path = os.path.join(folder, stem + ".ans")
        if not os.path.exists(path):
            continue
        with open(path, "rb") as f:
            data = f.read()
        failures.extend("%s: %s" % (stem, p) for p in sauce.problems(data, catalogue.artist(stem), catalogue.GROUP))
        data = sauce.split(data)[0]
        if data in seen:
            failures.append("%s: same bytes as %s" % (stem, seen[data]))
        seen[data] = stem
        try:
            con = ansi.Console().play(data)
        except ValueError as e:
            failures.append("%s: %s" % (stem, e))
            continue
        used |= con.used
        opened = data.startswith(OPENING)
        openings += opened
        endings += any(data.endswith(e) for e in ENDINGS)
        if con.scrolled:
            failures.append("%s: taller than the one screen the viewer shows" % stem)
        if not con.screen().cells[ansi.ROWS - 1][ansi.COLS - 1].is_blank():
            failures.append("%s: a glyph in the bottom-right cell" % stem)
        if not opened and con.first_glyph_at != (0, 0):
            failures.append("%s: without the opening clear it must start at the top left" % stem)
        page = con.page()
        cells = page.width * page.height
        filled = sum(not c.is_blank() for row in page.cells for c in row)
        colours = {c.fg for row in page.cells for c in row if not c.is_blank()} | \
                  {c.bg for row in page.cells for c in row}
        if filled < cells * 0.3:
            failures.append("%s: only %d of %d cells drawn" % (stem, filled, cells))
        if len(colours) < 5:
            failures.append("%s: only %d colours" % (stem, len(colours)))
    if openings != 15:
        failures.append("%d pieces open with the clear, 15 should" % openings)
    if endings != 17:
        failures.append("%d pieces end with the reset and column 1, 17 should" % endings)
    if ALL_KINDS - used:
        failures.append("sequences never used: %s" % sorted(ALL_KINDS - used))


def all_content(folder):
    failures = []
    check_catalogue(os.path.join(folder, "catalogue.txt"), failures)
    check_menu(os.path.join(folder, "menu.bin"), failures)
    check_pieces(os.path.join(folder, "pieces"), failures)
    return failures
