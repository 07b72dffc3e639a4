#!/usr/bin/env python3
"""Holds a screenshot of the window display against the render tool's raster of the same screen.

Usage: window_compare.py EXPECTED.ppm[,BLINK_OFF.ppm] SHOT.ppm X Y WIDTH HEIGHT CELLS

EXPECTED is the render tool's picture (720x400 for text), BLINK_OFF the same in the blink's off phase,
either of which a pixel may show; SHOT a screenshot of the root window, the
window's inside at X,Y of WIDTH x HEIGHT. CELLS names text cells as ROW:COLUMN, ROW:FIRST-LAST or
FIRST-LAST:COLUMN, separated by commas. In each cell every raster pixel whose 3x3 neighbourhood is of one
colour must show in that colour where the window places it (the largest 4:3 rectangle, centred). Prints
what differs and exits 1; exits 0 when all matched, and pixels of one colour were found in at least
half the cells (a cell of shading or fine lines has none).
"""
import sys


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = []
    at = 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at) + 1
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    at += 1
    if fields[0] != b"P6" or fields[3] != b"255":
        raise SystemExit(f"{path}: not an 8-bit binary PPM")
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[at:at + width * height * 3]


def pixel(image, x, y):
    width, _, data = image
    i = (y * width + x) * 3
    return data[i:i + 3]


def cells(where):
    for part in where.split(","):
        rows, columns = part.split(":")
        r0, _, r1 = rows.partition("-")
        c0, _, c1 = columns.partition("-")
        for r in range(int(r0), int(r1 or r0) + 1):
            for c in range(int(c0), int(c1 or c0) + 1):
                yield r, c


def main():
    phases = [read_ppm(p) for p in sys.argv[1].split(",")]
    expected = phases[0]
    shot = read_ppm(sys.argv[2])
    x0, y0, w, h = (int(v) for v in sys.argv[3:7])
    # The largest 4:3 rectangle in the window, centred, as the window host places it.
    if w * 3 >= h * 4:
        sh, sw = h, min(w, (h * 4 + 1) // 3)
    else:
        sw, sh = w, min(h, (w * 3 + 2) // 4)
    sx, sy = x0 + (w - sw) // 2, y0 + (h - sh) // 2
    ew, eh, _ = expected
    failures = 0
    compared = 0
    listed = 0
    for row, column in cells(sys.argv[7]):
        listed += 1
        matched = 0
        for ry in range(row * 16, row * 16 + 16):
            for rx in range(column * 9, column * 9 + 9):
                if rx < 1 or ry < 1 or rx >= ew - 1 or ry >= eh - 1:
                    continue
                wants = [pixel(phase, rx, ry) for phase in phases]
                if any(pixel(phase, rx + i, ry + j) != want for phase, want in zip(phases, wants)
                       for i in range(-1, 2) for j in range(-1, 2)):
                    continue
                want = wants[0]
                px = sx + int((rx + 0.5) * sw / ew)
                py = sy + int((ry + 0.5) * sh / eh)
                got = pixel(shot, px, py)
                if got in wants:
                    matched += 1
                    continue
                failures += 1
                if failures <= 10:
                    print(f"cell {row}:{column} raster {rx},{ry} at {px},{py}: #{got.hex()} where #{want.hex()} belongs")
        compared += matched > 0
    if compared * 2 < listed:
        print(f"only {compared} of {listed} cells had pixels of one colour to compare")
        failures += 1
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
