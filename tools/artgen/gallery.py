#!/usr/bin/env python3
"""Generates the gallery, content/gallery/: pieces of the group's own that show what the package can
show, each in the format it needs and with a SAUCE record of what is true of it (title, artist, group,
date, data and file type, size, flags, font):

    beacon.ans    a beacon fire above the falls and the village at their foot: two screens tall
    guitar.ans    a sunburst guitar on stage: two screens tall
    coast.bin     a coast at dusk two screens wide: a BIN of 160 columns
    skyfair.ans   a poster for a balloon fair on bright backgrounds: iCE colours
    rosewin.ans   a rose window by candlelight: 50 rows in the VGA's 8x8 font
    ringrise.xb   a ringed planet rising over mesas: an XBin with its own palette and font
    vkqtitle.ans  the group's title drawing itself, to be watched at 2400 bps
    sailing.ans   a boat sailing home across the bay to a lit window, to be watched at 2400 bps

    python3 tools/artgen/gallery.py           # write them
    python3 tools/artgen/gallery.py --check   # write nothing: the files must be what it writes
"""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import ansi                  # noqa: E402
import catalogue             # noqa: E402
import check                 # noqa: E402
import gallery_pieces        # noqa: E402
import gallery_motion        # noqa: E402
import sauce                 # noqa: E402
from sauce import ASPECT, ICE, LS8, LS9, Record   # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT = os.path.join(ROOT, "content", "gallery")
GROUP = catalogue.GROUP
VGA = LS9 | ASPECT
ANSIMATION = 2          # the character file type of an ANSI file meant to be watched as it is drawn


def beacon():
    """The beacon fire above the falls, two screens tall, drawn by hand in drawn/beacon.txt: a scroll read
    from the summit down the falls to the village at their foot."""
    p = gallery_pieces.beacon()
    problem = check.piece_matches("beacon", p)
    assert problem is None, problem
    rec = sauce.ansi_record("Beacon fire above the falls", "Nightjar", GROUP, catalogue.DATE, p.canvas.height)
    rec.date, rec.font = "19940312", "IBM VGA"
    return p.data, rec


def guitar():
    """The sunburst guitar on stage, two screens tall, drawn by hand in drawn/guitar.txt: once a piece of
    the viewer's pack, now the gallery's alone (the pack's eighteenth piece is the reef), its record as
    it was."""
    p = gallery_pieces.guitar()
    problem = check.piece_matches("guitar", p)
    assert problem is None, problem
    rec = sauce.ansi_record("Electric guitar, sunburst, on stage", "Tidepool", GROUP, catalogue.DATE,
                            p.canvas.height)
    rec.date, rec.font = "19940312", "IBM VGA"
    return p.data, rec


def files():
    """{name: bytes} of every file of the gallery."""
    out = {}

    def add(name, data, rec):
        rec.file_size = len(data)
        out[name] = sauce.append(data, rec)

    add("beacon.ans", *beacon())
    add("guitar.ans", *guitar())

    cv = gallery_pieces.coast()
    add("coast.bin", gallery_pieces.bin_data(cv),
        Record("Coast at dusk, two screens wide", "Nightjar", GROUP, "19940305", sauce.BINARY_TEXT, 80,
               flags=VGA, font="IBM VGA"))

    data, rows = gallery_pieces.poster()
    add("skyfair.ans", data, Record("Skyfair balloon poster, in iCE", "Tidepool", GROUP, "19940319",
                                  sauce.CHARACTER, sauce.ANSI, (80, rows, 0, 0), ICE | VGA, font="IBM VGA"))

    data, rows = gallery_pieces.rose_window()
    add("rosewin.ans", data, Record("Rose window by candlelight", "Sable", GROUP, "19940226", sauce.CHARACTER,
                                    sauce.ANSI, (80, rows, 0, 0), LS8 | ASPECT, font="IBM VGA50"))

    data, cols, rows = gallery_pieces.ringrise()
    add("ringrise.xb", data, Record("Ringrise over the mesas", "Mosfet", GROUP, "19940402", sauce.XBIN, 0,
                                    (cols, rows, 0, 0), flags=LS8 | ASPECT))

    add("vkqtitle.ans", gallery_motion.title(),
        Record("VKQ title, drawn at 2400 bps", "Copperfox", GROUP, "19940409", sauce.CHARACTER, ANSIMATION,
               (80, 25, 0, 0), VGA, font="IBM VGA"))
    add("sailing.ans", gallery_motion.sailing(),
        Record("Sailing home, moving at 2400 bps", "Quill", GROUP, "19940416", sauce.CHARACTER, ANSIMATION,
               (80, 25, 0, 0), VGA, font="IBM VGA"))
    return out


def problems(name, data):
    """What is wrong with a gallery file: its record (the artist the catalogue has, the group, a title, a
    size and date that hold), an ANSI file that scrolls where it should not."""
    body, rec = sauce.split(data)
    artists = [a for a, _ in catalogue.GROUPS]
    if rec is None or rec.author not in artists:
        return ["%s: no record by one of the group's artists" % name]
    out = ["%s: %s" % (name, p) for p in sauce.problems(data, rec.author, GROUP, rec.font)]
    if name.endswith(".ans"):
        con = ansi.Console()
        try:
            con.play(body)
        except ValueError as e:
            return out + ["%s: %s" % (name, e)]
        if rec.tinfo[1] <= ansi.ROWS and con.scrolled:
            out.append("%s: scrolled, though one screen" % name)
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--check", action="store_true", help="write nothing; the files must equal the generator's")
    args = ap.parse_args()
    failures = []
    made = files()
    for name, data in sorted(made.items()):
        path = os.path.join(OUT, name)
        failures += problems(name, data)
        if args.check:
            if not os.path.exists(path) or open(path, "rb").read() != data:
                failures.append("%s: not what the generator writes (run tools/artgen/gallery.py)" % name)
        else:
            os.makedirs(OUT, exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
        print("%-14s %6d bytes" % (name, len(data)))
    extra = sorted(set(os.listdir(OUT)) - set(made)) if os.path.isdir(OUT) else []
    failures += ["%s: in the gallery but not made by the generator" % n for n in extra]
    if failures:
        for f in failures:
            print("FAIL:", f, file=sys.stderr)
        sys.exit(1)
    print("gallery checks passed")


if __name__ == "__main__":
    main()
