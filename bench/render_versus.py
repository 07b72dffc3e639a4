#!/usr/bin/env python3
"""Whole-process time and size of the render tool against another ANSI renderer on the same file: paired
runs, alternating which goes first, timed on the wall clock and by the kernel's count of process time;
peak memory from GNU time (Debian `time`).

    python3 bench/render_versus.py build/bin/render FILE.ans --other 'RENDERER {in} ... {out}' [--runs 100]

{in} and {out} in the other renderer's command line stand for the ANSI file and the PNG it writes.
"""
import argparse
import os
import resource
import statistics
import subprocess
import sys
import tempfile
import time


def timed(command):
    """Wall seconds and process seconds (user + system) of one run."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return wall, (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def peak_kib(command):
    out = subprocess.run(["/usr/bin/time", "-f", "%M"] + command, check=True, stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, text=True).stderr
    return int(out.strip().splitlines()[-1])


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("render")
    ap.add_argument("file")
    ap.add_argument("--runs", type=int, default=100)
    ap.add_argument("--other", required=True, help="the other renderer's command, with {in} and {out}")
    a = ap.parse_args()
    work = tempfile.mkdtemp()
    ours = [a.render, a.file, "--out", os.path.join(work, "ours.png")]
    other = [w.format(**{"in": a.file, "out": os.path.join(work, "other.png")}) for w in a.other.split()]
    for c in (ours, other):  # warm the page cache
        timed(c)
    walls, cpus = {0: [], 1: []}, {0: [], 1: []}
    for i in range(a.runs):
        order = (0, 1) if i % 2 == 0 else (1, 0)
        for k in order:
            w, c = timed(ours if k == 0 else other)
            walls[k].append(w)
            cpus[k].append(c)
    ratio_wall = statistics.median(o / u for u, o in zip(walls[0], walls[1]))
    ratio_cpu = statistics.median(o / u for u, o in zip(cpus[0], cpus[1]) if u > 0)
    for k, name, c in ((0, "render", ours), (1, "other", other)):
        print("%-7s wall median %6.2f ms  process median %6.2f ms  peak %6d KiB  png %7d bytes" % (
            name, 1e3 * statistics.median(walls[k]), 1e3 * statistics.median(cpus[k]), peak_kib(c),
            os.path.getsize(c[-1])))
    print("render is %.2fx faster on the wall clock, %.2fx in process time (medians of %d paired runs)" % (
        ratio_wall, ratio_cpu, a.runs))


if __name__ == "__main__":
    sys.exit(main())
