#!/usr/bin/env python3
"""A contact sheet of the whole pack: the menu, the nineteen pieces, the two advert screens, the two
intro pictures and the gallery on one PNG, each at 4:3 as a PC monitor shows it (a text screen's 720x400
raster and a 320x200 picture both stretched to 360x270; a gallery piece whole, as its SAUCE record has it
drawn, fitted into the same tile), captioned in the VGA font, so that the set is judged at a glance and
piece against piece.

    python3 tools/artgen/contact.py OUT.png [--render build/bin/render] [--content content]

The text screens are drawn by the render tool (the programs' own console, font and colours), the
captions too; the intro pictures are read as they are.
"""

import argparse
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import catalogue   # noqa: E402
import pngio       # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
TILE_W, TILE_H = 360, 270
CAPTION_H = 16
GAP = 8
COLUMNS = 4
SHEET_BG = (32, 32, 32)


def entries(content):
    """(caption, file, kind) for every screen of the pack, in the order the sheet shows them."""
    out = [("MENU     the viewer's menu screen", os.path.join(content, "viewer", "menu.bin"), "text")]
    for artist, pieces in catalogue.GROUPS:
        for stem, code, _ in pieces:
            out.append(("%-8s %s, %s" % (code, stem[:2], artist),
                        os.path.join(content, "viewer", "pieces", stem + ".ans"), "text"))
    for n in (1, 2):
        out.append(("ADVERT   screen %d" % n, os.path.join(content, "advert", "screen%d.ans" % n), "text"))
    for n in ("a", "b"):
        out.append(("INTRO    picture %s" % n.upper(), os.path.join(content, "intro", "picture_%s.png" % n),
                    "picture"))
    gallery = os.path.join(content, "gallery")
    for name in sorted(os.listdir(gallery)) if os.path.isdir(gallery) else []:
        out.append(("GALLERY  " + name, os.path.join(gallery, name), "whole"))
    return out


def weights(n_src, n_dst):
    """For each destination sample, the (source index, weight) pairs of an area-averaging resample."""
    scale = n_src / float(n_dst)
    out = []
    for d in range(n_dst):
        a, b = d * scale, (d + 1) * scale
        row = []
        s = int(a)
        while s < b and s < n_src:
            w = min(b, s + 1) - max(a, s)
            if w > 1e-9:
                row.append((s, w / scale))
            s += 1
        out.append(row)
    return out


def resample(w, h, rows, tw, th):
    """Area-averaged RGB rows of tw x th from rows of w x h."""
    wx, wy = weights(w, tw), weights(h, th)
    across = []
    for r in rows:
        line = []
        for taps in wx:
            acc = [0.0, 0.0, 0.0]
            for s, f in taps:
                acc[0] += r[3 * s] * f
                acc[1] += r[3 * s + 1] * f
                acc[2] += r[3 * s + 2] * f
            line.append(acc)
        across.append(line)
    out = []
    for taps in wy:
        line = bytearray()
        for x in range(tw):
            acc = [0.0, 0.0, 0.0]
            for s, f in taps:
                p = across[s][x]
                acc[0] += p[0] * f
                acc[1] += p[1] * f
                acc[2] += p[2] * f
            line += bytes(min(255, int(c + 0.5)) for c in acc)
        out.append(line)
    return out


def caption_strips(render, captions, folder):
    """Each caption drawn by the render tool in the VGA font, grey with its code in white: 40 columns
    by one text row, as RGB rows."""
    text = bytearray(b"\x1b[40m\x1b[2J")
    for i, c in enumerate(captions):
        code, rest = c[:8], c[8:]
        text += b"\x1b[1;37m" + code.encode("cp437") + b"\x1b[0;37m" + rest[:40 - len(code)].encode("cp437")
        if i < len(captions) - 1:
            text += b"\r\n"
    path = os.path.join(folder, "captions.ans")
    with open(path, "wb") as f:
        f.write(bytes(text))
    w, h, rows = pngio.read_rgb(draw(render, path, folder, screen=False))
    return [[r[:TILE_W * 3] for r in rows[16 * i:16 * i + CAPTION_H]] for i in range(len(captions))]


def draw(render, path, folder, screen=True):
    out = os.path.join(folder, os.path.basename(path) + ".png")
    subprocess.run([render, path, "--out", out] + (["--screen"] if screen else []), check=True)
    return out


def fitted(w, h, rows):
    """A picture of any shape scaled to fit the tile, its own shape kept, on black."""
    scale = min(TILE_W / float(w), TILE_H / float(h))
    tw, th = max(1, int(w * scale + 0.5)), max(1, int(h * scale + 0.5))
    small = resample(w, h, rows, tw, th)
    x0, y0 = (TILE_W - tw) // 2, (TILE_H - th) // 2
    out = [bytearray(TILE_W * 3) for _ in range(TILE_H)]
    for y, r in enumerate(small):
        out[y0 + y][3 * x0:3 * x0 + len(r)] = r
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("--render", default=os.path.join(ROOT, "build", "bin", "render"))
    ap.add_argument("--content", default=os.path.join(ROOT, "content"))
    args = ap.parse_args()
    items = entries(args.content)
    rows_of_tiles = (len(items) + COLUMNS - 1) // COLUMNS
    sheet_w = COLUMNS * TILE_W + (COLUMNS + 1) * GAP
    cell_h = CAPTION_H + TILE_H
    sheet_h = rows_of_tiles * cell_h + (rows_of_tiles + 1) * GAP
    sheet = [bytearray(bytes(SHEET_BG) * sheet_w) for _ in range(sheet_h)]

    def paste(x0, y0, rows):
        for dy, r in enumerate(rows):
            sheet[y0 + dy][3 * x0:3 * x0 + len(r)] = r

    with tempfile.TemporaryDirectory() as folder:
        strips = caption_strips(args.render, [c for c, _, _ in items], folder)
        for i, (caption, path, kind) in enumerate(items):
            x0 = GAP + (i % COLUMNS) * (TILE_W + GAP)
            y0 = GAP + (i // COLUMNS) * (cell_h + GAP)
            picture = path if kind == "picture" else draw(args.render, path, folder, kind == "text")
            w, h, rows = pngio.read_rgb(picture)
            paste(x0, y0, strips[i])
            paste(x0, y0 + CAPTION_H, fitted(w, h, rows) if kind == "whole" else resample(w, h, rows, TILE_W, TILE_H))
    pngio.write_rgb(args.out, sheet_w, sheet_h, sheet)


if __name__ == "__main__":
    main()
