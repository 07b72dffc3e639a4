"""What both intro pictures are made with: palette ramps in the DAC's 6-bit components, a canvas that
holds each pixel as a place on a ramp and turns it into palette indices with an ordered dither, and the
indexed and RGB PNG files. Standard library only."""

import struct
import zlib

import pngio

W, H = 320, 200

# Both pictures lay their palettes out alike, one role to each range, every ramp running dark to light:
# the intro loads B's palette while A is still on screen, and A then reads as the same picture by night.
SKY = (1, 63)           # A: the sunset sky        B: the night sky
SUN = (64, 64)          # A: the sun and its glow  B: the chrome of the spheres
SEA = (128, 64)         # A: the sea               B: the checkerboard floor
METAL = (192, 48)       # A: the logo's copper     B: the moon and the ice
DARK = (240, 8)         # outlines and silhouettes, fixed entries; the last four spare, for touches
LIGHT = (248, 8)        # stars, glints and text, fixed entries

# The 8x8 Bayer matrix: thresholds spread evenly, so a ramp's neighbouring entries mix without noise.
BAYER = [[0, 32, 8, 40, 2, 34, 10, 42],
         [48, 16, 56, 24, 50, 18, 58, 26],
         [12, 44, 4, 36, 14, 46, 6, 38],
         [60, 28, 52, 20, 62, 30, 54, 22],
         [3, 35, 11, 43, 1, 33, 9, 41],
         [51, 19, 59, 27, 49, 17, 57, 25],
         [15, 47, 7, 39, 13, 45, 5, 37],
         [63, 31, 55, 23, 61, 29, 53, 21]]


def ramp(count, stops):
    """count 6-bit colours through stops [(position 0..1, (r, g, b)), ...], linearly between them."""
    out = []
    for i in range(count):
        t = i / (count - 1)
        for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
            if t <= t1:
                break
        f = 0.0 if t1 == t0 else (t - t0) / (t1 - t0)
        out.append(tuple(max(0, min(63, round(a + (b - a) * f))) for a, b in zip(c0, c1)))
    return out


def palette(ramps):
    """256 entries from {range: colours}: index 0 black, every range filled exactly."""
    pal = [(0, 0, 0)] * 256
    for (first, count), colours in ramps.items():
        assert len(colours) == count, (first, count, len(colours))
        pal[first:first + count] = colours
    return pal


def hash01(*keys):
    """A fixed pseudo-random number in [0, 1) for integer keys: the same stars on every run."""
    h = 0x811C9DC5
    for k in keys:
        h = ((h ^ (k & 0xFFFFFFFF)) * 0x01000193) & 0xFFFFFFFF
        h ^= h >> 15
        h = (h * 0x2C1B3C6D) & 0xFFFFFFFF
        h ^= h >> 12
    return h / 4294967296.0


class Canvas:
    """320x200 pixels, each either a value 0..1 on a ramp or a fixed palette index."""

    def __init__(self):
        self.ramp = [SKY] * (W * H)
        self.value = [0.0] * (W * H)
        self.fixed = [None] * (W * H)

    def put(self, x, y, rng, value):
        if 0 <= x < W and 0 <= y < H:
            i = y * W + x
            self.ramp[i], self.value[i], self.fixed[i] = rng, value, None

    def index(self, x, y, index):
        if 0 <= x < W and 0 <= y < H:
            self.fixed[y * W + x] = index

    def get(self, x, y):
        i = y * W + x
        return self.ramp[i], self.value[i], self.fixed[i]

    def pixels(self):
        """The palette indices, row by row: each ramp value dithered between its two nearest entries."""
        out = bytearray(W * H)
        for y in range(H):
            brow = BAYER[y & 7]
            for x in range(W):
                i = y * W + x
                f = self.fixed[i]
                if f is not None:
                    out[i] = f
                    continue
                first, count = self.ramp[i]
                v = self.value[i]
                v = 0.0 if v < 0.0 else 1.0 if v > 1.0 else v
                step = int(v * (count - 1) + (brow[x & 7] + 0.5) / 64.0)
                out[i] = first + (step if step < count else count - 1)
        return bytes(out)


def dac_to_8bit(c):
    """A 6-bit DAC component as the 8-bit value that rounds back to it."""
    return c << 2 | c >> 4


def _png(width, height, colour_type, rows, plte=None):
    raw = b"".join(b"\x00" + row for row in rows)
    data = pngio.SIGNATURE + pngio.chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0))
    if plte is not None:
        data += pngio.chunk(b"PLTE", plte)
    return data + pngio.chunk(b"IDAT", zlib.compress(raw, 9)) + pngio.chunk(b"IEND", b"")


def indexed_png(pixels, pal):
    """An 8-bit indexed PNG: IHDR, a PLTE of all 256 entries, one IDAT, IEND; nothing else."""
    plte = b"".join(bytes(dac_to_8bit(c) for c in entry) for entry in pal)
    return _png(W, H, 3, [pixels[y * W:(y + 1) * W] for y in range(H)], plte)


def monitor_png(pixels, pal):
    """An RGB PNG of the picture as a 4:3 monitor shows mode 0x13: 640x480, pixels doubled across,
    rows stretched 200 -> 480 by the nearest row."""
    rgb = [bytes(dac_to_8bit(c) for c in entry) * 2 for entry in pal]
    lines = [b"".join(rgb[p] for p in pixels[y * W:(y + 1) * W]) for y in range(H)]
    return _png(640, 480, 2, [lines[y * H // 480] for y in range(480)])


def read_indexed_png(data):
    """(width, height, palette entries in 8 bits, pixels) of an indexed PNG written by indexed_png, and
    the chunk kinds in order, to check a written file against what the build reads."""
    found = pngio.chunks(data)
    kinds = [kind.decode() for kind, _ in found]
    ihdr = next((body for kind, body in found if kind == b"IHDR"), b"")
    plte = b"".join(body for kind, body in found if kind == b"PLTE")
    idat = b"".join(body for kind, body in found if kind == b"IDAT")
    w, h, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", ihdr)
    assert (depth, ctype, interlace) == (8, 3, 0), "not 8-bit indexed, non-interlaced"
    raw = zlib.decompress(idat)
    assert len(raw) == h * (w + 1), "IDAT holds %d bytes for %dx%d" % (len(raw), w, h)
    rows = [raw[y * (w + 1):(y + 1) * (w + 1)] for y in range(h)]
    assert all(r[0] == 0 for r in rows), "a row not filtered with type 0"
    entries = [tuple(plte[i:i + 3]) for i in range(0, len(plte), 3)]
    return w, h, entries, b"".join(r[1:] for r in rows), kinds
