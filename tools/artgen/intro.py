#!/usr/bin/env python3
"""Generates the intro's two mode 0x13 pictures, content/intro/picture_a.png (the title) and
picture_b.png (the scene after it), and checks them as the build will read them.

    python3 tools/artgen/intro.py                 # write both pictures and check them
    python3 tools/artgen/intro.py --check         # check the files as they are, write nothing
    python3 tools/artgen/intro.py --preview DIR   # also write 640x480 RGB previews into DIR

Each picture is a 320x200 8-bit indexed PNG holding IHDR, a PLTE of exactly 256 entries, IDAT (every
row filtered with type 0) and IEND, nothing else. The palettes are made in the DAC's 6-bit components
and stored as c << 2 | c >> 4, which the build's reader rounds back to c exactly. Index 0 is black in
both: the screen is black when the first wipe starts.

The intro loads B's palette while A is still on screen, so both pictures lay out their palettes alike
(intro_kit names the ranges) and A shown in B's colours is the title by moonlight; the previews include
it as a_in_b.png. The previews show each picture as a 4:3 monitor does: pixels doubled across and the
200 rows stretched to 480.

Nothing random is drawn: stars and waves come from a fixed hash and every ramp is dithered with the
Bayer matrix, so each run writes the same bytes.
"""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import intro_kit       # noqa: E402
import intro_spheres   # noqa: E402
import intro_title     # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT = os.path.join(ROOT, "content", "intro")
PICTURES = (("picture_a", intro_title), ("picture_b", intro_spheres))


def problems(name, data):
    """What is wrong with a picture file as the build would take it in; empty when nothing is."""
    try:
        w, h, entries, pixels, kinds = intro_kit.read_indexed_png(data)
    except Exception as e:   # a broken file of any kind is reported, not raised
        return ["%s: %s" % (name, e)]
    found = []
    if (w, h) != (intro_kit.W, intro_kit.H):
        found.append("%s: %dx%d, not 320x200" % (name, w, h))
    if kinds != ["IHDR", "PLTE", "IDAT", "IEND"]:
        found.append("%s: chunks %s" % (name, kinds))
    if len(entries) != 256:
        found.append("%s: %d palette entries, not 256" % (name, len(entries)))
    for i, e in enumerate(entries):
        if any(intro_kit.dac_to_8bit(round(c * 63 / 255)) != c for c in e):
            found.append("%s: palette entry %d %s does not come back from 6 bits exactly" % (name, i, e))
            break
    if entries and entries[0] != (0, 0, 0):
        found.append("%s: palette entry 0 is not black" % name)
    if len(set(pixels)) < 160:
        found.append("%s: only %d palette entries used" % (name, len(set(pixels))))
    return found


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--preview", metavar="DIR")
    ap.add_argument("--check", action="store_true", help="only check the files already written")
    args = ap.parse_args()

    made = {}
    if not args.check:
        for name, module in PICTURES:
            pixels, pal = module.build()
            data = intro_kit.indexed_png(pixels, pal)
            with open(os.path.join(OUT, name + ".png"), "wb") as f:
                f.write(data)
            made[name] = (pixels, pal)
            print("%-10s %6d bytes, %d palette entries used" % (name, len(data), len(set(pixels))))
        if args.preview:
            os.makedirs(args.preview, exist_ok=True)
            (a, pal_a), (b, pal_b) = made["picture_a"], made["picture_b"]
            for file, pixels, pal in (("picture_a.png", a, pal_a), ("picture_b.png", b, pal_b),
                                      ("a_in_b.png", a, pal_b)):
                with open(os.path.join(args.preview, file), "wb") as f:
                    f.write(intro_kit.monitor_png(pixels, pal))

    failures = []
    for name, _ in PICTURES:
        with open(os.path.join(OUT, name + ".png"), "rb") as f:
            failures += problems(name, f.read())
    if failures:
        for f in failures:
            print("FAIL:", f, file=sys.stderr)
        sys.exit(1)
    print("intro pictures checked")


if __name__ == "__main__":
    main()
