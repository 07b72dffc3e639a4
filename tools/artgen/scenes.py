"""Scene helpers: the shapes a scene is composed from, drawn into a Pixels layer (80 x 2N) or a Canvas.

Values handed to ramps are 0 (dark) .. 1 (light). Everything is deterministic: the few scattered things
(stars, lit windows) come from random.Random(seed).
"""

import math
import random

from canvas import BLACK, DGREY, GREY, WHITE, YELLOW, clamp01, solid


def lerp(a, b, t):
    return a + (b - a) * t


def smooth(t):
    t = clamp01(t)
    return t * t * (3 - 2 * t)


def profile(points, width, rough=0.0, seed=1, octaves=4):
    """Heights for x = 0..width-1 through control points [(x, h), ...], with optional ridge detail
    (midpoint displacement of amplitude rough, in pixels)."""
    pts = sorted(points)
    out = []
    for x in range(width):
        for (xa, ha), (xb, hb) in zip(pts, pts[1:]):
            if xa <= x <= xb:
                t = (x - xa) / float(xb - xa) if xb != xa else 0
                out.append(lerp(ha, hb, t))
                break
        else:
            out.append(pts[0][1] if x < pts[0][0] else pts[-1][1])
    if rough:
        rng = random.Random(seed)
        for o in range(octaves):
            period = max(2, width >> (o + 2))
            knots = [rng.uniform(-1, 1) for _ in range(width // period + 2)]
            amp = rough / (1.7 ** o)
            for x in range(width):
                k, f = divmod(x / period, 1)
                k = int(k)
                out[x] += amp * lerp(knots[k], knots[k + 1], smooth(f))
    return out


def mountain(pixels, heights, base_y, tone, light_from_left=True, lighting=None):
    """Fills below the ridge heights[x] down to base_y. tone(x, y, side) gives the pixel, side being the
    slope facing the light (1), away from it (0), in between fractional. lighting, a smoother profile,
    gives the slopes when the ridge itself is rough (so that light falls on whole faces)."""
    w = len(heights)
    lit = lighting or heights
    for x in range(min(w, pixels.width)):
        top = int(round(heights[x]))
        left = lit[x - 1] if x > 0 else lit[x]
        right = lit[x + 1] if x < w - 1 else lit[x]
        slope = (left - right) / 2.0          # positive: ground rises to the right, faces the left
        side = clamp01(0.5 + (slope if light_from_left else -slope) * 2.0)
        for y in range(max(0, top), min(pixels.height, base_y + 1)):
            pixels.set(x, y, tone(x, y, side))


def reflect(pixels, axis, y0, y1, recolour, ripple=None):
    """Mirrors the rows above axis into rows y0..y1 below it; recolour(c, x, y) maps each pixel
    (colour or tone) to its reflected form; ripple(y) shifts a reflected row sideways."""
    for y in range(y0, min(pixels.height, y1 + 1)):
        src = 2 * axis - y - 1
        if src < 0:
            continue
        shift = ripple(y) if ripple else 0
        row = [pixels.get(min(pixels.width - 1, max(0, x + shift)), src) for x in range(pixels.width)]
        for x in range(pixels.width):
            c = recolour(row[x], x, y)
            if c is not None:
                pixels.set(x, y, c)


def sphere(x, y, cx, cy, r, light=(-0.6, -0.5, 0.62), ry=None):
    """Lambert shade (0..1) of a sphere at pixel (x, y), or None outside. light points at the light."""
    ry = r if ry is None else ry
    dx = (x + 0.5 - cx) / r
    dy = (y + 0.5 - cy) / ry
    d2 = dx * dx + dy * dy
    if d2 > 1.0:
        return None
    dz = math.sqrt(1.0 - d2)
    lx, ly, lz = light
    n = math.sqrt(lx * lx + ly * ly + lz * lz)
    return clamp01((dx * lx + dy * ly + dz * lz) / n)


def planet(pixels, cx, cy, r, rmp, light=(-0.6, -0.5, 0.62), ambient=0.0, bands=None, ry=None):
    """A shaded disc of tones on rmp; bands(y_rel) (y_rel -1..1) may add light or dark latitude bands."""
    def f(x, y):
        v = sphere(x, y, cx, cy, r, light, ry)
        if v is None:
            return None
        if bands:
            v = v + bands((y + 0.5 - cy) / (ry or r)) * (0.3 + 0.7 * v)
        return (rmp, clamp01(ambient + (1 - ambient) * v))
    pixels.paint(f, cx - r - 1, cy - (ry or r) - 1, cx + r + 1, cy + (ry or r) + 1)


def ring(pixels, cx, cy, rx, ry, thickness, c, front=True):
    """An elliptical ring; front selects the half nearer the viewer (lower), else the far half."""
    for y in range(int(cy - ry - thickness - 1), int(cy + ry + thickness + 2)):
        for x in range(int(cx - rx - thickness - 1), int(cx + rx + thickness + 2)):
            dx = (x + 0.5 - cx) / rx
            dy = (y + 0.5 - cy) / ry
            d = math.sqrt(dx * dx + dy * dy)
            if abs(d - 1.0) * rx <= thickness and ((y + 0.5 >= cy) == front):
                pixels.set(x, y, c(x, y) if callable(c) else c)


def stars(canvas, seed, count, x0=0, y0=0, x1=79, y1=24, avoid=None, glyphs=None):
    """Scatters small star glyphs over blank cells of a Canvas."""
    rng = random.Random(seed)
    glyphs = glyphs or [(0xFA, DGREY), (0xFA, GREY), (0xF9, GREY), (0xF9, WHITE), (0x2A, WHITE),
                        (0xFA, WHITE), (0x2B, YELLOW)]
    placed = 0
    tries = 0
    while placed < count and tries < count * 40:
        tries += 1
        x, y = rng.randint(x0, x1), rng.randint(y0, y1)
        if avoid and avoid(x, y):
            continue
        c = canvas.get(x, y)
        if not c.is_blank():
            continue
        r = rng.random()
        ch, fg = glyphs[0] if r < 0.45 else glyphs[1] if r < 0.7 else glyphs[2] if r < 0.85 else \
            glyphs[rng.randint(3, len(glyphs) - 1)]
        canvas.put(x, y, ch, fg, BLACK)
        placed += 1


def windows(rng, lit=0.35):
    return rng.random() < lit


def signature(canvas, x, y, tag, fg=DGREY, accent=GREY, bg=None):
    """An artist's tag, its first letter in the accent colour."""
    canvas.text(x, y, tag, fg, bg)
    canvas.put(x, y, tag[0], accent, bg)


def vgrad(canvas, rmp, y0, y1, v0, v1, x0=0, x1=79, mask=None):
    """A vertical gradient of shade steps over cell rows y0..y1."""
    for y in range(y0, y1 + 1):
        t = 0 if y1 == y0 else (y - y0) / float(y1 - y0)
        for x in range(x0, x1 + 1):
            if mask is None or mask(x, y):
                canvas.shade(x, y, rmp, lerp(v0, v1, t))


def ellipse_in(x, y, cx, cy, rx, ry):
    return ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2 <= 1.0


def black_if_none(c):
    return BLACK if c is None else c


def rows_tone(steps, first_row):
    """A tone giving cell row r the step r - first_row of a Steps ramp (one step a row: clean bands)."""
    n = max(1, len(steps.steps) - 1)
    return lambda x, y: (steps, min(1.0, max(0.0, (y // 2 - first_row) / float(n))))


def dashes(px, rng, y, x0, x1, count, length, colour):
    """Horizontal one-pixel streaks on row y between x0 and x1 (ripples, glints, cloud edges)."""
    for _ in range(count):
        n = rng.randint(*length) if isinstance(length, tuple) else length
        a = rng.randint(x0, max(x0, x1 - n))
        px.rect(a, y, a + n - 1, y, colour)


def glyph_line(canvas, x0, y0, x1, y1, fg):
    """A thin line in line glyphs (/, \\, |, -) from cell (x0, y0) to (x1, y1), one glyph a cell, over
    what the cells show (a shaded cell gives way to its background, a bright one is left as it is)."""
    n = max(abs(x1 - x0), abs(y1 - y0))
    dx, dy = x1 - x0, y1 - y0
    steep = abs(dy) > 2 * abs(dx)
    flat = abs(dx) > 2 * abs(dy)
    ch = "|" if steep else "-" if flat else "\\" if dx * dy > 0 else "/"
    for i in range(n + 1):
        x = int(round(x0 + dx * i / float(n or 1)))
        y = int(round(y0 + dy * i / float(n or 1)))
        if canvas.inside(x, y):
            c = canvas.get(x, y)
            bg = c.fg if c.ch == 0xDB else c.bg
            if bg < 8:            # a bright cell cannot stand behind a glyph: the line passes under it
                canvas.put(x, y, ch, fg, bg)


def flat_bands(canvas, bands, end_row, joint=0xB1):
    """Flat bands of colour down the cell rows: bands [(first row, colour), ...] top down, each band's
    first row shaded with joint (one over the other) where it meets the band above, through end_row."""
    for k, (row, colour) in enumerate(bands):
        last = bands[k + 1][0] - 1 if k + 1 < len(bands) else end_row
        canvas.fill(0, row, 79, last, *solid(colour))
        if k > 0:
            above = bands[k - 1][1]
            fg, bg = (colour, above) if above < 8 else (above, colour)
            canvas.fill(0, row, 79, row, joint, fg, bg)


def along(points, x):
    """The y of a polyline [(x, y), ...] at x, flat beyond its ends."""
    if x <= points[0][0]:
        return points[0][1]
    for (xa, ya), (xb, yb) in zip(points, points[1:]):
        if xa <= x <= xb:
            return ya + (yb - ya) * (x - xa) / (xb - xa)
    return points[-1][1]


def sun_road(g, rows, horizon, sun_x, even_shift):
    """The sun's reflection on still water: dashes one half-block pixel tall on every other row below
    `horizon`, each row's (width in cells, dashes, colour) from `rows`, centred under `sun_x`, odd rows
    shifted half a cell right and even ones by `even_shift`, each dash on the half-cell grid."""
    for k, (width, parts, colour) in enumerate(rows):
        y = horizon + 1 + 2 * k
        gap = 0 if parts == 1 else 1.5
        span = (width - gap * (parts - 1)) / parts
        x = sun_x - width / 2.0 + (0.5 if k % 2 else even_shift)
        for _ in range(parts):
            g.block(round(x * 2) / 2, y, round((x + span) * 2) / 2 - 0.5, y, colour)
            x += span + gap
