#!/usr/bin/env python3
"""The render tool over a whole collection: a made collection of 5,000 files (the viewer's and the
gallery's pieces and stacks of them, 75 to 1500 rows, in folders of 50, a tenth of the folders zipped),
drawn in one call against a shell loop of one call a file and a parallel run of such calls (xargs -P), each
timed on the wall clock and by process time (user + system of the children); peak memory (GNU time,
Debian's `time`) and the most threads the call had at once (sampled from /proc) at the default and at
--jobs 1; the call's scaling over 1, 2, 4, 8 and 15 processors with taskset, against the processors
times one file's throughput; and --smallest against zopflipng's bytes and time on the same pictures.

    python3 bench/render_collection.py build/bin/render [--files 5000] [--other 'RENDERER {in} ... {out}']

{in} and {out} in another renderer's command stand for the ANSI file and the PNG it writes: its loop
and parallel run are timed beside the tool's.
"""
import argparse
import os
import pathlib
import re
import resource
import shlex
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import zipfile

ROOT = pathlib.Path(__file__).resolve().parent.parent


def bodies():
    """The pieces' texts without SAUCE records, and stacks of those that do not place the cursor."""
    pieces = sorted((ROOT / "content" / "viewer" / "pieces").glob("*.ans")) + sorted(
        (ROOT / "content" / "gallery").glob("*.ans"))
    texts = []
    for p in pieces:
        data = p.read_bytes()
        end = data.find(b"\x1a")
        texts.append(data if end < 0 else data[:end])
    flat = [t.replace(b"\x1b[2J", b"") for t in texts if not re.search(rb"\x1b\[[0-9;]*[Hf]", t)]
    for n in (3, 7, 15, 30, 60):
        texts.append(b"".join(flat[i % len(flat)] + b"\x1b[0m\r\n" for i in range(n)))
    return texts


def make_collection(root, files):
    texts = bodies()
    folders = (files + 49) // 50
    for f in range(folders):
        names = ["piece-%04d.ans" % (f * 50 + i) for i in range(min(50, files - f * 50))]
        chosen = [texts[(f * 50 + i) * 7 % len(texts)] for i in range(len(names))]
        if f % 10 == 9:
            with zipfile.ZipFile(root / ("pack-%03d.zip" % f), "w", zipfile.ZIP_DEFLATED) as z:
                for n, t in zip(names, chosen):
                    z.writestr(n, t)
        else:
            d = root / ("pack-%03d" % f)
            d.mkdir(parents=True)
            for n, t in zip(names, chosen):
                (d / n).write_bytes(t)


def timed(command, shell=False):
    """Wall seconds, process seconds (user + system), peak KiB and the most threads at once of a run."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    p = subprocess.Popen(command, shell=shell, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    most = [0]

    def sample():
        while p.poll() is None:
            try:
                with open("/proc/%d/status" % p.pid) as s:
                    for line in s:
                        if line.startswith("Threads:"):
                            most[0] = max(most[0], int(line.split()[1]))
            except OSError:
                pass
            time.sleep(0.002)

    sampler = threading.Thread(target=sample)
    sampler.start()
    p.wait()
    wall = time.perf_counter() - start
    sampler.join()
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return wall, (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime), after.ru_maxrss, most[0]


def best(command, runs, shell=False):
    """The run of least wall time of `runs`."""
    return min((timed(command, shell) for _ in range(runs)), key=lambda r: r[0])


def peak_kib(command):
    out = subprocess.run(["/usr/bin/time", "-f", "%M"] + command, stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, text=True).stderr
    return int(out.strip().splitlines()[-1])


def main():
    sys.stdout.reconfigure(line_buffering=True)
    ap = argparse.ArgumentParser()
    ap.add_argument("render")
    ap.add_argument("--files", type=int, default=5000)
    ap.add_argument("--runs", type=int, default=3, help="runs of each, the quickest kept")
    ap.add_argument("--other", help="another renderer's command, with {in} and {out}")
    a = ap.parse_args()
    render = os.path.abspath(a.render)
    work = pathlib.Path(tempfile.mkdtemp())
    coll = work / "coll"
    make_collection(coll, a.files)
    processors = len(os.sched_getaffinity(0))
    print("a collection of %d files in %s, %d processors" % (a.files, coll, processors))

    def call(out, *more):
        shutil.rmtree(out, ignore_errors=True)
        return [render, "-r", str(coll), "--out-dir", str(out)] + list(more)

    for label, more in (("default", []), ("--jobs 1", ["--jobs", "1"])):
        wall, cpu, _, threads = best(call(work / "out", *more), a.runs)
        peak = peak_kib(call(work / "out", *more))
        print("one call, %-9s %8.2f s wall, %8.2f s process time, peak %7d KiB, at most %3d threads" % (
            label, wall, cpu, peak, threads))

    # One call a file, in a loop and in parallel: the files unpacked first (the loop cannot open archives
    # any more than the other renderer can).
    flat = work / "flat"
    subprocess.run([render, "-r", str(coll), "--out-dir", str(work / "probe")], stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    flat.mkdir()
    for z in coll.glob("*.zip"):
        with zipfile.ZipFile(z) as zf:
            zf.extractall(flat / z.stem)
    for d in coll.iterdir():
        if d.is_dir():
            shutil.copytree(d, flat / d.name)
    listing = work / "files.txt"
    listing.write_text("".join("%s\n" % p for p in sorted(flat.rglob("*.ans"))))
    loops = {"the tool": "%s {in} --out {out}" % shlex.quote(render)}
    if a.other:
        loops["the other"] = a.other
    for name, template in loops.items():
        one = template.replace("{in}", '"$f"').replace("{out}", '"%s/${f##*/}.png"' % (work / "loop"))
        shutil.rmtree(work / "loop", ignore_errors=True)
        (work / "loop").mkdir()
        loop = "while read -r f; do %s; done < %s" % (one, shlex.quote(str(listing)))
        wall, cpu, _, _ = timed(loop, shell=True)
        print("a loop of %-9s %8.2f s wall, %8.2f s process time" % (name, wall, cpu))
        parallel = "xargs -d '\\n' -P %d -I '{f}' sh -c %s < %s" % (
            processors, shlex.quote(one.replace('"$f"', '"{f}"').replace("${f##*/}", "$(basename '{f}')")),
            shlex.quote(str(listing)))
        wall, cpu, _, _ = timed(parallel, shell=True)
        print("%2d at once of %-6s %8.2f s wall, %8.2f s process time" % (processors, name, wall, cpu))

    # Scaling: the same call on 1, 2, 4, 8 and 15 of the processors.
    print("processors  wall s  process s  files/s  of n x one's")
    one_rate = None
    for n in (1, 2, 4, 8, 15):
        if n > processors:
            break
        cpus = ",".join(str(c) for c in sorted(os.sched_getaffinity(0))[:n])
        wall, cpu, _, _ = best(["taskset", "-c", cpus] + call(work / "out"), a.runs)
        rate = a.files / wall
        one_rate = one_rate or rate
        print("%10d %7.2f %10.2f %8.0f %12.2f" % (n, wall, cpu, rate, rate / (n * one_rate)))

    # --smallest against zopflipng on the same pictures: 12 of them, from the smallest to the largest.
    every = sorted((work / "out").rglob("*.png"), key=lambda p: p.stat().st_size)
    pictures = [every[i * (len(every) - 1) // 11] for i in range(12)]
    sources = [flat / p.parent.name.replace(".zip", "") / (p.stem + ".ans") for p in pictures]
    small = work / "small"
    shutil.rmtree(small, ignore_errors=True)
    wall, cpu, _, _ = timed([render] + [str(s) for s in sources] + ["--out-dir", str(small), "--smallest"])
    ours = sum(p.stat().st_size for p in small.glob("*.png"))
    usual = sum(p.stat().st_size for p in pictures)
    zopfli = shutil.which("zopflipng")
    if zopfli:
        zdir = work / "zopfli"
        zdir.mkdir()
        start = resource.getrusage(resource.RUSAGE_CHILDREN)
        t0 = time.perf_counter()
        for i, p in enumerate(pictures):
            subprocess.run([zopfli, "-y", str(p), str(zdir / ("%d.png" % i))], stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
        zwall = time.perf_counter() - t0
        end = resource.getrusage(resource.RUSAGE_CHILDREN)
        zcpu = (end.ru_utime - start.ru_utime) + (end.ru_stime - start.ru_stime)
        theirs = sum(p.stat().st_size for p in zdir.glob("*.png"))
        print("--smallest on %d pictures: %d bytes (%.3f of the default's %d), %.2f s wall, %.2f s process; "
              "zopflipng: %d bytes (ours %.3f of it), %.2f s wall, %.2f s process" % (
                  len(pictures), ours, ours / usual, usual, wall, cpu, theirs, ours / theirs, zwall, zcpu))
    else:
        print("--smallest on %d pictures: %d bytes (%.3f of the default's %d), %.2f s; no zopflipng to hold it"
              " against (Debian's zopfli)" % (len(pictures), ours, ours / usual, usual, wall))
    shutil.rmtree(work)


if __name__ == "__main__":
    sys.exit(main())
