#!/usr/bin/env python3
"""The three programs on a pseudo-terminal, this script playing the terminal: the processor time the
program took (the kernel's count for the child, user + system), the frames it sent and their bytes, and
for the intro how long its wipes and its fade took on the wall clock against their simulated time.

The terminal answers the start-up queries as the one asked for would: `xterm-256color` that keeps 24-bit
colour, or not (256 colours), plain `xterm` (16 colours), a sixel terminal, kitty. A key (space) is typed
each time the screen has been still for a while (or, where something blinks, shown for a few seconds);
Escape ends the viewer.

Pacing: the simulated time of each change comes from the render tool's recording of the same run (its
WebP frame times are the retraces at which the screen changed, in ms). Each frame of a phase on the
terminal (but its last, which may go out at the key wait, up to a retrace early) is matched with the
recorded change nearest it, the first of each aligned; the slope of the frames' wall times against the
changes' simulated times is the pace (a phase that starts at a key starts at any point of a retrace on
the terminal and at a set one in the recording: the fit is blind to that offset, and to frames left
out). The fade is timed only in 24-bit colour: in fewer colours its last steps show alike.

    python3 bench/terminal_programs.py build/bin [--runs 3] [--forms direct,indexed,ansi16]
        [--programs intro,viewer,advert] [--size 80x25]
"""
import argparse
import fcntl
import os
import pty
import select
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

RETRACE_MS = 1000 / 70
SYNC = b"\x1b[?2026h"

# form: (environment, the answers to the start-up queries before the device attributes, the attributes)
FORMS = {
    "direct": ({"TERM": "xterm-256color"}, b"\x1bP1$r0;48:2::1:2:3m\x1b\\", b"\x1b[?62;22c"),
    "indexed": ({"TERM": "xterm-256color"}, b"", b"\x1b[?62;22c"),
    "ansi16": ({"TERM": "xterm"}, b"", b"\x1b[?62;22c"),
    "sixels": ({"TERM": "xterm-256color"}, b"\x1bP1$r0;48:2::1:2:3m\x1b\\\x1b[6;20;10t", b"\x1b[?63;4;22c"),
    "kitty": ({"TERM": "xterm-kitty"}, b"\x1b_Gi=31;OK\x1b\\", b"\x1b[?62;22c"),
}

KEYS = {"intro": [b" ", b" "], "advert": [b" ", b" "], "viewer": [b"\x1b[B", b"\r", b" ", b"\x1b[B", b"\x1b"]}


def run(program, form, size, quiet, hold):
    """One run: (processor seconds, [(wall time, bytes) of each frame], [wall time of each key])."""
    env_vars, answers, attributes = FORMS[form]
    columns, rows = size
    env = {k: v for k, v in os.environ.items() if k not in ("COLORTERM", "TMUX", "STY", "KITTY_WINDOW_ID")}
    env.update(env_vars)
    pid, master = pty.fork()
    if pid == 0:
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, columns * 10, rows * 20))
        os.execve(program, [program], env)
    keys = list(KEYS[os.path.basename(program)])
    data = bytearray()
    frames = []
    typed = []
    answered = False
    last_output = started = time.monotonic()
    status = None
    while status is None:
        r, _, _ = select.select([master], [], [], 0.02)
        now = time.monotonic()
        if r:
            try:
                chunk = os.read(master, 1 << 16)
            except OSError:
                chunk = b""
            if chunk:
                start = len(data)
                data += chunk
                at = data.find(SYNC, max(0, start - len(SYNC) + 1))
                while at >= 0:
                    frames.append([now, 0, at])
                    at = data.find(SYNC, at + 1)
                last_output = now
        if not answered and b"\x1b[c" in data:
            os.write(master, answers + attributes)
            answered = True
        # A key once the screen is still, or (blinking on screen) once it has been shown long enough.
        if answered and keys and (now - last_output > quiet or now - (typed or [started])[-1] > hold):
            os.write(master, keys.pop(0))
            typed.append(now)
            last_output = now
        waited, st, usage = os.wait4(pid, os.WNOHANG)
        if waited == pid:
            status = st
    os.close(master)
    for i, f in enumerate(frames):
        f[1] = (frames[i + 1][2] if i + 1 < len(frames) else len(data)) - f[2]
    return usage.ru_utime + usage.ru_stime, [(t, n) for t, n, _ in frames], typed, len(data)


def recorded_changes(render, program):
    """The retraces (ms since the first) at which the recorded run's screen changed, and the key waits."""
    out = os.path.join(tempfile.mkdtemp(), "run.webp")
    subprocess.run([render, "--program", program, "--keys", "  ", "--record", out, "--hold", "1"], check=True)
    blob = open(out, "rb").read()
    times, at, pos = [], 0, 12
    while pos + 8 <= len(blob):
        tag, size = blob[pos:pos + 4], struct.unpack("<I", blob[pos + 4:pos + 8])[0]
        if tag == b"ANMF":
            times.append(at)
            at += int.from_bytes(blob[pos + 8 + 12:pos + 8 + 15], "little")
        pos += 8 + size + (size & 1)
    return times


def phases_of(times, gap_ms):
    """The recording's changes split where the screen held for a key (a gap longer than `gap_ms`)."""
    out, cur = [], [times[0]]
    for a, b in zip(times, times[1:]):
        if b - a > gap_ms:
            out.append(cur)
            cur = []
        cur.append(b)
    out.append(cur)
    return out


def frame_phases(frames, typed):
    """The frames split at each key typed."""
    bounds = typed + [float("inf")]
    out, k = [[]], 0
    for t, n in frames:
        while t > bounds[k]:
            k += 1
            out.append([])
        out[-1].append((t, n))
    return out


def slope(frames, recorded):
    """Each frame (but the last, which may go out at the key wait) matched with the recorded change
    nearest it once the first of each are aligned; the slope of the frames' wall times against the
    changes' simulated times (1 when the wall clock keeps the simulated pace) and the span fitted."""
    f = [(t - frames[0][0]) * 1000 for t, _ in frames[:-1]]
    r = [t - recorded[0] for t in recorded]
    pairs = [(min(r, key=lambda x: abs(x - t)), t) for t in f]
    if len(pairs) < 3:
        return 1.0, 0
    ms = sum(p[0] for p in pairs) / len(pairs)
    mw = sum(p[1] for p in pairs) / len(pairs)
    var = sum((p[0] - ms) ** 2 for p in pairs)
    return sum((p[0] - ms) * (p[1] - mw) for p in pairs) / var, pairs[-1][0]


def intro_pacing(frames, typed, recorded, form):
    """For wipe A, wipe B and the fade: (name, slope, simulated ms fitted, frames, recorded changes)."""
    rec = phases_of(recorded, 500)
    term = frame_phases(frames, typed)
    # The fade's changes in the recording end at the first pause longer than a fade step, with the
    # credit's text screen, which is left out on both sides.
    fade = rec[2][:next((i for i in range(1, len(rec[2])) if rec[2][i] - rec[2][i - 1] > 60), len(rec[2]))]
    # Wipe A: the frames after the first (the mode set's black screen); wipe B: those after the first
    # key; the fade: those after the second, less the credit's.
    phases = [("wipe A", term[0][1:], rec[0][1:]), ("wipe B", term[1], rec[1])]
    if form in ("direct", "sixels", "kitty"):  # in fewer colours the fade's last steps look alike
        phases.append(("fade", term[2], fade[:-1]))  # the last frame, the credit, is not fitted
    return [(name, *slope(f, r), len(f), len(r)) for name, f, r in phases]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("bin")
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--forms", default="direct,indexed,ansi16")
    ap.add_argument("--programs", default="intro,viewer,advert")
    ap.add_argument("--size", default="80x25")
    ap.add_argument("--quiet", type=float, default=0.8, help="seconds of no output before a key")
    ap.add_argument("--hold", type=float, default=3, help="seconds of a screen that never stills before a key")
    a = ap.parse_args()
    size = tuple(int(v) for v in a.size.split("x"))
    render = os.path.join(a.bin, "render")
    recorded = recorded_changes(render, "intro") if "intro" in a.programs.split(",") else None
    for program in a.programs.split(","):
        for form in a.forms.split(","):
            cpu, counts, per_frame, pacing = [], [], [], []
            for _ in range(a.runs):
                seconds, frames, typed, total = run(os.path.join(a.bin, program), form, size, a.quiet, a.hold)
                cpu.append(seconds)
                counts.append(len(frames))
                per_frame.append(total / max(1, len(frames)))
                if program == "intro":
                    pacing.append(intro_pacing(frames, typed, recorded, form))
            print(f"{program:6} {form:7} {a.size}: processor {statistics.median(cpu):7.3f} s "
                  f"(min {min(cpu):.3f}, max {max(cpu):.3f})  frames {statistics.median(counts):5.0f}  "
                  f"bytes/frame {statistics.median(per_frame):8.0f}")
            for i, name in enumerate(p[0] for p in (pacing[0] if pacing else [])):
                rows = [p[i] for p in pacing]
                ratios = [k - 1 for _, k, _, _, _ in rows]
                print(f"    {name:7} wall/simulated - 1: mean {statistics.mean(ratios):+.2%} "
                      f"(min {min(ratios):+.2%}, max {max(ratios):+.2%}) over {rows[0][2]:.0f} ms simulated, "
                      f"frames {statistics.median(r[3] for r in rows):.0f} (recorded changes {rows[0][4]})")


if __name__ == "__main__":
    sys.exit(main())
