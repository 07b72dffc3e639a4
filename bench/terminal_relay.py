#!/usr/bin/env python3
"""A program run in a real terminal (xterm, kitty) through a pseudo-terminal of this script's own, which
passes every byte both ways and plays the keyboard: a space each time the screen has been still for a
while (as terminal_programs.py does). It logs what the program sent: each frame's time and bytes, and
the time each key went, with the program's processor time, as JSON; and it can take screenshots of the
X display at moments after the start and after each key (ImageMagick's `import`).

The terminal is the one this script runs in, so what it measures is how fast that terminal takes the
frames: the program sends a frame only once the last one is taken.

    xterm -ti vt340 -e python3 bench/terminal_relay.py --log out.json build/bin/intro
    kitty python3 bench/terminal_relay.py --log out.json --shots 'start:0.4,1:0.3' build/bin/intro
"""
import argparse
import fcntl
import json
import os
import pty
import select
import subprocess
import sys
import termios
import time
import tty

SYNC = b"\x1b[?2026h"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("program")
    ap.add_argument("--log", required=True)
    ap.add_argument("--quiet", type=float, default=0.8)
    ap.add_argument("--keys", type=int, default=2)
    ap.add_argument("--shots", default="", help="PHASE:SECONDS,... (PHASE start or the key's number)")
    ap.add_argument("--shot-prefix", default="/tmp/relay-shot")
    a = ap.parse_args()
    shots = []
    for item in filter(None, a.shots.split(",")):
        phase, seconds = item.split(":")
        shots.append((0 if phase == "start" else int(phase), float(seconds)))
    size = fcntl.ioctl(0, termios.TIOCGWINSZ, b"\0" * 8)
    pid, master = pty.fork()
    if pid == 0:
        fcntl.ioctl(0, termios.TIOCSWINSZ, size)
        os.execv(a.program, [a.program])
    saved = termios.tcgetattr(0)
    tty.setraw(0)
    frames, keys, total = [], [], 0
    started = last = time.monotonic()
    phase_at = [started]
    pending = list(shots)
    tail = b""
    status = None
    try:
        while status is None:
            r, _, _ = select.select([master, 0], [], [], 0.02)
            now = time.monotonic()
            if master in r:
                try:
                    data = os.read(master, 1 << 16)
                except OSError:
                    data = b""
                if data:
                    total += len(data)
                    scan = tail + data
                    at = scan.find(SYNC)
                    while at >= 0:
                        frames.append([now - started, 0])
                        at = scan.find(SYNC, at + 1)
                    tail = scan[-(len(SYNC) - 1):]
                    if frames:
                        frames[-1][1] += len(data)
                    view = memoryview(data)
                    while view:  # blocks while the terminal is busy: the program's queue fills
                        view = view[os.write(1, view):]
                    last = now
            if 0 in r:
                os.write(master, os.read(0, 4096))
            if len(keys) < a.keys and now - last > a.quiet:
                os.write(master, b" ")
                keys.append(now - started)
                phase_at.append(now)
                last = now
            for shot in list(pending):
                phase, seconds = shot
                if phase < len(phase_at) and now - phase_at[phase] >= seconds:
                    pending.remove(shot)
                    subprocess.Popen(["import", "-window", "root", f"{a.shot_prefix}-{phase}-{seconds}.png"])
            waited, st, usage = os.wait4(pid, os.WNOHANG)
            if waited == pid:
                status = st
    finally:
        termios.tcsetattr(0, termios.TCSADRAIN, saved)
    with open(a.log, "w") as f:
        json.dump({"processor": usage.ru_utime + usage.ru_stime, "frames": frames, "keys": keys,
                   "bytes": total}, f)


if __name__ == "__main__":
    sys.exit(main())
