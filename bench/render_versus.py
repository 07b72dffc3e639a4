#!/usr/bin/env python3
"""Whole-process time and size of the render tool against another ANSI renderer on the same files: paired
runs, alternating which goes first, timed on the wall clock and by the kernel's count of process time
(user + system of the child); peak memory from GNU time (Debian `time`). Then the pack: all the files in
one call of the render tool against a shell loop of it (and of the other renderer), paired the same way.

    python3 bench/make_pieces.py /tmp/pieces
    python3 bench/render_versus.py build/bin/render /tmp/pieces/*.ans \\
        --other 'RENDERER {in} ... {out}' [--runs 40] [--pack-runs 20]

{in} and {out} in the other renderer's command line stand for the ANSI file and the PNG it writes. The
per-file ratio is the median of the paired runs' ratios; the line at the end is the median of those over
the files.
"""
import argparse
import os
import resource
import shlex
import statistics
import subprocess
import sys
import tempfile
import time


def timed(command, shell=False):
    """Wall seconds and process seconds (user + system) of one run."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, shell=shell)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return wall, (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def peak_kib(command):
    out = subprocess.run(["/usr/bin/time", "-f", "%M"] + command, check=True, stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, text=True).stderr
    return int(out.strip().splitlines()[-1])


def paired(commands, runs, shell=False):
    """Walls and process times of each command over `runs` rounds, the order turned round every round."""
    for c in commands:  # warm the page cache
        timed(c, shell)
    walls = [[] for _ in commands]
    cpus = [[] for _ in commands]
    for i in range(runs):
        order = range(len(commands)) if i % 2 == 0 else reversed(range(len(commands)))
        for k in order:
            w, c = timed(commands[k], shell)
            walls[k].append(w)
            cpus[k].append(c)
    return walls, cpus


def ratio(ours, other):
    return statistics.median(o / u for u, o in zip(ours, other) if u > 0)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("render")
    ap.add_argument("files", nargs="+")
    ap.add_argument("--runs", type=int, default=40, help="paired runs a file")
    ap.add_argument("--pack-runs", type=int, default=20, help="paired runs of the pack and the loops")
    ap.add_argument("--other", required=True, help="the other renderer's command, with {in} and {out}")
    a = ap.parse_args()
    work = tempfile.mkdtemp()

    def other_of(path, out):
        return [w.format(**{"in": path, "out": out}) for w in shlex.split(a.other)]

    print("%-16s %9s %9s %9s %9s %7s %7s %8s %8s %6s" % (
        "file", "ours ms", "other ms", "ours cpu", "other cpu", "wall x", "cpu x", "ours B", "other B",
        "size"))
    wall_ratios, cpu_ratios, size_ratios, our_cpu, other_cpu, peaks = [], [], [], [], [], []
    for path in a.files:
        name = os.path.basename(path)
        ours = [a.render, path, "--out", os.path.join(work, "ours.png")]
        other = other_of(path, os.path.join(work, "other.png"))
        walls, cpus = paired([ours, other], a.runs)
        rw, rc = ratio(walls[0], walls[1]), ratio(cpus[0], cpus[1])
        sizes = [os.path.getsize(c[-1]) for c in (ours, other)]
        wall_ratios.append(rw)
        cpu_ratios.append(rc)
        size_ratios.append(sizes[0] / sizes[1])
        our_cpu.append(statistics.median(cpus[0]))
        other_cpu.append(statistics.median(cpus[1]))
        peaks.append((peak_kib(ours), peak_kib(other)))
        print("%-16s %9.2f %9.2f %9.2f %9.2f %7.2f %7.2f %8d %8d %6.3f" % (
            name[:16], 1e3 * statistics.median(walls[0]), 1e3 * statistics.median(walls[1]),
            1e3 * our_cpu[-1], 1e3 * other_cpu[-1], rw, rc, sizes[0], sizes[1], size_ratios[-1]))
    print("median over %d files: %.2fx faster on the wall clock (%.2f to %.2f), %.2fx in process time; "
          "process time %.2f ms against %.2f ms; PNG size %.3f of the other's (%.3f to %.3f), "
          "%d of %d no larger; peak memory %d KiB against %d KiB" % (
              len(a.files), statistics.median(wall_ratios), min(wall_ratios), max(wall_ratios),
              statistics.median(cpu_ratios), 1e3 * statistics.median(our_cpu),
              1e3 * statistics.median(other_cpu), statistics.median(size_ratios), min(size_ratios),
              max(size_ratios), sum(r <= 1 for r in size_ratios), len(size_ratios),
              statistics.median(p[0] for p in peaks), statistics.median(p[1] for p in peaks)))

    # The pack: one call against a shell loop of calls, each writing into a folder of its own.
    dirs = [os.path.join(work, d) for d in ("pack", "loop", "other")]
    for d in dirs:
        os.makedirs(d, exist_ok=True)
    quoted = " ".join(shlex.quote(f) for f in a.files)
    render = shlex.quote(a.render)
    pack = "%s %s --out-dir %s" % (render, quoted, dirs[0])
    loop = "for f in %s; do %s \"$f\" --out-dir %s; done" % (quoted, render, dirs[1])
    other_loop = "for f in %s; do b=${f##*/}; %s; done" % (
        quoted, " ".join(shlex.quote(w) for w in other_of("__IN__", os.path.join(dirs[2], "__OUT__")))
        .replace("__IN__", "\"$f\"").replace("__OUT__", "\"${b%.*}.png\""))
    walls, cpus = paired([pack, loop, other_loop], a.pack_runs, shell=True)
    same = all(open(os.path.join(dirs[0], f), "rb").read() == open(os.path.join(dirs[1], f), "rb").read()
               for f in os.listdir(dirs[1]))
    print("pack of %d files on %d processors: %.1f ms (process time %.1f ms); a shell loop of the render "
          "tool %.1f ms (%.1f ms), of the other %.1f ms (%.1f ms): the pack %.1fx faster than the loop, "
          "%.1fx than the other's loop; the same bytes: %s" % (
              len(a.files), os.cpu_count(), 1e3 * statistics.median(walls[0]), 1e3 * statistics.median(cpus[0]),
              1e3 * statistics.median(walls[1]), 1e3 * statistics.median(cpus[1]),
              1e3 * statistics.median(walls[2]), 1e3 * statistics.median(cpus[2]),
              ratio(walls[0], walls[1]), ratio(walls[0], walls[2]), "yes" if same else "NO"))


if __name__ == "__main__":
    sys.exit(main())
