"""A rough PNG preview of a Canvas (blocks, shades and lines exact, other glyphs as blobs), for looking at
the art before a proper renderer is at hand. Standard library only."""

import pngio
from canvas import RGB

CW, CH = 8, 16


def _glyph_mask(ch):
    """16 rows of 8 booleans: where the foreground shows."""
    m = [[False] * CW for _ in range(CH)]
    def rect(x0, y0, x1, y1):
        for y in range(y0, y1):
            for x in range(x0, x1):
                m[y][x] = True
    if ch == 0xDB:
        rect(0, 0, 8, 16)
    elif ch == 0xDF:
        rect(0, 0, 8, 8)
    elif ch == 0xDC:
        rect(0, 8, 8, 16)
    elif ch == 0xDD:
        rect(0, 0, 4, 16)
    elif ch == 0xDE:
        rect(4, 0, 8, 16)
    elif ch in (0xB0, 0xB1, 0xB2):
        for y in range(CH):
            for x in range(CW):
                k = (x + 2 * (y % 2)) % 4
                m[y][x] = {0xB0: k == 0 and y % 2 == 0 or k == 2 and y % 2 == 1,
                           0xB1: (x + y) % 2 == 0,
                           0xB2: not (k == 0 and y % 2 == 0 or k == 2 and y % 2 == 1)}[ch]
    elif 0xB3 <= ch <= 0xDA:
        # box drawing: which arms reach out of the centre
        arms = BOX_ARMS.get(ch, "")
        if "l" in arms: rect(0, 7, 4, 9)
        if "r" in arms: rect(4, 7, 8, 9)
        if "u" in arms: rect(3, 0, 5, 8)
        if "d" in arms: rect(3, 8, 5, 16)
        rect(3, 7, 5, 9)
    elif ch in (0x20, 0x00, 0xFF):
        pass
    elif ch in (0xFA, 0xF9, 0x07):
        rect(3, 7, 5, 9)
    elif ch == 0xFE:
        rect(2, 5, 6, 11)
    else:
        rect(1, 3, 7, 13)
        for y in range(4, 12, 2):
            for x in range(2, 6, 2):
                m[y][x] = False
    return m


BOX_ARMS = {0xB3: "ud", 0xBA: "ud", 0xC4: "lr", 0xCD: "lr", 0xDA: "rd", 0xC9: "rd", 0xD5: "rd", 0xD6: "rd",
            0xBF: "ld", 0xBB: "ld", 0xB8: "ld", 0xB7: "ld", 0xC0: "ru", 0xC8: "ru", 0xD4: "ru", 0xD3: "ru",
            0xD9: "lu", 0xBC: "lu", 0xBE: "lu", 0xBD: "lu", 0xC3: "urd", 0xB4: "uld", 0xC2: "lrd",
            0xC1: "lru", 0xC5: "lrud", 0xCC: "urd", 0xB9: "uld", 0xCB: "lrd", 0xCA: "lru", 0xCE: "lrud"}
_MASKS = {}


def png(canvas, path, rows=None):
    rows = rows or canvas.height
    lines = []
    for y in range(rows * CH):
        line = bytearray()
        for cx in range(canvas.width):
            c = canvas.cells[y // CH][cx]
            m = _MASKS.get(c.ch) or _MASKS.setdefault(c.ch, _glyph_mask(c.ch))
            fg, bg = bytes(RGB[c.fg]), bytes(RGB[c.bg])
            for on in m[y % CH]:
                line += fg if on else bg
        lines.append(line)
    pngio.write_rgb(path, canvas.width * CW, rows * CH, lines)
