"""Lighthouse on the cliffs: the tower in red and white bands on a headland at the right, its lamp room
lit and two beams reaching across the night, a thin moon to the left laying its light on the sea, surf at
the cliff's foot.

Nightjar's way: flat bands of night joined by single shaded rows, the beams and the faces in flat
colours, edges on the half-block grid (cells across, half-block pixels down). The two-screen version
of this piece is kept for a gallery that scrolls (build_tall, written by build.py --tall).
"""

import math

import drawn
import scenes
from canvas import (BLACK, BLUE, BROWN, CYAN, DGREY, GREY, LCYAN, LRED, RED, WHITE, YELLOW, Canvas)
from piecekit import simple
from pieces.p04_lighthouse_tall import build as build_tall  # noqa: F401  (the gallery's version)
from raster import PY, Raster

SKY = [(0, BLACK), (8, BLUE)]
SEA = [(14, BLACK)]
SEA_Y = 28                     # pixel row of the sea line
CX = 56.0                      # the tower's axis
LAMP_Y = 5                     # pixel row of the lamp
TOWER_TOP, TOWER_FOOT = 10, 23


def beams(cv):
    """Two wedges of light from the lamp across the night sky, dense near the lamp and thinning out with
    distance: light over the dark is the one place this piece shades a whole area."""
    lx, ly = CX, LAMP_Y / 2.0 + 0.5
    for ex, ey0, ey1 in ((-1.0, 0.0, 5.0), (80.0, 0.5, 6.0)):
        for x in range(80):
            t = (x + 0.5 - lx) / (ex - lx)
            if not 0.0 < t <= 1:
                continue
            top, bottom = ly - 0.4 + (ey0 - ly) * t, ly + 0.4 + (ey1 - ly) * t
            for y in range(int(math.ceil(top - 0.5)), int(bottom + 0.5)):
                c = cv.get(x, y)
                if c.ch != 0x20:
                    continue
                ch = 0xB1 if t < 0.25 else 0xB0
                cv.put(x, y, ch, YELLOW if t < 0.5 else BROWN, c.bg)


def tower(r):
    """The tower: a tapering cylinder in red and white bands, its left third lit by the moon."""
    for y in range(TOWER_TOP, TOWER_FOOT + 1):
        half = round((2.5 + 1.0 * (y - TOWER_TOP) / (TOWER_FOOT - TOWER_TOP)) * 2) / 2
        band = ((y - TOWER_TOP) // 4) % 2
        lit, shade = (WHITE, GREY) if band else (LRED, RED)
        edge = round((CX - half / 3.0) * 2) / 2
        r.block(CX - half, y, edge - 0.5, y, lit)
        r.block(edge, y, CX + half - 0.5, y, shade)
    r.block(CX - 3.5, TOWER_TOP - 1, CX + 3, TOWER_TOP - 1, DGREY)     # the gallery's floor
    r.block(CX - 2, LAMP_Y - 2, CX + 1.5, TOWER_TOP - 2, YELLOW)      # the lamp room's glass
    r.block(CX - 0.5, LAMP_Y - 1, CX, LAMP_Y + 1, WHITE)              # the lamp
    for x in (CX - 2, CX + 1.5):
        r.block(x, LAMP_Y - 2, x, TOWER_TOP - 2, BLACK)               # glazing bars
    r.block(CX - 2.5, LAMP_Y - 3, CX + 2, LAMP_Y - 3, RED)            # the dome
    r.block(CX - 1.5, LAMP_Y - 4, CX + 1, LAMP_Y - 4, RED)
    r.block(CX - 0.5, LAMP_Y - 5, CX, LAMP_Y - 5, DGREY)              # its vane
    r.block(CX - 0.5, TOWER_FOOT - 3, CX + 0.5, TOWER_FOOT, BLACK)    # the door
    for y in (13, 17):
        r.block(CX, y, CX, y, BLACK)                                  # windows


def cliffs(r):
    """The headland under the tower: its sheer face turned to the moon in grey rock broken by dark
    ledges, a rim of moonlight along its grassy top; a low rock out in the bay."""
    face = [(41, 50), (39.5, 44), (38.5, 36), (38, 30), (39, 26), (41, 24.5)]
    top = [(41, 24.5), (46, 23.5), (51, 24), (62, 24), (67, 22.5), (73, 21), (80, 20.5)]
    r.grid_polygon(face + top[1:] + [(80, 50)], BLACK)
    r.grid_polygon(face + [(43, 26), (44.5, 31), (42.5, 37), (43.5, 43), (42.5, 50)], DGREY)
    for y, x0, x1 in ((28, 41, 43), (33, 40, 44), (38, 39.5, 41.5), (41, 41.5, 43.5), (46, 40.5, 42.5)):
        r.rect(8 * x0, PY * y, 8 * x1, PY * (y + 1) - 0.01, BLACK)       # ledges across the face
    for x in range(41, 80):
        y = int(scenes.along(top, x + 0.5) + 0.5)
        r.block(x, y, x, y, CYAN)                                        # moonlight on the grass
    r.grid_polygon([(-1, SEA_Y + 1), (-1, 26), (3, 25.5), (7, 27), (10, SEA_Y + 1)], BLACK)
    r.grid_polygon([(-1, SEA_Y), (-1, 26), (3, 25.5), (2, SEA_Y)], DGREY)


def sea(r):
    """The moon's road on the water, thinning towards the viewer; the surf at the cliff's foot."""
    for k, (x0, x1) in enumerate(((12, 23), (10, 20), (13, 21), (11, 18), (14, 20), (12, 16), (15, 18),
                                  (13, 15), (16, 17), (14, 15), (15, 16))):
        r.block(x0, SEA_Y + 1 + 2 * k, x1, SEA_Y + 1 + 2 * k, LCYAN if k < 3 else CYAN if k < 6 else BLUE)
    for k, y in enumerate(range(SEA_Y + 1, 50, 3)):
        edge = 38.5 - 0.5 * (k % 2)
        r.block(edge - 1.5 - (k % 3), y, edge - 0.5, y, WHITE if k % 2 == 0 else LCYAN)
        r.block(edge - 5 - (k % 4), y + 1, edge - 3 - (k % 2), y + 1, BLUE)
    for x0, x1 in ((8, 11), (0, 3)):
        r.block(x0, SEA_Y + 1, x1, SEA_Y + 1, WHITE)


def moon(r):
    """A thin crescent, lit on its left."""
    cx, cy, rad = 8 * 16, PY * 3, 28.0
    r.paint(lambda x, y: WHITE if (x - cx) ** 2 + (y - cy) ** 2 <= rad * rad and
            (x - cx - 12) ** 2 + (y - cy + 4) ** 2 > (rad * 0.85) ** 2 else None,
            cx - rad, cy - rad, cx + rad, cy + rad)


def build():
    cv = Canvas(80, 25)
    scenes.flat_bands(cv, SKY, 13)
    scenes.flat_bands(cv, SEA, 24)
    r = Raster(25)
    moon(r)
    cliffs(r)
    tower(r)
    sea(r)
    r.to_canvas(cv, shade_bias=4.0)
    beams(cv)
    drawn.paint(cv, "04-headland")         # the headland's cottage, path and mist, drawn by hand
    # The gallery's railing in line glyphs, over the lamp room's foot.
    y = TOWER_TOP // 2 - 1
    cv.put(int(CX) - 4, y, 0xDA, GREY, cv.get(int(CX) - 4, y).bg)
    cv.put(int(CX) + 3, y, 0xBF, GREY, cv.get(int(CX) + 3, y).bg)
    scenes.stars(cv, 44, 30, 0, 0, 79, 9, avoid=lambda x, y: abs(x - CX) < 6 or 11 <= x <= 20 and y <= 3,
                 glyphs=[(0xFA, DGREY), (0xFA, GREY), (0xF9, GREY), (0xFA, WHITE), (0x2A, WHITE)])
    scenes.signature(cv, 71, 24, "nightjar", DGREY, CYAN)
    cv.put(79, 24, 0x20, GREY, BLACK)
    return simple(cv)
