#!/usr/bin/env python3
"""The player's line speed on the wall clock: a piece of N bytes played at B bits per second should take
N * 10 / B seconds to arrive. Each run plays one piece made here (rows of coloured letters, no blink, so
that nothing changes once it has arrived) and times the changes of the screen as a person sees them:

  terminal  the player on a pseudo-terminal (this script the terminal, answering its start-up queries as
            xterm-256color does): the wall time of each frame it sends (each is a synchronized update);
  window    the player in a window under Xvfb: the screen grabbed every few milliseconds.

The arrival is from the first change that shows the piece to the last, plus the retrace the first one
stands for; it is printed against the line's own time with the error, and the processor time the
player took (user + system, the kernel's count for the child) with its share of a core over the run.

With --blink S, a finished piece whose cells blink (shown at once, no line speed) is left on the
screen for S seconds on each display: the share of a core the player takes to keep it blinking.

    python3 bench/play_pacing.py build/bin [--bauds 2400,14400,115200] [--seconds 10] [--displays terminal,window] [--blink 10]
"""
import argparse
import fcntl
import os
import pty
import select
import shutil
import struct
import subprocess
import sys
import tempfile
import termios
import time

RETRACE = 1 / 70
SYNC = b"\x1b[?2026h"
ANSWERS = b"\x1bP1$r0;48:2::1:2:3m\x1b\\\x1b[?62;22c"  # 24-bit colour, then the device attributes


def piece(size):
    """`size` bytes of ANSI: rows of 79 letters in changing colours, CR LF after each."""
    out = bytearray()
    row = 0
    while len(out) < size:
        out += b"\x1b[%d;3%dm" % (row % 2, 1 + row % 7) + bytes([65 + row % 26]) * 79 + b"\r\n"
        row += 1
    return bytes(out[:size])


def terminal_run(play, path, baud, quiet=2.0):
    env = {k: v for k, v in os.environ.items() if k not in ("COLORTERM", "TMUX", "STY", "DISPLAY")}
    env["TERM"] = "xterm-256color"
    pid, master = pty.fork()
    if pid == 0:
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 800, 500))
        os.execve(play, [play, "--baud", str(baud), path], env)
    data = bytearray()
    frames = []
    answered = False
    last = time.monotonic()
    escaped = None  # when Escape was typed: the frames after it are the way out
    usage = None
    while usage is None:
        r, _, _ = select.select([master], [], [], 0.01)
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
                    frames.append(now)
                    at = data.find(SYNC, at + 1)
                last = now
        if not answered and b"\x1b[c" in data:
            os.write(master, ANSWERS)
            answered = True
        if answered and not escaped and frames and now - last > quiet:
            os.write(master, b"\x1b")
            escaped = now
        waited, _, rusage = os.wait4(pid, os.WNOHANG)
        if waited == pid:
            usage = rusage
    os.close(master)
    # The first frame is the empty screen of the mode set; the piece starts with the second.
    shown = [t for t in frames[1:] if escaped is None or t < escaped]
    return shown, usage.ru_utime + usage.ru_stime


def blinking_piece():
    """Rows of letters, every other row blinking (ESC[5m), all at once."""
    out = bytearray()
    for row in range(24):
        out += b"\x1b[0;%d;3%dm" % (5 if row % 2 else 22, 1 + row % 7) + bytes([65 + row % 26]) * 79 + b"\r\n"
    return bytes(out)


def blink_run(play, path, shown, display, seconds):
    """The processor time the player takes over `seconds` with a blinking piece on the screen."""
    if shown == "window":
        env = dict(os.environ, DISPLAY=display, ARTPACK_DISPLAY="window")
        child = subprocess.Popen([play, path], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        time.sleep(1.0)  # the window opened and the piece shown
        before = _child_cpu(child.pid)
        time.sleep(seconds)
        after = _child_cpu(child.pid)
        subprocess.run(["xdotool", "key", "Escape"], env=env, check=False)
        os.wait4(child.pid, 0)
        return after - before
    env = {k: v for k, v in os.environ.items() if k not in ("COLORTERM", "TMUX", "STY", "DISPLAY")}
    env["TERM"] = "xterm-256color"
    pid, master = pty.fork()
    if pid == 0:
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 800, 500))
        os.execve(play, [play, path], env)
    answered = False
    data = bytearray()
    start = time.monotonic()
    before = None
    while True:
        r, _, _ = select.select([master], [], [], 0.01)
        if r:
            try:
                data += os.read(master, 1 << 16)
            except OSError:
                pass
        if not answered and b"\x1b[c" in data:
            os.write(master, ANSWERS)
            answered = True
        now = time.monotonic()
        if before is None and now - start > 1.0:
            before = _child_cpu(pid)
        if before is not None and now - start > 1.0 + seconds:
            after = _child_cpu(pid)
            break
    os.write(master, b"\x1b")
    while os.waitpid(pid, os.WNOHANG)[0] != pid:
        select.select([master], [], [], 0.05)
        try:
            os.read(master, 1 << 16)
        except OSError:
            pass
    return after - before


def _child_cpu(pid):
    """User and system time of a running child, from /proc."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def window_run(play, path, baud, display, quiet=2.0):
    from PIL import ImageGrab

    env = dict(os.environ, DISPLAY=display, ARTPACK_DISPLAY="window")
    child = subprocess.Popen([play, "--baud", str(baud), path], env=env, stdin=subprocess.DEVNULL,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    changes = []
    previous = None
    last = time.monotonic()
    while True:
        picture = ImageGrab.grab(xdisplay=display).tobytes()
        now = time.monotonic()
        if picture != previous:
            changes.append(now)
            previous = picture
            last = now
        if len(changes) > 2 and now - last > quiet:
            break
        time.sleep(0.002)
    subprocess.run(["xdotool", "key", "Escape"], env=env, check=False)
    _, _, usage = os.wait4(child.pid, 0)
    # The first changes are the window appearing and its blank screen; the piece is what follows.
    return changes, usage.ru_utime + usage.ru_stime


def arrival(changes, expected):
    """The span of the changes that belong to the arrival: the run of changes that ends with the last,
    none more than a second from the one before."""
    run = [changes[-1]]
    for t in reversed(changes[:-1]):
        if run[-1] - t > 1.0:
            break
        run.append(t)
    return run[0] - run[-1] + RETRACE


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("bin")
    ap.add_argument("--bauds", default="2400,14400,115200")
    ap.add_argument("--seconds", type=float, default=10)
    ap.add_argument("--displays", default="terminal,window")
    ap.add_argument("--blink", type=float, default=0, help="seconds of a blinking piece on each display")
    args = ap.parse_args()
    play = os.path.join(args.bin, "play")
    work = tempfile.mkdtemp()
    xvfb = None
    try:
        displays = args.displays.split(",")
        display = ":%d" % (90 + os.getpid() % 9)
        if "window" in displays:
            xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "800x600x24", "-nolisten", "tcp"],
                                    stderr=subprocess.DEVNULL)
            time.sleep(1.0)
        print("display   baud     bytes  line (s)  arrival (s)  error   cpu (s)  core")
        for baud in [int(b) for b in args.bauds.split(",")]:
            size = int(baud / 10 * args.seconds)
            path = os.path.join(work, "piece-%d.ans" % baud)
            with open(path, "wb") as f:
                f.write(piece(size))
            expected = size * 10 / baud
            for shown in displays:
                if shown == "terminal":
                    changes, cpu = terminal_run(play, path, baud)
                else:
                    changes, cpu = window_run(play, path, baud, display)
                took = arrival(changes, expected)
                wall = changes[-1] - changes[0] + 2.0  # to the last change, then the quiet before Escape
                print(f"{shown:9} {baud:6} {size:9} {expected:9.3f} {took:12.3f} {100 * (took - expected) / expected:+6.2f}% "
                      f"{cpu:8.2f} {100 * cpu / wall:5.1f}%")
                sys.stdout.flush()
        if args.blink:
            path = os.path.join(work, "blinking.ans")
            with open(path, "wb") as f:
                f.write(blinking_piece())
            for shown in displays:
                cpu = blink_run(play, path, shown, display, args.blink)
                print(f"{shown:9} blinking for {args.blink:.0f} s: {cpu:6.2f} s, {100 * cpu / args.blink:5.1f}% of a core")
                sys.stdout.flush()
    finally:
        if xvfb:
            xvfb.terminate()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
