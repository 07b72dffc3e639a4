#!/usr/bin/env python3
"""Generates the advert's two screens, content/advert/screen1.ans and screen2.ans, and checks them.

    python3 tools/artgen/advert.py                # write both screens and check them
    python3 tools/artgen/advert.py --check        # write nothing: the files must be what the generator
                                                  # writes, byte for byte, and pass the checks
    python3 tools/artgen/advert.py --preview DIR  # also write rough PNG previews

Each screen is one 80x25 page: it opens with ESC "[40m" ESC "[2J", ends with ESC "[0m" (the credit
follows after a mode set), uses CR LF line ends and only the console's small set of sequences, holds no
"$" (it would end the text) and leaves the bottom-right cell empty, so nothing wraps or scrolls.

Before the ending each screen parks the cursor on a blank cell of its own that it has rewritten black on
black: the text-mode cursor takes the colour of the cell under it, so it vanishes while the screen waits
for a key. Each file then ends as an editor saves it, with a SAUCE record after an end-of-file byte
(which the build drops with the record).
"""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import advert_screen1   # noqa: E402
import advert_screen2   # noqa: E402
import ansi             # noqa: E402
import catalogue        # noqa: E402
import preview          # noqa: E402
import sauce            # noqa: E402
from canvas import BLACK  # noqa: E402
from piecekit import with_touches  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT = os.path.join(ROOT, "content", "advert")
ENDING = ansi.ESC + b"[0m"
SCREENS = (("screen1", advert_screen1), ("screen2", advert_screen2))
AUTHOR = "Quarn"
# Sequence kinds the console model reports that the screens may use (39 is left to the pieces).
ALLOWED = {"m0", "m1", "m5", "m3x", "m4x", "2J", "H", "C", "nC", "D", "255D", "A", "s", "u"}


def encode(canvas, park):
    """The screen's bytes: the page, then the cursor parked out of sight at park (column, row)."""
    x, y = park
    cell = canvas.get(x, y)
    assert cell.is_blank(), "the cursor's hiding place (%d, %d) is not a blank cell" % (x, y)

    def hide_cursor(w):
        w.goto(x, y)
        w.attr([0, 30])          # black on black
        w.raw(b" ")
        w.back()
    return with_touches(canvas, canvas, hide_cursor, clear=True, ending=ENDING).data


def problems(data, canvas=None, park=None):
    """What is wrong with a screen's bytes (an empty list when nothing is)."""
    out = []
    if not data.startswith(ansi.CLEAR):
        out.append('does not open with ESC "[40m" ESC "[2J"')
    if not data.endswith(ENDING):
        out.append('does not end with ESC "[0m"')
    if b"$" in data:
        out.append('a "$" at byte %d' % data.index(b"$"))
    for i, b in enumerate(data):
        if b < 0x20 and b not in (0x1B, 0x0D, 0x0A):
            out.append("control byte 0x%02X at %d" % (b, i))
            break
        if b == 0x0A and data[i - 1:i] != b"\r" or b == 0x0D and data[i + 1:i + 2] != b"\n":
            out.append("a line end that is not CR LF at byte %d" % i)
            break
    try:
        con = ansi.Console().play(data)
    except ValueError as e:
        return out + [str(e)]
    if con.used - ALLOWED:
        out.append("sequences outside the set: %s" % sorted(con.used - ALLOWED))
    if con.scrolled:
        out.append("the screen scrolled: it does not fit one page")
    page = con.screen()
    if not page.cells[ansi.ROWS - 1][ansi.COLS - 1].is_blank():
        out.append("a glyph in the bottom-right cell")
    if park is not None:
        x, y = park
        under = page.cells[y][x]
        if (con.row, con.col) != (y, x) or under.fg != BLACK or not under.is_blank():
            out.append("the cursor is not parked on a black blank cell at (%d, %d)" % park)
    if canvas is not None:
        diff = ansi.differences(canvas, page)
        if diff:
            out.append("drawn page differs at (row, col, wanted, got): %s" % diff)
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--check", action="store_true", help="only check the files already written")
    ap.add_argument("--preview", metavar="DIR")
    args = ap.parse_args()
    failed = False
    for name, module in SCREENS:
        path = os.path.join(OUT, name + ".ans")
        canvas = module.build()
        data = encode(canvas, module.CURSOR_PARK)
        record = sauce.ansi_record(module.TITLE, AUTHOR, catalogue.GROUP, catalogue.DATE, ansi.ROWS)
        found = problems(data, canvas, module.CURSOR_PARK)
        data = sauce.append(data, record)
        if args.check:
            with open(path, "rb") as f:
                if f.read() != data:
                    found.append("not what the generator writes (run tools/artgen/advert.py)")
        if found:
            failed = True
            for p in found:
                print("FAIL: %s: %s" % (name, p), file=sys.stderr)
            continue
        if not args.check:
            with open(path, "wb") as f:
                f.write(data)
            if args.preview:
                os.makedirs(args.preview, exist_ok=True)
                preview.png(canvas, os.path.join(args.preview, name + ".png"))
        print("%s: %5d bytes, checks passed" % (name, len(data)))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
