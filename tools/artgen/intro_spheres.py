"""Picture B: raytraced chrome spheres on an endless checkerboard under a starry night sky and a low
moon. Cool palette, laid out like picture A's range for range.

Every ray ends as a brightness 0..1; the surface the eye's ray meets first chooses the ramp it is
shown in (sky, chrome, floor or moon), so a reflection is the brightness of what is reflected, drawn
in the reflecting surface's own colours."""

import math

from intro_kit import DARK, H, LIGHT, METAL, SEA, SKY, SUN, W, Canvas, hash01, palette, ramp

CHROME, FLOOR, MOON = SUN, SEA, METAL
EYE = (0.0, 1.35, -5.4)
LOOK_AT = (0.15, 0.8, 1.0)
FOCAL = 1.55
SPHERES = [(-1.25, 1.15, 1.6, 1.15), (1.55, 0.8, 0.55, 0.8), (0.3, 0.42, -1.45, 0.42),
           (-5.4, 0.6, 6.2, 0.6)]


def unit(v):
    n = math.sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2])
    return (v[0] / n, v[1] / n, v[2] / n)


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


MOON_AZIMUTH, MOON_ELEVATION = math.radians(21), math.radians(15)
MOON_DIR = (math.sin(MOON_AZIMUTH) * math.cos(MOON_ELEVATION), math.sin(MOON_ELEVATION),
            math.cos(MOON_AZIMUTH) * math.cos(MOON_ELEVATION))
MOON_COS = math.cos(math.radians(3.6))
# A lamp out of sight above the eye's left shoulder, seen only in the spheres' highlights.
LAMP_DIR = unit((-0.55, 0.75, -0.45))
POOL = (0.2, 1.0, 6.0)   # centre x, z and radius of the pool of light on the floor
HAZE = 0.45             # where the floor fades to in the distance: the colour of the sky's horizon

# The fixed entries hold what A puts there (stars, glints, text, outlines), turned cool; B uses the stars.
STAR_DIM, STAR_MID, STAR_BRIGHT, WHITE = LIGHT[0], LIGHT[0] + 1, LIGHT[0] + 2, LIGHT[0] + 3


def colours():
    return palette({
        SKY: ramp(63, [(0.0, (0, 0, 2)), (0.2, (2, 1, 9)), (0.45, (4, 6, 20)), (0.65, (6, 13, 28)),
                       (0.85, (11, 23, 36)), (1.0, (17, 34, 45))]),
        CHROME: ramp(64, [(0.0, (0, 0, 4)), (0.15, (2, 3, 13)), (0.35, (6, 12, 27)), (0.55, (13, 28, 41)),
                          (0.72, (27, 45, 54)), (0.87, (46, 58, 62)), (1.0, (63, 63, 63))]),
        FLOOR: ramp(64, [(0.0, (0, 0, 3)), (0.2, (6, 3, 17)), (0.45, (11, 22, 35)), (0.7, (17, 38, 47)),
                         (0.88, (33, 53, 58)), (1.0, (50, 62, 63))]),
        MOON: ramp(48, [(0.0, (3, 4, 12)), (0.25, (13, 17, 31)), (0.5, (28, 34, 48)), (0.75, (45, 51, 59)),
                        (1.0, (63, 63, 63))]),
        DARK: [(0, 1, 5), (1, 2, 9), (2, 4, 13), (3, 6, 18), (4, 9, 23), (6, 13, 29), (8, 17, 35),
               (11, 22, 41)],
        LIGHT: [(9, 12, 24), (22, 28, 42), (40, 46, 58), (63, 63, 63), (38, 56, 63), (52, 62, 63),
                (34, 26, 54), (56, 60, 63)],
    })


def sky(d):
    """Night sky brightness for a direction: a glow along the horizon and around the moon."""
    e = max(d[1], 0.0)
    c = d[0] * MOON_DIR[0] + d[1] * MOON_DIR[1] + d[2] * MOON_DIR[2]
    return 0.08 + 0.82 * math.exp(-e * 4.5) + 0.3 * math.exp(-(1.0 - c) * 90.0)


def hit_sphere(o, d, s, tmin=1e-4):
    cx, cy, cz, r = s
    ox, oy, oz = o[0] - cx, o[1] - cy, o[2] - cz
    b = ox * d[0] + oy * d[1] + oz * d[2]
    c = ox * ox + oy * oy + oz * oz - r * r
    disc = b * b - c
    if disc < 0:
        return None
    q = math.sqrt(disc)
    t = -b - q
    if t > tmin:
        return t
    t = -b + q
    return t if t > tmin else None


def nearest(o, d):
    best, which = None, None
    for s in SPHERES:
        t = hit_sphere(o, d, s)
        if t is not None and (best is None or t < best):
            best, which = t, s
    if d[1] < -1e-6:
        t = -o[1] / d[1]
        if t > 1e-4 and (best is None or t < best):
            best, which = t, None
    return best, which


def shadowed(p):
    return any(hit_sphere(p, MOON_DIR, s) is not None for s in SPHERES)


def checker(p):
    return (math.floor(p[0]) + math.floor(p[2])) & 1


def trace(o, d, depth=0):
    """(ramp, brightness) of what the ray from o along d meets."""
    t, s = nearest(o, d)
    if t is None:
        c = d[0] * MOON_DIR[0] + d[1] * MOON_DIR[1] + d[2] * MOON_DIR[2]
        if c > MOON_COS and depth == 0:
            return MOON, None
        return SKY, (1.0 if c > MOON_COS else sky(d))
    p = (o[0] + d[0] * t, o[1] + d[1] * t, o[2] + d[2] * t)
    if s is not None:
        n = ((p[0] - s[0]) / s[3], (p[1] - s[1]) / s[3], (p[2] - s[2]) / s[3])
        k = 2.0 * (d[0] * n[0] + d[1] * n[1] + d[2] * n[2])
        r = (d[0] - k * n[0], d[1] - k * n[1], d[2] - k * n[2])
        seen = trace(p, r, depth + 1)[1] if depth < 4 else sky(r)
        shine = max(0.0, r[0] * MOON_DIR[0] + r[1] * MOON_DIR[1] + r[2] * MOON_DIR[2]) ** 400 + \
            max(0.0, r[0] * LAMP_DIR[0] + r[1] * LAMP_DIR[1] + r[2] * LAMP_DIR[2]) ** 24
        grazing = (1.0 + 0.5 * k) ** 3     # 0 face on, 1 at the sphere's edge
        return CHROME, 0.06 + 0.9 * max(0.0, seen) ** 0.8 + 0.6 * shine + 0.15 * grazing
    # The floor: tiles dim in the moon's shadows, gloss that picks up the spheres, haze far off.
    v = 0.76 if checker(p) else 0.15
    px, pz = (p[0] - POOL[0]) / POOL[2], (p[2] - POOL[1]) / POOL[2]
    v *= 0.5 + 0.5 * math.exp(-(px * px + pz * pz))
    if shadowed(p):
        v *= 0.4
    if depth < 2:
        r = (d[0], -d[1], d[2])
        rt, rs = nearest(p, r)
        if rt is not None and rs is not None:
            v = 0.78 * v + 0.22 * trace(p, r, depth + 1)[1]
    fog = math.exp(-t / 22.0)
    # The moon's path on the polished tiles: narrow across, drawn out towards the eye.
    across = math.atan2(d[0], d[2]) - MOON_AZIMUTH
    down = math.asin(-d[1]) - MOON_ELEVATION
    glint = math.exp(-(across / 0.065) ** 2 - (down / 0.35) ** 2)
    return FLOOR, HAZE + (v - HAZE) * fog + 0.5 * glint


def moon_value(d):
    """The moon's face: brighter at the middle, dark seas from a smooth hashed noise."""
    c = d[0] * MOON_DIR[0] + d[1] * MOON_DIR[1] + d[2] * MOON_DIR[2]
    rim = math.sqrt(max(0.0, 1.0 - (1.0 - c) / (1.0 - MOON_COS)))
    side = cross(MOON_DIR, (0.0, 1.0, 0.0))
    up = cross(side, MOON_DIR)
    u = (d[0] * side[0] + d[1] * side[1] + d[2] * side[2]) / math.sin(math.acos(MOON_COS))
    w = (d[0] * up[0] + d[1] * up[1] + d[2] * up[2]) / math.sin(math.acos(MOON_COS))
    seas = smooth_noise(u * 2.2 + 5.0, w * 2.2 + 5.0) * 0.7 + smooth_noise(u * 5.0 + 9.0, w * 5.0) * 0.3
    return 0.55 + 0.4 * rim - 0.45 * max(0.0, seas - 0.45)


def smooth_noise(x, y):
    ix, iy = math.floor(x), math.floor(y)
    fx, fy = x - ix, y - iy
    fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
    a, b = hash01(ix, iy, 31), hash01(ix + 1, iy, 31)
    c, e = hash01(ix, iy + 1, 31), hash01(ix + 1, iy + 1, 31)
    return (a + (b - a) * fx) * (1 - fy) + (c + (e - c) * fx) * fy


def camera():
    f = unit((LOOK_AT[0] - EYE[0], LOOK_AT[1] - EYE[1], LOOK_AT[2] - EYE[2]))
    r = unit(cross((0.0, 1.0, 0.0), f))
    u = cross(f, r)
    return f, r, u


def ray_dir(f, r, u, x, y):
    """The eye's ray through (x, y) on a 4:3 screen 320 pixels across."""
    sx = (x - 160.0) / 160.0
    sy = (100.0 - y) / 100.0 * 0.75
    return unit((f[0] * FOCAL + r[0] * sx + u[0] * sy, f[1] * FOCAL + r[1] * sx + u[1] * sy,
                 f[2] * FOCAL + r[2] * sx + u[2] * sy))


SAMPLES = tuple((i / 3.0 + 1 / 6.0, j / 3.0 + 1 / 6.0) for j in range(3) for i in range(3))


def draw_scene(cv):
    f, r, u = camera()
    for y in range(H):
        for x in range(W):
            hits = {}
            for ox, oy in SAMPLES:
                d = ray_dir(f, r, u, x + ox, y + oy)
                rng, v = trace(EYE, d)
                if rng is MOON:
                    v = moon_value(d)
                hits.setdefault(rng, []).append(v)
            rng = max(hits, key=lambda k: len(hits[k]))
            cv.put(x, y, rng, sum(hits[rng]) / len(hits[rng]))


def draw_stars(cv):
    """Stars on the dark of the sky, thinning out into the horizon's glow."""
    for y in range(H):
        for x in range(W):
            rng, v, _ = cv.get(x, y)
            if rng is not SKY or v > 0.5:
                continue
            if hash01(x, y, 17) < 0.014 * (1.0 - v * 1.6):
                b = hash01(x, y, 18)
                cv.index(x, y, STAR_BRIGHT if b > 0.85 else STAR_MID if b > 0.5 else STAR_DIM)
    for x, y in ((34, 12), (118, 30), (196, 8), (300, 44), (74, 52), (158, 58)):
        if cv.get(x, y)[0] is SKY:
            cv.index(x, y, WHITE)
            for px, py, c in ((x - 1, y, STAR_BRIGHT), (x + 1, y, STAR_BRIGHT), (x - 2, y, STAR_MID),
                              (x + 2, y, STAR_MID), (x, y - 1, STAR_MID), (x, y + 1, STAR_MID)):
                cv.index(px, py, c)


def build():
    cv = Canvas()
    draw_scene(cv)
    draw_stars(cv)
    return cv.pixels(), colours()
