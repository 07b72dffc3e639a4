"""Pine forest in the morning mist: three ranks of pines, each further one paler, each rank's foot
dissolving into the white mist by three shaded rows; a pale sun behind it all, two black pines framing
the view and ferns arching up in the foreground.

Nightjar's way: flat silhouettes on the half-block grid (cells across, half-block pixels down), and
shading only where one flat colour turns into the next.
"""

import math

import scenes
from canvas import BLACK, CYAN, DARK, GREEN, GREY, LGREEN, LIGHT, MEDIUM, WHITE, Canvas
from piecekit import simple
from raster import PY, ROW, Raster

SUN = (60.0, 2.4, 2.2)        # centre (cell column, cell row) and radius in rows

# The ranks, far to near: (colour, pixel rows of the tips' range, foot's cell row, spacing, the
# branches' spread a pixel row down, the tiers' depth in pixel rows, seed)
RANKS = [(GREY, (13, 17), 10, 2.4, 1.1, 1, 3), (CYAN, (17, 23), 15, 6.5, 0.4, 3, 7),
         (GREEN, (24, 30), 19, 9.5, 0.5, 4, 11)]


def pine(r, x, tip, foot, colour, spread=0.38, tiers=3):
    """A pine whose tip is at pixel row tip, down to foot (a pixel row): tiers of branches tiers pixel
    rows deep, each flaring out from under the one above it and wider than it, so that the edge is a
    row of drooping boughs; its edges on half cells."""
    for d, y in enumerate(range(int(tip), int(foot) + 1)):
        k, t = divmod(d, tiers)
        w = 0.25 + spread * (0.45 * k * tiers + t)
        w = min(w, 0.5 + spread * 0.45 * d + 2.5)
        w = round(w * 2) / 2 + 0.25
        r.rect(8 * (x - w), PY * y, 8 * (x + w) - 0.01, PY * (y + 1) - 0.01, colour)


def rank(cv, colour, tips, foot_row, spacing, spread, tiers, seed):
    """One rank of pines standing in a mass down to foot_row, then three rows of mist over it."""
    r = Raster(25)
    x, k = -1.0 + seed % 3, 0
    foot_px = 2 * foot_row + 1
    while x < 82:
        tip = tips[0] + (seed * 7 + k * 5) % (tips[1] - tips[0] + 1)
        pine(r, x, tip, foot_px, colour, spread, tiers)
        x += spacing * (0.7 + 0.6 * (((seed + k) * 3) % 5) / 4.0)
        k += 1
    r.rect(0, PY * (foot_px - 2), 640, PY * (foot_px + 1) - 0.01, colour)
    r.to_canvas(cv, shade_bias=4.0)
    for i, ch in enumerate((LIGHT, MEDIUM, DARK)):
        if foot_row + 1 + i < 21:
            cv.fill(0, foot_row + 1 + i, 79, foot_row + 1 + i, ch, WHITE, colour)


def sun(cv):
    """A pale disc in the morning sky, a ring of light shading it into the blue."""
    r = Raster(25)
    cx, cy, rad = 8 * SUN[0], ROW * SUN[1], ROW * SUN[2]
    r.paint(lambda x, y: WHITE if (x - cx) ** 2 + ((y - cy)) ** 2 <= rad * rad else None,
            cx - rad, cy - rad, cx + rad, cy + rad)
    r.to_canvas(cv, shade_bias=4.0)
    for y in range(0, 7):
        for x in range(44, 78):
            d = math.hypot((x + 0.5 - SUN[0]) * 8, (y + 0.5 - SUN[1]) * ROW) / (ROW * SUN[2])
            c = cv.get(x, y)
            if 1.0 < d < 1.45 and c.ch == 0x20 and c.bg == CYAN:
                cv.put(x, y, LIGHT if d > 1.22 else MEDIUM, WHITE, CYAN)


def frond(r, base, tip, lift, width, colour):
    """A fern frond: a stem a pixel thick arching from base to tip (cells, pixel rows), a leaflet standing
    on it at every cell, longest a third of the way along, so the frond's edge is toothed."""
    (bx, by), (tx, ty) = base, tip
    steps = int(abs(tx - bx) * 2)
    side = 1 if tx > bx else -1
    for i in range(steps + 1):
        t = i / float(steps)
        x = bx + side * i * 0.5
        y = int(round(by + (ty - by) * t - lift * math.sin(math.pi * t)))
        leaf = width * math.sin(math.pi * min(1.0, t * 1.1 + 0.15)) if i % 2 == 0 else 0.6
        r.rect(8 * x, PY * (y - int(round(leaf))), 8 * (x + 0.5) - 0.01, PY * (y + 2) - 0.01, colour)


def ferns(cv):
    """The forest floor, dark, and ferns arching up out of it, lit green against the last of the mist."""
    r = Raster(25)
    r.rect(0, PY * 43, 640, r.height - 0.01, BLACK)
    r.polygon([(0, PY * 43), (120, PY * 41), (260, PY * 42.5), (400, PY * 41), (540, PY * 42), (640, PY * 40.5),
               (640, PY * 44), (0, PY * 44)], BLACK)
    for base, tip, lift, width, colour in (((8, 46), (-2, 40), 5, 3, GREEN), ((10, 46), (21, 39), 6, 3.5, LGREEN),
                                           ((29, 46), (19, 41), 4, 2.5, GREEN), ((31, 46), (42, 40), 5, 3, LGREEN),
                                           ((50, 46), (41, 41), 4, 2.5, GREEN), ((52, 46), (64, 39), 6, 3.5, LGREEN),
                                           ((70, 46), (60, 40), 5, 3, GREEN), ((72, 46), (82, 40), 5, 3, LGREEN)):
        frond(r, base, tip, lift, width, colour)
    r.to_canvas(cv, shade_bias=4.0)


def framing(cv):
    """Two pines near at hand, black, cut by the frame."""
    r = Raster(25)
    pine(r, 4.5, 1, 49, BLACK, spread=0.32, tiers=6)
    pine(r, 76, 4, 49, BLACK, spread=0.3, tiers=6)
    r.to_canvas(cv, shade_bias=4.0)


def build():
    cv = Canvas(80, 25)
    scenes.flat_bands(cv, [(0, CYAN), (5, WHITE)], 24)
    sun(cv)
    for colour, tips, foot, spacing, spread, tiers, seed in RANKS:
        rank(cv, colour, tips, foot, spacing, spread, tiers, seed)
    framing(cv)
    ferns(cv)
    for x, ch in ((14, 0x27), (38, 0x2C), (66, 0x27)):
        cv.put(x, 24, ch, LGREEN, BLACK)
    scenes.signature(cv, 64, 24, "nightjar", GREEN, LGREEN)
    cv.put(79, 24, 0x20, GREY, BLACK)
    # This one ends on its last glyph: its colours stay in force.
    return simple(cv, ending=b"")
