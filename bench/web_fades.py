#!/usr/bin/python3
"""The advert's two fades in the web page, in headless Chromium: how long each takes on the page's clock
against its simulated time, from the page's log of the frames it showed (the retrace of each, the page
time it went to the canvas, and the brightest colour on screen).

A fade is timed from its first frame to its last: the fade to black from the first frame darker than
screen 1 to the first black one, the fade in from that black frame to the first one at full colour.
Simulated time is the retraces between them at 70 a second.

    /usr/bin/python3 bench/web_fades.py build-web/site [--runs 5]

(Debian's python, which has python3-selenium.) Exits 77 where the browser or the page is missing.
"""
import argparse
import os
import statistics
import sys
import tempfile

sys.dont_write_bytecode = True  # no __pycache__ left in the tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
from web_browser import Keys, browser, frames, press, serve, wait_for  # noqa: E402

RETRACE_MS = 1000 / 70


def spans(log):
    """(simulated ms, page ms) of the fade to black and of the fade in, from the frames after screen 1."""
    peaks = [f[2] for f in log]
    black = peaks.index(0)
    full = next(i for i in range(black, len(peaks)) if peaks[i] == max(peaks))
    out = []
    for a, b in ((0, black), (black, full)):
        out.append(((log[b][0] - log[a][0]) * RETRACE_MS, log[b][1] - log[a][1], b - a))
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("site")
    ap.add_argument("--runs", type=int, default=5)
    args = ap.parse_args()
    base = serve(args.site)
    d = browser(tempfile.mkdtemp())
    rows = {"to black": [], "in": []}
    try:
        for run in range(args.runs):
            d.get(base + f"?run={run}#advert")
            s = wait_for(d, lambda s: s["running"] == "advert" and s["waits"] >= 1)
            if s is None:
                raise SystemExit("the advert did not start")
            first = s["frames"]
            press(d, Keys.SPACE)
            if wait_for(d, lambda s: s["waits"] >= 2) is None:
                raise SystemExit("the advert did not reach its second screen")
            for name, (simulated, wall, shown) in zip(rows, spans(frames(d, first))):
                rows[name].append(wall / simulated)
                print(f"run {run + 1}: fade {name:8}  simulated {simulated:6.1f} ms  page {wall:6.1f} ms  "
                      f"{wall / simulated - 1:+6.2%}  ({shown} frames)")
    finally:
        d.quit()
    for name, ratios in rows.items():
        print(f"fade {name:8}: page time / simulated time  median {statistics.median(ratios):.4f}  "
              f"min {min(ratios):.4f}  max {max(ratios):.4f}  over {len(ratios)} runs")


if __name__ == "__main__":
    main()
