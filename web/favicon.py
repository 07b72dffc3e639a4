#!/usr/bin/python3
"""The page's favicon, cut from a picture of the package's own art that the render tool drew: a
rectangle of an indexed PNG (the render tool's kind: a palette of up to 256 colours, 1 to 8 bits a
pixel) averaged down to a square icon, written as an RGB PNG. Python's standard library only.

Usage: favicon.py PICTURE.png --crop X,Y,WIDTH,HEIGHT --size N --out ICON.png
"""
import argparse
import struct
import sys
import zlib


def chunks(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    at = 8
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        yield kind, data[at + 8:at + 8 + length]
        at += 12 + length


def unfilter(rows, stride, bpp):
    """The rows' bytes without the PNG filter of each row (filter types 0 to 4)."""
    out = []
    previous = bytearray(stride)
    for i in range(len(rows) // (stride + 1)):
        kind = rows[i * (stride + 1)]
        line = bytearray(rows[i * (stride + 1) + 1:(i + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - bpp] if x >= bpp else 0
            up = previous[x]
            corner = previous[x - bpp] if x >= bpp else 0
            if kind == 1:
                line[x] = (line[x] + left) & 0xFF
            elif kind == 2:
                line[x] = (line[x] + up) & 0xFF
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                nearest = min((abs(p - left), 0, left), (abs(p - up), 1, up), (abs(p - corner), 2, corner))[2]
                line[x] = (line[x] + nearest) & 0xFF
            elif kind != 0:
                raise ValueError(f"filter type {kind}")
        out.append(line)
        previous = line
    return out


def read_indexed(path):
    """The picture as rows of RGB triples."""
    with open(path, "rb") as f:
        data = f.read()
    header, palette, compressed = None, None, b""
    for kind, body in chunks(data):
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            compressed += body
    width, height, depth, colour_type, _, _, interlace = header
    if colour_type != 3 or interlace != 0 or palette is None:
        raise ValueError("not an indexed PNG without interlacing")
    stride = (width * depth + 7) // 8
    rows = unfilter(zlib.decompress(compressed), stride, 1)
    per_byte = 8 // depth
    mask = (1 << depth) - 1
    picture = []
    for line in rows[:height]:
        indices = [(line[x // per_byte] >> (8 - depth * (x % per_byte + 1))) & mask for x in range(width)]
        picture.append([palette[i] for i in indices])
    return picture


def averaged(picture, crop, size):
    """The crop as size x size pixels, each the average of the picture's pixels whose centres it covers."""
    x0, y0, w, h = crop
    icon = []
    for j in range(size):
        row = []
        for i in range(size):
            xs = range(x0 + i * w // size, x0 + (i + 1) * w // size)
            ys = range(y0 + j * h // size, y0 + (j + 1) * h // size)
            pixels = [picture[y][x] for y in ys for x in xs]
            row.append(tuple((sum(p[c] for p in pixels) + len(pixels) // 2) // len(pixels) for c in range(3)))
        icon.append(row)
    return icon


def write_rgb(path, icon):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in icon)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", len(icon[0]), len(icon), 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("picture")
    parser.add_argument("--crop", required=True, help="X,Y,WIDTH,HEIGHT in the picture's pixels")
    parser.add_argument("--size", type=int, default=32)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    crop = [int(v) for v in args.crop.split(",")]
    picture = read_indexed(args.picture)
    x0, y0, w, h = crop if len(crop) == 4 else (0, 0, 0, 0)
    if w < args.size or h < args.size or y0 + h > len(picture) or x0 + w > len(picture[0]):
        sys.exit(f"favicon.py: the crop {args.crop} is not inside the picture, or smaller than the icon")
    write_rgb(args.out, averaged(picture, crop, args.size))


if __name__ == "__main__":
    main()
