#!/usr/bin/env python3
"""The intro in real terminals on an X display (Xvfb where none is set), each through
terminal_relay.py: for each terminal the program's processor time, and for the wipes and the fade
the frames a second the terminal took and the bytes they carried; screenshots in the middle of each
wipe, of picture B, and in the middle of the fade go to --out.

    python3 bench/terminal_in_x.py build/bin/intro --out shots/ [--terminals xterm-vt340,xterm,kitty,tmux]

Debian's xterm, kitty and tmux; a terminal that is missing is left out.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
RELAY = os.path.join(HERE, "terminal_relay.py")
XTERM = ["xterm", "-geometry", "80x25", "-fa", "DejaVu Sans Mono", "-fs", "11", "-e"]
KITTY = ["kitty", "-o", "remember_window_size=no", "-o", "initial_window_width=80c", "-o",
         "initial_window_height=25c", "-o", "font_size=11"]
TERMINALS = {
    "xterm-vt340": (["xterm", "-ti", "vt340"] + XTERM[1:], "xterm"),
    "xterm": (XTERM, "xterm"),
    "kitty": (KITTY, "kitty"),
    # tmux in xterm: the relay inside tmux, so that the frames are the program's to tmux.
    "tmux": (XTERM + ["tmux", "-L", "relay-bench", "-f", "/dev/null", "new-session"], "tmux"),
}
SHOTS = "start:0.45,1:0.3,1:1.5,2:0.8"


def phases(log):
    frames, keys = log["frames"], log["keys"]
    bounds = [0.0] + keys + [float("inf")]
    out = []
    for name, k in (("wipe A", 0), ("wipe B", 1), ("fade", 2)):
        f = [x for x in frames if bounds[k] <= x[0] < bounds[k + 1]]
        if k == 2:
            f = f[:-1]  # the credit
        # the phase ends with its last frame before a pause (the picture held for the key)
        end = next((i for i in range(1, len(f)) if f[i][0] - f[i - 1][0] > 0.25), len(f))
        f = f[:end]
        span = f[-1][0] - f[0][0] if len(f) > 1 else 0
        out.append((name, len(f), span, sum(b for _, b in f)))
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("program")
    ap.add_argument("--out", required=True)
    ap.add_argument("--terminals", default=",".join(TERMINALS))
    ap.add_argument("--tag", default="")
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)
    xvfb = None
    env = dict(os.environ)
    if not env.get("DISPLAY"):
        env["DISPLAY"] = ":93"
        xvfb = subprocess.Popen(["Xvfb", ":93", "-screen", "0", "1280x800x24"], stderr=subprocess.DEVNULL)
        time.sleep(1)
    try:
        for name in a.terminals.split(","):
            command, tool = TERMINALS[name]
            if not shutil.which(tool) or not shutil.which(command[0]):
                print(f"{name}: not installed, left out")
                continue
            log = os.path.join(tempfile.mkdtemp(), "log.json")
            prefix = os.path.join(a.out, f"{name}{a.tag}")
            relay = ["python3", RELAY, "--log", log, "--shots", SHOTS, "--shot-prefix", prefix,
                     os.path.abspath(a.program)]
            subprocess.run(command + relay, env=env, timeout=120)
            if name == "tmux":
                subprocess.run(["tmux", "-L", "relay-bench", "kill-server"], stderr=subprocess.DEVNULL)
            with open(log) as f:
                d = json.load(f)
            print(f"{name:12} processor {d['processor']:.3f} s, {len(d['frames'])} frames, {d['bytes']} bytes")
            for phase, n, span, size in phases(d):
                rate = (n - 1) / span if span > 0 else 0
                print(f"    {phase:7} {n:4} frames in {span * 1000:5.0f} ms: {rate:5.1f} a second, "
                      f"{size / max(1, n):8.0f} bytes a frame, {size * 8 / max(span, 1e-9) / 1e6:6.1f} Mbit/s")
    finally:
        if xvfb:
            xvfb.terminate()


if __name__ == "__main__":
    sys.exit(main())
