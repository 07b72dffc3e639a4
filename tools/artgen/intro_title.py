"""Picture A, the title: DUSKWAVE in copper chrome letters over a striped sun going down into the sea,
under a purple sky whose stars come out towards the top. Warm palette."""

import math

import intro_font
from intro_kit import DARK, H, LIGHT, METAL, SEA, SKY, SUN, W, Canvas, hash01, palette, ramp

ASPECT = 1.2            # a mode 0x13 pixel is 1.2 times as tall as it is wide on a 4:3 screen
HORIZON = 138           # first row of sea
SUN_X, SUN_R = 160.0, 66.0          # centre column and radius in pixels across
SUN_Y = HORIZON - 3.0               # centre row: the sun is a little sunk already
LOGO_TOP, CELL_W, CELL_H, GAP = 15, 5.0, 6.0, 4.0
LIGHT_DIR = (-0.45, -0.89)          # the logo is lit from above, a little from the left

OUTLINE, HILL_FAR, HILL_NEAR = DARK[0], DARK[0] + 2, DARK[0] + 1
STAR_DIM, STAR_MID, STAR_BRIGHT, WHITE = LIGHT[0], LIGHT[0] + 1, LIGHT[0] + 2, LIGHT[0] + 3
GOLD, PALE_GOLD, PINK = LIGHT[0] + 4, LIGHT[0] + 5, LIGHT[0] + 6


def colours():
    return palette({
        SKY: ramp(63, [(0.0, (1, 0, 4)), (0.18, (5, 1, 13)), (0.38, (14, 2, 25)), (0.56, (27, 4, 31)),
                       (0.72, (42, 7, 31)), (0.85, (54, 15, 26)), (1.0, (62, 33, 22))]),
        SUN: ramp(64, [(0.0, (46, 5, 24)), (0.22, (57, 11, 20)), (0.48, (63, 28, 10)), (0.72, (63, 45, 10)),
                       (0.9, (63, 58, 28)), (1.0, (63, 63, 50))]),
        SEA: ramp(64, [(0.0, (1, 0, 5)), (0.22, (4, 1, 15)), (0.45, (12, 3, 26)), (0.65, (25, 6, 34)),
                       (0.82, (41, 12, 37)), (1.0, (58, 28, 38))]),
        METAL: ramp(48, [(0.0, (5, 1, 2)), (0.14, (15, 3, 3)), (0.32, (32, 10, 5)), (0.52, (49, 22, 7)),
                         (0.7, (59, 37, 11)), (0.85, (63, 52, 26)), (1.0, (63, 63, 55))]),
        DARK: [(3, 0, 7), (6, 1, 11), (9, 2, 16), (13, 3, 21), (20, 4, 24), (30, 7, 29), (40, 11, 33),
               (50, 18, 38)],
        LIGHT: [(16, 9, 26), (32, 24, 42), (50, 44, 56), (63, 63, 63), (63, 46, 14), (63, 58, 38),
                (58, 26, 42), (63, 63, 56)],
    })


def sky_value(x, y):
    """Dark at the top, warming towards the horizon, with a glow around the sun."""
    s = y / HORIZON
    v = 0.04 + 0.66 * s ** 1.7
    dx, dy = (x - SUN_X) / 150.0, (y - SUN_Y) * ASPECT / 110.0
    return v + 0.3 * math.exp(-(dx * dx + dy * dy)) * s


def sun_gaps():
    """The rows of sky that cut the sun's lower half: gaps growing, bars shrinking towards the sea."""
    rows, y, gap, bar = set(), SUN_Y - SUN_R / ASPECT * 0.42, 1.0, 7.0
    while y < HORIZON:
        rows.update(range(int(y), int(y + gap)))
        y += gap + bar
        gap, bar = gap + 0.8, max(2.0, bar - 1.1)
    return rows


def draw_sky(cv):
    gaps = sun_gaps()
    ry = SUN_R / ASPECT
    for y in range(HORIZON):
        for x in range(W):
            dx, dy = (x + 0.5 - SUN_X) / SUN_R, (y + 0.5 - SUN_Y) / ry
            if dx * dx + dy * dy <= 1.0 and y not in gaps:
                t = (y + 0.5 - (SUN_Y - ry)) / (HORIZON - (SUN_Y - ry))
                cv.put(x, y, SUN, 1.0 - 0.88 * t ** 1.15)
            else:
                cv.put(x, y, SKY, sky_value(x, y))


def draw_stars(cv):
    """Stars where the sky is still dark: most faint, a few bright with a cross of light."""
    for y in range(0, 96):
        for x in range(W):
            h = hash01(x, y, 7)
            fade = 1.0 - y / 96.0
            if h < 0.012 * fade:
                b = hash01(x, y, 8)
                cv.index(x, y, STAR_BRIGHT if b > 0.85 else STAR_MID if b > 0.5 else STAR_DIM)
    for x, y in ((23, 9), (292, 20), (58, 84), (252, 76), (131, 4), (306, 96), (66, 112)):
        cv.index(x, y, WHITE)
        for d, c in ((1, STAR_BRIGHT), (2, STAR_MID)):
            for px, py in ((x - d, y), (x + d, y)):
                cv.index(px, py, c)
        cv.index(x, y - 1, STAR_MID)
        cv.index(x, y + 1, STAR_MID)


def draw_hills(cv):
    """Low headlands on the horizon either side of the sun, in two depths of silhouette."""
    def ridge(x, points):
        for (x0, h0), (x1, h1) in zip(points, points[1:]):
            if x0 <= x <= x1:
                t = (x - x0) / (x1 - x0)
                t = t * t * (3 - 2 * t)
                return h0 + (h1 - h0) * t
        return 0.0
    far = [(0, 13), (24, 17), (46, 11), (70, 8), (92, 4), (104, 1), (110, 0),
           (212, 0), (222, 2), (240, 6), (262, 9), (284, 14), (300, 12), (320, 15)]
    near = [(0, 8), (16, 9), (34, 5), (52, 2), (64, 0), (268, 0), (282, 3), (298, 7), (320, 6)]
    for x in range(W):
        hf, hn = ridge(x + 0.5, far), ridge(x + 0.5, near)
        for y in range(HORIZON - int(round(hf)), HORIZON):
            cv.index(x, y, HILL_FAR)
        for y in range(HORIZON - int(round(hn)), HORIZON):
            cv.index(x, y, HILL_NEAR)


def blob(cv, x, y, r, colour):
    """A filled round spot r pixels across its radius, squashed to look round on the screen."""
    ry = r / ASPECT
    for yy in range(int(y - ry - 1), int(y + ry + 2)):
        for xx in range(int(x - r - 1), int(x + r + 2)):
            dx, dy = (xx + 0.5 - x) / r, (yy + 0.5 - y) / ry
            if dx * dx + dy * dy <= 1.0:
                cv.index(xx, yy, colour)


def palm(cv, base, crown, bend, fronds, colour):
    """A palm in silhouette: a tapering trunk bowed by bend, fronds as drooping spines hung with
    leaflets. fronds: (angle in degrees, 0 pointing right and negative up, length, droop)."""
    (bx, by), (cx, cy) = base, crown
    for i in range(121):
        t = i / 120.0
        x = bx + (cx - bx) * t + bend * math.sin(math.pi * t)
        y = by + (cy - by) * t
        blob(cv, x, y, 2.1 - 1.0 * t, colour)
    for angle, length, droop in fronds:
        a = math.radians(angle)
        out = 1.0 if math.cos(a) >= 0 else -1.0
        steps = int(length * 2)
        for i in range(steps + 1):
            s = i / steps
            x = cx + math.cos(a) * length * s
            y = cy + math.sin(a) * length * s / ASPECT + droop * s * s
            blob(cv, x, y, 1.3 - 0.8 * s, colour)
            if i % 2 == 0 and 0.12 < s < 0.95:
                # leaflets hang from the spine, longest halfway out, swept outwards
                n = 1 + int((1.5 + 3.5 * abs(math.cos(a))) * math.sin(math.pi * s))
                for k in range(1, n + 1):
                    cv.index(int(x + out * k * 0.5), int(y + k), colour)
    blob(cv, cx, cy, 2.2, colour)


def draw_palms(cv):
    leaves = [(-168, 22, 11), (-142, 18, 7), (-105, 10, 5), (-62, 12, 5), (-28, 20, 8), (-6, 23, 13),
              (156, 16, 13), (28, 15, 13)]
    palm(cv, (27, HORIZON - 4), (38, 86), -4.0, leaves, OUTLINE)
    palm(cv, (10, HORIZON - 5), (4, 104), 2.0, [(a + 10, l * 0.7, d * 0.7) for a, l, d in leaves], OUTLINE)
    palm(cv, (296, HORIZON - 3), (283, 92), 4.0, [(180 - a if a > -90 or a < -180 else -180 - a, l * 0.85, d)
                                                   for a, l, d in leaves], OUTLINE)


def draw_sea(cv):
    """The sea reflects the glow near the horizon and darkens towards the shore; wave crests are
    streaks that lengthen as they come closer, and the sun lays a broken path of light down the middle."""
    depth = H - HORIZON
    for y in range(HORIZON, H):
        p = (y - HORIZON + 0.5) / depth
        for x in range(W):
            dx = (x + 0.5 - SUN_X) / 170.0
            glow = 0.22 * math.exp(-dx * dx * 3.0) * (1.0 - p)
            cv.put(x, y, SEA, 0.62 - 0.46 * p ** 0.7 + glow)
    # Wave bands: thin at the horizon, thicker towards the viewer.
    y, band = HORIZON + 1, 0
    while y < H:
        p = (y - HORIZON) / depth
        thick = 1 + int(p * 3.2)
        length = 5 + p * 44
        spacing = 9 + p * 34
        x = -hash01(band, 1) * spacing
        while x < W:
            n = int(length * (0.5 + hash01(band, int(x), 2)))
            bright = hash01(band, int(x), 3) > 0.35
            for yy in range(y, min(H, y + thick)):
                taper = 1 if yy == y + thick - 1 and thick > 1 else 0
                for xx in range(int(x) + taper * 2, int(x) + n - taper * 2):
                    if 0 <= xx < W:
                        r, v, f = cv.get(xx, yy)
                        if f is None:
                            cv.put(xx, yy, SEA, v + (0.1 if bright else -0.08))
            x += n + spacing * (0.6 + 0.8 * hash01(band, int(x), 4))
        y += thick + 1 + int(p * 2.5)
        band += 1
    # The sun's path: dashes of sun colour, wide at the horizon, narrowing and breaking up below.
    y, band = HORIZON, 0
    while y < H:
        p = (y - HORIZON) / depth
        thick = 1 + int(p * 2.6)
        half = SUN_R * (0.78 - 0.38 * p)
        left = SUN_X - half * (0.75 + 0.25 * hash01(band, 11))
        right = SUN_X + half * (0.75 + 0.25 * hash01(band, 12))
        x = left
        while x < right:
            n = 4 + hash01(band, int(x), 13) * (10 + 26 * (1 - p))
            if hash01(band, int(x), 14) > 0.22 + 0.4 * p:
                for yy in range(y, min(H, y + thick)):
                    for xx in range(int(x), int(min(right, x + n))):
                        cv.put(xx, yy, SUN, 0.5 - 0.42 * p + 0.1 * (yy == y))
            x += n + 2 + hash01(band, int(x), 15) * (3 + 9 * p)
        y += thick + 1 + int(p * 3)
        band += 1


class Logo:
    """The title's letters laid out across the screen: which pixels they cover and, for each, how far
    it is to the letter's edge and which way the edge faces."""

    def __init__(self, word, top):
        widths = [len(intro_font.BLOCK[c][0]) * CELL_W for c in word]
        total = sum(widths) + GAP * (len(word) - 1)
        x = (W - total) / 2.0
        self.letters = []
        for c, w in zip(word, widths):
            self.letters.append((intro_font.BLOCK[c], x))
            x += w + GAP
        self.top = top
        self.bottom = top + 8 * CELL_H
        self.left = (W - total) / 2.0
        self.right = self.left + total

    def letter_at(self, px, py):
        """(glyph, u, v) of the letter covering the point, in that glyph's cells, or None."""
        for glyph, x0 in self.letters:
            u = (px - x0) / CELL_W
            if 0 <= u < len(glyph[0]):
                v = (py - self.top) / CELL_H
                return (glyph, u, v) if intro_font.block_inside(glyph, u, v) else None
        return None

    def edge(self, glyph, u, v):
        """(distance, nx, ny) from the point (u, v) to the nearest point outside the glyph, measured on
        the screen as it is seen (pixels across, rows stretched by the aspect)."""
        sx, sy = CELL_W, CELL_H * ASPECT
        best = (1e9, 0.0, 0.0)
        col, row = int(u), int(v)
        for r in range(row - 2, row + 3):
            for c in range(col - 2, col + 3):
                inside = 0 <= r < len(glyph) and 0 <= c < len(glyph[0])
                parts = intro_font.empty_parts(glyph[r][c] if inside else ".")
                for poly in parts:
                    pts = [((c + a) * sx, (r + b) * sy) for a, b in poly]
                    d, nx, ny = nearest_on_polygon(pts, u * sx, v * sy)
                    if d < best[0]:
                        best = (d, nx, ny)
        return best


def nearest_on_polygon(pts, px, py):
    """Distance from (px, py) to the convex polygon pts and the unit direction towards it."""
    best, bx, by = 1e9, px, py
    for (ax, ay), (bx_, by_) in zip(pts, pts[1:] + pts[:1]):
        ex, ey = bx_ - ax, by_ - ay
        t = max(0.0, min(1.0, ((px - ax) * ex + (py - ay) * ey) / (ex * ex + ey * ey)))
        qx, qy = ax + ex * t, ay + ey * t
        d = math.hypot(qx - px, qy - py)
        if d < best:
            best, bx, by = d, qx, qy
    if best < 1e-9:
        return 0.0, 0.0, 0.0
    return best, (bx - px) / best, (by - py) / best


def chrome(t):
    """The letters' face from top (0) to bottom (1): a bright sky above a hard horizon, dark copper
    under it, warming to gold at the foot."""
    if t < 0.5:
        return 0.97 - 0.42 * (t / 0.5) ** 1.4
    return 0.16 + 0.66 * ((t - 0.5) / 0.5) ** 0.85


def draw_logo(cv, logo):
    bevel = 2.6
    y0, y1 = int(logo.top) - 2, int(logo.bottom) + 2
    x0, x1 = int(logo.left) - 2, int(logo.right) + 2
    inside = {}
    for y in range(y0, y1):
        for x in range(x0, x1):
            hit = logo.letter_at(x + 0.5, y + 0.5)
            if hit:
                inside[(x, y)] = hit
    # Drop shadow: the letters and their outline, down and to the right, darkening what lies under it.
    shadow = set()
    for (x, y) in inside:
        for dx in range(-1, 2):
            for dy in range(-1, 2):
                shadow.add((x + dx + 4, y + dy + 5))
    for (x, y) in shadow:
        if 0 <= x < W and 0 <= y < H:
            r, v, f = cv.get(x, y)
            if f is not None:
                cv.put(x, y, SKY, sky_value(x, y) * 0.35)
            else:
                cv.put(x, y, r, v * 0.35)
    for (x, y) in inside:
        for dx in range(-1, 2):
            for dy in range(-1, 2):
                if (x + dx, y + dy) not in inside:
                    cv.index(x + dx, y + dy, OUTLINE)
    lx, ly = LIGHT_DIR
    for (x, y), (glyph, u, v) in inside.items():
        t = (y + 0.5 - logo.top) / (logo.bottom - logo.top)
        d, nx, ny = logo.edge(glyph, u, v)
        val = chrome(t)
        if d < bevel:
            # A facet's light from the way it faces, over the same horizon as the face.
            val = 0.3 + 0.55 * val + 0.42 * (nx * lx + ny * ly)
        cv.put(x, y, METAL, val)


def glint(cv, x, y, size):
    """A four-pointed sparkle: a white heart, arms fading out."""
    cv.index(x, y, WHITE)
    for d in range(1, size + 1):
        c = PALE_GOLD if d <= size // 2 else GOLD
        cv.index(x - d, y, c)
        cv.index(x + d, y, c)
    for d in range(1, size // 2 + 1):
        c = PALE_GOLD if d == 1 else GOLD
        cv.index(x, y - d, c)
        cv.index(x, y + d, c)


def text(cv, s, x, y, colour, shadow=OUTLINE, gap=1):
    for px, py in intro_font.small_pixels(s, x + 1, y + 1, gap):
        cv.index(px, py, shadow)
    for px, py in intro_font.small_pixels(s, x, y, gap):
        cv.index(px, py, colour)


def build():
    cv = Canvas()
    draw_sky(cv)
    draw_stars(cv)
    draw_hills(cv)
    draw_palms(cv)
    draw_sea(cv)
    logo = Logo("DUSKWAVE", LOGO_TOP)
    draw_logo(cv, logo)
    glint(cv, int(logo.left) + 3, LOGO_TOP + 1, 5)
    glint(cv, int(logo.right) - 3, LOGO_TOP + 2, 4)
    tag = "ANSI ART PACK"
    text(cv, tag, (W - intro_font.small_width(tag, 2)) // 2, int(logo.bottom) + 8, GOLD, gap=2)
    sig = "VKQ 1993"
    text(cv, sig, W - 6 - intro_font.small_width(sig), H - 11, PINK)
    return cv.pixels(), colours()
