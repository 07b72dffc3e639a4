#!/usr/bin/env python3
"""Whole-process time and size of the render tool's recordings: each program's run recorded as GIF and as
WebP, timed on the wall clock and in process time (user + system, all threads), the median of some runs;
then, where gifsicle is installed (Debian `gifsicle`, for measuring only), what `gifsicle -O3` makes of
each GIF, and its time. With --before, an earlier build of the render tool is measured alike.

    python3 bench/record_versus.py build/bin/render [--before OLD/bin/render] [--runs 5]
"""
import argparse
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

RUNS = [("intro", "  "), ("advert", "  "), ("viewer", "\0\x50\0\x50\r \x1b")]


def timed(command):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return wall, (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def measure(command, runs):
    walls, cpus = zip(*(timed(command) for _ in range(runs)))
    return statistics.median(walls), statistics.median(cpus)


def keys_escaped(keys):
    return "".join("\\0" if c == "\0" else "\\e" if c == "\x1b" else "\\r" if c == "\r" else
                   "\\x%02x" % ord(c) if ord(c) < 32 or ord(c) > 126 else c for c in keys)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("render")
    ap.add_argument("--before", help="an earlier render tool, measured alike")
    ap.add_argument("--runs", type=int, default=5)
    a = ap.parse_args()
    work = tempfile.mkdtemp()
    tools = [("render", a.render)] + ([("before", a.before)] if a.before else [])
    gifsicle = shutil.which("gifsicle")
    print("%-8s %-7s %-5s %10s %9s %9s" % ("program", "tool", "form", "bytes", "wall s", "cpu s"))
    for program, keys in RUNS:
        for name, render in tools:
            for form in ("gif", "webp"):
                out = os.path.join(work, "%s-%s.%s" % (program, name, form))
                wall, cpu = measure([render, "--program", program, "--keys", keys_escaped(keys), "--record", out],
                                    a.runs)
                print("%-8s %-7s %-5s %10d %9.3f %9.3f" % (program, name, form, os.path.getsize(out), wall, cpu))
                if form == "gif" and gifsicle:
                    optimised = out + ".O3.gif"
                    wall, cpu = measure([gifsicle, "-O3", "--no-warnings", out, "-o", optimised], a.runs)
                    print("%-8s %-7s %-5s %10d %9.3f %9.3f" % (program, name, "-O3", os.path.getsize(optimised),
                                                               wall, cpu))


if __name__ == "__main__":
    sys.exit(main())
