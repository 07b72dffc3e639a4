#!/usr/bin/env python3
"""Pieces of many sizes for the render tool's whole-process measurements, made from the viewer's own
pieces, their SAUCE records taken out (content/viewer/pieces, drawn by tools/artgen): each piece alone, then stacks of them one under
the other, their screen clears taken out (the pieces that place the cursor left out of them), from 3 to 60 pieces (75 to 1500 rows).

    python3 bench/make_pieces.py DIR
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
STACKS = (3, 7, 15, 30, 60)


def body(path, keep_clears=False):
    """The piece's text: no SAUCE record (which may ask for the 4:3 stretch that another renderer does
    not draw), and unless kept, no clears."""
    data = path.read_bytes()
    end = data.find(b"\x1a")
    if end >= 0:
        data = data[:end]
    return data if keep_clears else data.replace(b"\x1b[2J", b"")


def main():
    out = pathlib.Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    pieces = sorted((ROOT / "content" / "viewer" / "pieces").glob("*.ans"))
    for p in pieces:
        (out / p.name).write_bytes(body(p, keep_clears=True))
    # Pieces that place the cursor by row and column would be drawn over the ones above them.
    bodies = [b for b in map(body, pieces) if not re.search(rb"\x1b\[[0-9;]*[Hf]", b)]
    for n in STACKS:
        stack = b"".join(bodies[i % len(bodies)] + b"\x1b[0m\r\n" for i in range(n))
        (out / ("stack-%02d.ans" % n)).write_bytes(stack)
    print("%d pieces in %s" % (len(pieces) + len(STACKS), out))


if __name__ == "__main__":
    sys.exit(main())
