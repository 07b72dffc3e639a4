"""The gallery's two animations, ANSI files drawn as they arrive, made for a modem of 2400 bits a second
(240 bytes a second): the time a step takes is the bytes it costs. Both stay on one 80x25 screen,
the cursor sent where each change goes (ESC [ row ; column H, ESC [ n C), nothing ever scrolled."""

import drawn
from canvas import BLUE, BROWN, CYAN, DGREY, GREY, LCYAN, RED, WHITE, YELLOW, Cell
from gallery_kit import Animation


# ---- Copperfox: the group's title drawing itself ---------------------------------------------------

LOGO_X0, LOGO_W = 14, 52   # the columns the letters of drawn/vkq-logo.txt take


def logo_canvas():
    """VKQ drawn by hand in drawn/vkq-logo.txt: each letter a shape on the cell grid in chrome, the sky
    over its horizon and the night under it, bevelled."""
    return drawn.canvas("vkq-logo"), LOGO_X0, LOGO_W


def title():
    logo, x0, w = logo_canvas()
    a = Animation()
    # the letters drawn by a pen sweeping down each column, left to right
    cols = [x for x in range(x0 - 2, x0 + w + 3)]
    for x in cols:
        a.cells(logo, order=[(x, y) for y in range(1, 15)], transparent=True)
        a.pause(6)
    a.pause(120)
    # a glint running across the letters' pale metal: each band of white cells put back as it passes
    for step in range(x0 - 6, x0 + w + 8, 2):
        lit = [(x, y) for y in range(1, 15) for x in range(step - (y // 2), step - (y // 2) + 2)
               if 0 <= x < 80 and logo.cells[y][x].ch != 0x20 and logo.cells[y][x].fg == LCYAN]
        for x, y in lit:
            c = logo.cells[y][x]
            a.put(x, y, Cell(c.ch, WHITE, c.bg))
        for x, y in [(x, y) for y in range(1, 15) for x in range(step - 2 - (y // 2), step - (y // 2))
                     if 0 <= x < 80]:
            a.put(x, y, logo.cells[y][x])
    a.cells(logo, order=[(x, y) for y in range(1, 15) for x in range(80)])
    a.pause(120)
    # a rule drawn out from the middle both ways, then the words under it, typed
    for d in range(0, 28):
        for x in (39 - d, 40 + d):
            a.put(x, 16, Cell(0xC4, BROWN if d > 18 else YELLOW))
    a.pause(60)
    for line, y, fg in (("a n s i   a r t   s i n c e   1 9 9 3", 18, YELLOW),
                        ("the makers of the duskwave pack", 20, BROWN),
                        ("nightjar  copperfox  sable  quill  mosfet  tidepool", 22, GREY)):
        x = (80 - len(line)) // 2
        for i, ch in enumerate(line):
            if ch != " ":
                a.put(x + i, y, Cell(ord(ch), fg))
                a.pause(6)
        a.pause(90)
    for i, ch in enumerate("copperfox"):
        a.put(70 + i, 24, Cell(ord(ch), RED if i == 0 else DGREY))
    return a.bytes()


# ---- Quill: a boat sailing home to the cottage on the headland -------------------------------------

SEA_ROW = 15                  # the first cell row of water


def bay_canvas():
    """The still scene, drawn by hand in drawn/bay.txt in Quill's outlines and three flat steps: the moon,
    the headland and the cottage on it at the right (the lamp in its window the cells in columns 72-79
    drawn yellow), the bay's water from SEA_ROW down with the moon's road in dashes at columns 8-17."""
    return drawn.canvas("bay")


# the boat: the jib lit white by the moon on the left, the mainsail grey in its own shadow, a brown
# mast and the hull's upper half on the water line
BOAT = [
    "      |      ",
    "     r|l     ",
    "    rF|Gl    ",
    "   rFF|GGl   ",
    "  hhhhhhhhh  ",
]
BOAT_GLYPHS = {"|": (0xB3, BROWN), "r": (0xDE, WHITE), "l": (0xDD, GREY), "F": (0xDB, WHITE),
               "G": (0xDB, GREY), "h": (0xDF, BROWN)}


def boat_cells():
    """The boat as {(dx, dy): (glyph, colour)}, over whatever lies behind it."""
    return {(dx, dy): BOAT_GLYPHS[ch] for dy, line in enumerate(BOAT) for dx, ch in enumerate(line) if ch != " "}


def sailing():
    bay = bay_canvas()
    a = Animation()
    a.cells(bay)
    boat = boat_cells()
    y0 = SEA_ROW - 4
    lamp = [(x, y) for y in range(25) for x in range(72, 80) if bay.cells[y][x].fg == YELLOW and
            bay.cells[y][x].ch != 0x20]
    shown = {}
    frame = 0
    # the boat comes in from the left and lies to just short of the headland's foot (its hull ends a
    # cell before the rock at column 56), then rides there while the lamp and the road go on
    stop = 44
    for bx in list(range(-12, stop + 1)) + [stop] * (57 - stop):
        frame += 1
        moving = bx < stop
        want = {}
        for (dx, dy), (glyph, fg) in boat.items():
            x, y = bx + dx, y0 + dy
            if 0 <= x < 80:
                under = bay.cells[y][x]
                bg = under.fg & 7 if under.ch == 0xDB else under.bg
                want[(x, y)] = Cell(glyph, fg, bg)
        # the wake: a short light line behind the hull, one row down
        for k in range(1, 4):
            x = bx - k
            if moving and 0 <= x < 80:
                want[(x, y0 + 5)] = Cell(0xC4 if k < 3 else 0xFA, LCYAN if k == 1 else CYAN, BLUE)
        for (x, y) in list(shown):
            if (x, y) not in want:
                a.put(x, y, bay.cells[y][x])
        for (x, y), c in sorted(want.items(), key=lambda kv: (kv[0][1], kv[0][0])):
            a.put(x, y, c)
        shown = want
        # the lamp in the cottage's window flickers: lit for four frames, low for two
        on = frame % 6 < 4
        for x, y in lamp:
            c = bay.cells[y][x]
            a.put(x, y, Cell(c.ch, YELLOW if on else BROWN, c.bg))
        # the moon's road shimmering: one dash of it moves each frame
        k = frame % 5
        yy = SEA_ROW + 1 + 2 * k
        for x in range(8, 18):
            base = bay.cells[yy][x]
            if (x, yy) in want:
                continue
            lit = base.ch == 0xC4
            flip = (x + frame) % 4 == 0
            a.put(x, yy, Cell(0xC4, base.fg, BLUE) if lit != flip else Cell(0x20, BLUE, BLUE))
        a.pause(24)
    # home: the window left lit
    for x, y in lamp:
        a.put(x, y, bay.cells[y][x])
    return a.bytes()
