#!/usr/bin/env python3
"""Generates the viewer's art: content/viewer/menu.bin, catalogue.txt and pieces/NN-name.ans, then checks
the whole set against the content conventions and fails loudly when one does not hold.

    python3 tools/artgen/build.py                 # write everything and check it
    python3 tools/artgen/build.py --check         # check the files as they are, write nothing
    python3 tools/artgen/build.py --preview DIR   # also write rough PNG previews
    python3 tools/artgen/build.py 03 menu         # build only some (by prefix), still checking them
"""

import argparse
import importlib
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import ansi        # noqa: E402
import catalogue   # noqa: E402
import check       # noqa: E402
import menu        # noqa: E402
import preview     # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT = os.path.join(ROOT, "content", "viewer")


def piece_module(stem):
    return importlib.import_module("pieces.p" + stem.replace("-", "_"))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("only", nargs="*", help="prefixes of the pieces to build ('menu' for the menu)")
    ap.add_argument("--preview", metavar="DIR")
    ap.add_argument("--check", action="store_true", help="only check the files already written")
    args = ap.parse_args()
    want = lambda name: not args.only or any(name.startswith(p) for p in args.only)   # noqa: E731
    if args.preview:
        os.makedirs(args.preview, exist_ok=True)

    if not args.check:
        with open(os.path.join(OUT, "catalogue.txt"), "w", encoding="utf-8", newline="\n") as f:
            f.write("".join(line + "\n" for line in catalogue.lines()))
        if want("menu"):
            cv = menu.build()
            with open(os.path.join(OUT, "menu.bin"), "wb") as f:
                f.write(ansi.screen_image(cv))
            if args.preview:
                preview.png(cv, os.path.join(args.preview, "menu.png"))
        for stem in catalogue.stems():
            if not want(stem):
                continue
            p = piece_module(stem).build()
            problems = check.piece_matches(stem, p)
            if problems:
                sys.exit("%s: %s" % (stem, problems))
            with open(os.path.join(OUT, "pieces", stem + ".ans"), "wb") as f:
                f.write(p.data)
            if args.preview:
                preview.png(p.canvas, os.path.join(args.preview, stem + ".png"))
            print("%-16s %6d bytes, %d rows" % (stem, len(p.data), p.canvas.height))

    failures = check.all_content(OUT)
    if failures:
        for f in failures:
            print("FAIL:", f, file=sys.stderr)
        sys.exit(1)
    print("content checks passed")


if __name__ == "__main__":
    main()
