"""PNG files in and out, standard library only: reading the pictures the render tool writes (indexed at
any bit depth, greyscale or RGB, any row filter) and writing RGB pictures."""

import struct
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"
CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def write_rgb(path, width, height, rows):
    """rows: height byte strings of width * 3 bytes (R, G, B)."""
    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    data = SIGNATURE + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c


def _unfilter(raw, height, stride, bpp):
    rows, prev, pos = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[pos], bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            line[i] = (line[i] + (0, a, b, (a + b) >> 1, _paeth(a, b, c))[kind]) & 0xFF
        rows.append(line)
        prev = line
    return rows


def chunks(data):
    """[(kind, body), ...] of a PNG file, each chunk's CRC checked."""
    assert data[:8] == SIGNATURE, "not a PNG"
    pos, out = 8, []
    while pos < len(data):
        n, = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + n]
        crc, = struct.unpack(">I", data[pos + 8 + n:pos + 12 + n])
        assert crc == zlib.crc32(kind + body) & 0xFFFFFFFF, "bad CRC in %r" % kind
        out.append((kind, body))
        pos += 12 + n
    return out


def read_rgb(path):
    """(width, height, rows of R, G, B bytes) of a non-interlaced PNG of 8 bits a sample or less."""
    with open(path, "rb") as f:
        found = chunks(f.read())
    ihdr = next(body for kind, body in found if kind == b"IHDR")
    plte = b"".join(body for kind, body in found if kind == b"PLTE")
    idat = b"".join(body for kind, body in found if kind == b"IDAT")
    w, h, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", ihdr)
    assert depth <= 8 and interlace == 0, "%s: %d bits a sample or interlaced" % (path, depth)
    channels = CHANNELS[ctype]
    stride = (w * channels * depth + 7) // 8
    rows = _unfilter(zlib.decompress(idat), h, stride, max(1, channels * depth // 8))
    out = []
    for line in rows:
        if depth < 8:
            per = 8 // depth
            mask = (1 << depth) - 1
            samples = [(line[i // per] >> (8 - depth * (i % per + 1))) & mask for i in range(w * channels)]
        else:
            samples = line
        rgb = bytearray()
        for x in range(w):
            if ctype == 3:
                rgb += plte[3 * samples[x]:3 * samples[x] + 3]
            elif ctype in (0, 4):
                g = samples[x * channels] * 255 // ((1 << depth) - 1)
                rgb += bytes((g, g, g))
            else:
                rgb += bytes(samples[x * channels:x * channels + 3])
        out.append(bytes(rgb))
    return w, h, out
