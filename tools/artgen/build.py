#!/usr/bin/env python3
"""Generates the viewer's art: content/viewer/menu.bin, catalogue.txt and pieces/NN-name.ans, each file
as an editor saves it (a SAUCE record after the art), then checks the whole set against the content
conventions and fails loudly when one does not hold.

    python3 tools/artgen/build.py                 # write everything and check it
    python3 tools/artgen/build.py --check         # write nothing: the files must be what the generators
                                                  # write, byte for byte, and hold to the conventions
    python3 tools/artgen/build.py --preview DIR   # also write rough PNG previews
    python3 tools/artgen/build.py --tall DIR      # also write the two-screen BEACON into DIR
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
import sauce       # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT = os.path.join(ROOT, "content", "viewer")


def piece_module(stem):
    return importlib.import_module("pieces.p" + stem.replace("-", "_"))


def piece_file(stem, p):
    problems = check.piece_matches(stem, p)
    if problems:
        sys.exit("%s: %s" % (stem, problems))
    return sauce.append(p.data, catalogue.record(stem, p.canvas.height))


def generated(want, preview_dir=None):
    """{path under OUT: bytes} of every file wanted, as the generators write it."""
    files = {"catalogue.txt": "".join(line + "\n" for line in catalogue.lines()).encode("utf-8")}
    if want("menu"):
        cv = menu.build()
        files["menu.bin"] = sauce.append(ansi.screen_image(cv), menu.RECORD)
        if preview_dir:
            preview.png(cv, os.path.join(preview_dir, "menu.png"))
    for stem in catalogue.stems():
        if not want(stem):
            continue
        p = piece_module(stem).build()
        files[os.path.join("pieces", stem + ".ans")] = piece_file(stem, p)
        if preview_dir:
            preview.png(p.canvas, os.path.join(preview_dir, stem + ".png"))
        print("%-16s %6d bytes, %d rows" % (stem, len(p.data), p.canvas.height))
    return files


def read(path):
    if not os.path.exists(path):
        return None
    with open(path, "rb") as f:
        return f.read()


def write_tall(folder):
    """The pieces that once ran two screens tall, kept whole for a gallery that scrolls."""
    os.makedirs(folder, exist_ok=True)
    for stem in catalogue.stems():
        module = piece_module(stem)
        if hasattr(module, "build_tall"):
            p = module.build_tall()
            with open(os.path.join(folder, stem + "-tall.ans"), "wb") as f:
                f.write(piece_file(stem, p))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("only", nargs="*", help="prefixes of the pieces to build ('menu' for the menu)")
    ap.add_argument("--preview", metavar="DIR")
    ap.add_argument("--tall", metavar="DIR")
    ap.add_argument("--check", action="store_true", help="write nothing; the files must equal the generators'")
    args = ap.parse_args()
    want = lambda name: not args.only or any(name.startswith(p) for p in args.only)   # noqa: E731
    if args.preview:
        os.makedirs(args.preview, exist_ok=True)

    files = generated(want, args.preview)
    failures = []
    for name, data in sorted(files.items()):
        path = os.path.join(OUT, name)
        if not args.check:
            with open(path, "wb") as f:
                f.write(data)
        elif read(path) != data:
            failures.append("%s: not what the generators write (run tools/artgen/build.py)" % name)
    if args.tall:
        write_tall(args.tall)

    failures += check.all_content(OUT)
    if failures:
        for f in failures:
            print("FAIL:", f, file=sys.stderr)
        sys.exit(1)
    print("content checks passed")


if __name__ == "__main__":
    main()
