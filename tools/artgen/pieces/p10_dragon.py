"""Green dragon breathing fire: the neck rising in an S from the dark, a horned head with a spiked frill
turned to the right, jaws open on a stream of fire, a bat's wing spread behind, everything lit by the
flame from the right.

Sable's way: heavy shading, ramps of shade glyphs from black up through each colour, one light (the
fire), the dark side left to fall into black; edges outlined in black.
"""

import math

import scenes
from canvas import BLACK, GREY, LRED, RED, WHITE, YELLOW, Canvas, Pixels, ramp
from piecekit import RESET_HOME, simple

SCALES = ramp("black green lgreen")
WING = ramp("black green")
BELLY = ramp("black brown yellow")
HORN = ramp("black dgrey grey white")
GLOW = ramp("black red")

NECK = [(38, 53), (33, 46), (30, 39), (30, 33), (32, 27), (36, 22), (41, 18), (46, 16)]
MOUTH = (59, 23)


def nearest(path, x, y):
    """(distance, position 0..1 along it, unit normal's x) from a point to a polyline."""
    best = None
    total = sum(math.hypot(bx - ax, by - ay) for (ax, ay), (bx, by) in zip(path, path[1:]))
    run = 0.0
    for (ax, ay), (bx, by) in zip(path, path[1:]):
        dx, dy = bx - ax, by - ay
        n = math.hypot(dx, dy)
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (n * n)))
        px, py = ax + t * dx, ay + t * dy
        d = math.hypot(x - px, y - py)
        if best is None or d < best[0]:
            side = (x - px) * (dy / n) - (y - py) * (dx / n)     # across the path, + to its right
            best = (d, (run + t * n) / total, side)
        run += n
    return best


def neck(x, y):
    d, t, side = nearest(NECK, x + 0.5, y + 0.5)
    radius = 7.0 - 3.0 * t
    if d > radius:
        return None
    across = -side / radius                   # -1 at the back of the neck (left), 1 at the throat
    if across > 0.45 and t < 0.88:
        return (BELLY, 0.3 + 0.5 * ((int(y) // 2) % 2) * (0.6 + 0.4 * across))   # plates down the throat
    v = 0.1 + 0.8 * max(0.0, (across + 0.5) / 1.0) ** 1.3
    if int(y + 3 * (int(x) % 2)) % 3 == 0 and across > -0.6:
        v -= 0.12                                               # rows of scales
    return (SCALES, v)


def head(px):
    """Skull, brow and snout; the lower jaw dropped open; horns and frill; the eye."""
    skull = [(40, 11), (46, 8), (53, 9), (58, 13), (63, 16), (64, 19), (60, 21), (54, 21), (47, 24),
             (41, 22), (38, 16)]
    jaw = [(47, 24), (54, 24), (60, 27), (61, 29), (54, 29), (47, 28), (42, 25)]

    def lit(x, y):
        return (SCALES, 0.25 + 0.65 * max(0.0, (x - 40) / 24.0) - 0.15 * ((y - 9) / 20.0))
    px.polygon(skull, (SCALES, 0.5))
    px.polygon(jaw, (SCALES, 0.4))
    for y in range(8, 30):
        for x in range(37, 68):
            p = px.get(x, y)
            if isinstance(p, tuple) and p[0] is SCALES:
                px.set(x, y, lit(x, y))
    px.polygon([(53, 21), (61, 21), (60, 25), (53, 24)], RED)          # inside the open mouth
    px.polygon([(53, 21.5), (59, 21.5), (58, 23.5), (53, 23.5)], BLACK)
    for x in range(53, 61, 2):
        px.set(x, 21, WHITE)                                            # upper fangs
    for x in range(54, 60, 2):
        px.set(x, 24, WHITE)
    # brow ridge, eye with a slit pupil, nostril, and spikes of the cheek frill behind the jaw
    px.line(45, 11, 53, 12, (SCALES, 0.95))
    px.rect(48, 13, 51, 14, YELLOW)
    px.rect(50, 13, 50, 14, BLACK)
    px.set(61, 16, BLACK)
    for bx, by, tx, ty in ((42, 21, 35, 24), (41, 18, 34, 18), (43, 24, 38, 29)):
        px.polygon([(bx, by - 1.5), (tx, ty), (bx, by + 1.5)], (SCALES, 0.3))
    # horns sweeping back over the neck, lit along their upper edge
    for bx, by, tx, ty, w in ((44, 10, 24, 5, 2.6), (48, 9, 32, 1, 2.0)):
        for i in range(30):
            t = i / 29.0
            x = bx + (tx - bx) * t
            y = by + (ty - by) * t + 2.5 * math.sin(math.pi * t)
            half = w * (1 - t) + 0.4
            px.rect(x - half, y - half, x + half, y + half, (HORN, 0.25 + 0.35 * t))
            px.set(x, y - half, (HORN, 0.85))
    # the frill: spikes down the back of the neck, shadowed
    for t in (0.55, 0.68, 0.8, 0.9):
        i = int(t * (len(NECK) - 1))
        (ax, ay), (bx, by) = NECK[i], NECK[i + 1]
        f = t * (len(NECK) - 1) - i
        cx, cy = ax + (bx - ax) * f, ay + (by - ay) * f
        px.polygon([(cx - 3, cy - 1), (cx - 10, cy - 4), (cx - 4, cy + 3)], (SCALES, 0.18))


def wing(px):
    """A bat's wing spread behind, up to the left: the arm to the wrist, fingers fanning out to the
    trailing edge, the membrane between them deep in shadow, scalloped."""
    shoulder, wrist = (28, 40), (18, 6)
    tips = [(3, 2), (0, 13), (2, 24), (9, 33)]
    for a, b in zip(tips, tips[1:] + [shoulder]):
        mx, my = (a[0] + b[0]) / 2.0 + 3.5, (a[1] + b[1]) / 2.0 - 0.5   # the scallop, bowed in
        px.polygon([wrist, a, (mx, my), b], (WING, 0.1))
    for tip in tips:
        px.line(wrist[0], wrist[1], tip[0], tip[1], (SCALES, 0.5))
    px.line(shoulder[0], shoulder[1], wrist[0], wrist[1], (SCALES, 0.5))
    px.line(shoulder[0] + 1, shoulder[1], wrist[0] + 1, wrist[1], (SCALES, 0.3))
    px.set(wrist[0], wrist[1] - 1, (HORN, 0.9))                        # the claw at the wrist


def fire(x, y):
    """The flame: a cone from the mouth to the right edge, white-hot at its axis, ragged at its rim."""
    x0, y0 = MOUTH
    if x < x0:
        return None
    t = (x - x0) / (79.0 - x0)
    axis = y0 + 3 * t + 1.2 * math.sin(x / 2.5)
    half = 1.2 + 8 * t ** 0.8 + 1.5 * math.sin(x / 1.7 + y / 3.0)
    d = abs(y + 0.5 - axis) / half
    if d > 1:
        return None
    return YELLOW if d < 0.45 else LRED if d < 0.8 else RED


def build():
    px = Pixels(80, 50)
    px.paint(lambda x, y: (GLOW, 0.75 * max(0.0, 1 - math.hypot((x - 72) / 26.0, (y - 27) / 18.0)) ** 1.3),
             30, 0, 79, 49)
    wing(px)
    px.paint(lambda x, y: BLACK if nearest(NECK, x + 0.5, y + 0.5)[0] <= 8.0 - 3.0 *
             nearest(NECK, x + 0.5, y + 0.5)[1] else None, 10, 10, 52, 49)     # the neck's outline
    px.paint(neck, 10, 10, 52, 49)
    head(px)
    px.paint(fire, 60, 5, 79, 45)
    cv = Canvas(80, 25)
    px.to_canvas(cv)
    for x, y in ((71, 5), (75, 8), (66, 19), (74, 20), (69, 22)):
        cv.put(x, y, 0xFA if (x + y) % 2 else 0xF9, YELLOW if x % 3 else LRED, cv.get(x, y).bg)   # sparks
    scenes.signature(cv, 73, 24, "sable", GREY, WHITE)
    cv.put(79, 24, 0x20, GREY, BLACK)
    return simple(cv, ending=RESET_HOME)
