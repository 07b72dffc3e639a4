#!/usr/bin/env python3
"""What laying out a drive costs the player, against the size of what it is given, each case run by the
player headless (standard input a pipe holding Escape: the list is drawn, then left):

  folder N     a folder of N small files (each with a SAUCE-less line of text): the wall time from start
               to exit, which is the layout, the list read through DOS (find first and next, each file's
               last 128 bytes) and its first screen;
  zip N        the same N files as the members of one ZIP;
  xz-dict      a 172-byte .tar.xz whose block header asks for a 4 GiB dictionary: the peak memory;
  xz-skip G    a .tar.xz whose first member claims G GiB of zeros, then a piece: the wall time to the list.

Peak memory is /usr/bin/time's maximum resident set. Two builds can be put side by side:

    python3 bench/drive_sizes.py build/bin/play [other-build/bin/play] [--sizes 8000,32000,65535,100000]
"""
import argparse
import io
import lzma
import os
import struct
import subprocess
import sys
import tarfile
import tempfile
import time
import zipfile
import zlib


def run(play, paths, timeout=600):
    env = dict(os.environ, ARTPACK_DISPLAY="none")
    start = time.monotonic()
    done = subprocess.run(["/usr/bin/time", "-f", "%M", play, *paths], input=b"\x1b", env=env,
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=timeout)
    wall = time.monotonic() - start
    peak_kib = int(done.stderr.decode(errors="replace").strip().splitlines()[-1])
    return wall, peak_kib


def folder_of(top, n):
    path = os.path.join(top, f"folder-{n}")
    if not os.path.isdir(path):
        os.makedirs(path)
        for i in range(n):
            with open(os.path.join(path, f"piece{i:06d}.asc"), "wb") as f:
                f.write(b"piece %d\r\n" % i)
    return path


def zip_of(top, n):
    path = os.path.join(top, f"zip-{n}.zip")
    if not os.path.exists(path):
        with zipfile.ZipFile(path, "w", zipfile.ZIP_STORED) as z:
            for i in range(n):
                z.writestr(f"piece{i:06d}.asc", b"piece %d\r\n" % i)
    return path


def forged_xz(top):
    """A tar in xz whose LZMA2 block asks for a 4 GiB dictionary, the block header's CRC made again."""
    path = os.path.join(top, "dict.tar.xz")
    raw = io.BytesIO()
    with tarfile.open(fileobj=raw, mode="w") as t:
        info = tarfile.TarInfo("piece.asc")
        info.size = 5
        t.addfile(info, io.BytesIO(b"hello"))
    xz = bytearray(lzma.compress(raw.getvalue(), format=lzma.FORMAT_XZ, check=lzma.CHECK_CRC32))
    block = 12
    size = (xz[block] + 1) * 4
    flags = xz[block + 1]
    at = block + 2
    for bit in (0x40, 0x80):
        if flags & bit:
            while xz[at] & 0x80:
                at += 1
            at += 1
    assert xz[at] == 0x21 and xz[at + 1] == 1
    xz[at + 2] = 40
    xz[block + size - 4:block + size] = struct.pack("<I", zlib.crc32(bytes(xz[block:block + size - 4])))
    with open(path, "wb") as f:
        f.write(xz)
    return path


def skip_xz(top, gib):
    path = os.path.join(top, f"skip-{gib}.tar.xz")
    if os.path.exists(path):
        return path
    zeros = 1 << 20
    with lzma.open(path, "wb", preset=1) as out:
        header = tarfile.TarInfo("huge.bin")
        header.size = gib << 30
        out.write(header.tobuf(format=tarfile.GNU_FORMAT))
        chunk = bytes(zeros)
        for _ in range((gib << 30) // zeros):
            out.write(chunk)
        second = tarfile.TarInfo("piece.asc")
        second.size = 5
        out.write(second.tobuf(format=tarfile.USTAR_FORMAT) + b"hello" + bytes(507) + bytes(1024))
    return path


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("plays", nargs="+")
    parser.add_argument("--sizes", default="8000,32000,65535,100000")
    parser.add_argument("--skip-gib", type=int, default=10)
    parser.add_argument("--work", default=os.path.join(tempfile.gettempdir(), "drive-sizes"))
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)
    cases = []
    for n in (int(s) for s in args.sizes.split(",")):
        cases.append((f"folder {n}", [folder_of(args.work, n)]))
        cases.append((f"zip {n}", [zip_of(args.work, n)]))
    cases.append(("xz-dict", [forged_xz(args.work)]))
    cases.append((f"xz-skip {args.skip_gib} GiB", [skip_xz(args.work, args.skip_gib)]))
    print("case".ljust(22) + "".join(f"{os.path.relpath(p)[-30:]:>34}" for p in args.plays))
    for name, paths in cases:
        cells = []
        for play in args.plays:
            try:
                wall, peak = run(play, paths)
                cells.append(f"{wall:8.2f} s {peak / 1024:8.1f} MiB")
            except subprocess.TimeoutExpired:
                cells.append("      timed out")
        print(name.ljust(22) + "".join(f"{c:>34}" for c in cells), flush=True)


if __name__ == "__main__":
    sys.exit(main())
