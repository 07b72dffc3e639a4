"""Mountain lake under a cold dawn: one great peak off the centre between two lesser ones, their east
faces lit from the left, snow in tongues down the gullies, a pine shore, and the still lake giving it
all back a shade darker, broken by a few drifting lines of light.

Nightjar's way: flat bands of one cold family joined by single shaded rows; each mountain drawn as an
outline with its faces filled flat (lit left of the spine that runs down from its summit, shadow
right of it); edges on the half-block grid. Geometry is in cells across and half-block pixels down.
"""

import scenes
from canvas import BLACK, BLUE, CYAN, DGREY, GREY, LCYAN, WHITE, Canvas
from piecekit import CRLF, RESET_HOME, simple
from raster import PY, ROW, Raster

ROWS = 24                     # one row short of the screen: the ending's CR LF must not scroll
SHORE = 29                    # pixel row of the water line
SKY = [(0, BLACK), (3, BLUE), (7, CYAN), (10, LCYAN)]
# The sky mirrored below the shore (cell row 14.5), a shade darker.
SEA = [(15, CYAN), (21, BLUE)]

# Each mountain: its outline from the left foot over the summit to the right foot; the spine from the
# summit to where it meets the shore; the snow's lower edge, left to right.
MOUNTAINS = [
    {"outline": [(-2, 29), (-1, 24), (4, 22), (8, 19), (12, 17), (15, 15), (18, 12.5), (20, 11),
                 (22, 12), (25, 14.5), (27, 16), (29, 19), (31, 21), (33, 29)],
     "spine": ((20, 11), (24, 29)),
     "snow": [(8, 19.5), (11, 18), (12, 20), (14, 17), (16, 19.5), (18, 16), (20, 18), (22, 15.5),
              (24, 18), (26, 16.5), (28, 19)]},
    {"outline": [(60, 29), (58, 18), (61, 16), (64, 14.5), (67, 12), (69, 10.5), (71, 11.5), (74, 14),
                 (77, 15), (79, 17), (82, 19), (82, 29)],
     "spine": ((69, 10.5), (73, 29)),
     "snow": [(60, 18.5), (62, 17.5), (63, 19), (65, 16), (67, 18), (69, 15), (71, 17.5), (73, 15.5),
              (75, 18), (78, 17.5), (81, 20)]},
    {"outline": [(22, 29), (25, 24), (29, 21), (32, 18), (35, 15), (37, 13.5), (39, 12), (41, 9.5),
                 (43, 7), (45, 5), (46.5, 3.5), (48, 4.5), (50, 6.5), (52, 7), (54, 9.5), (57, 12),
                 (59, 14), (61, 16.5), (63, 19), (66, 22), (68, 29)],
     "spine": ((46.5, 3.5), (53, 29)),
     "snow": [(30, 21), (32, 19), (33, 22), (35, 17.5), (37, 21), (39, 16), (41, 20.5), (43, 15),
              (45, 19), (47, 14), (49, 17.5), (51, 13.5), (53, 17), (55, 14), (57, 16.5), (59, 15),
              (61, 18.5), (63, 20)]},
]


def lower(y):
    """The mountains as drawn above, brought down towards the shore to leave the sky room."""
    return SHORE - (SHORE - y) * 0.85


def mountain(r, m):
    (sx, sy), (fx, fy) = m["spine"]
    sy, fy = lower(sy), lower(fy)
    snow = [(x, lower(y)) for x, y in m["snow"]]

    def face(x, y):
        cx, py = x / 8.0, y / PY
        lit = cx < sx + (fx - sx) * (py - sy) / (fy - sy)
        if py < scenes.along(snow, cx):
            return WHITE if lit else GREY
        return CYAN if lit else BLUE
    pts = [(8 * x, PY * lower(y)) for x, y in m["outline"]]
    for dx, dy in ((0, -PY), (-4, 0), (4, 0)):          # the outline, a pixel around the ridge
        r.polygon([(x + dx, y + dy) for x, y in pts], BLACK)
    r.polygon(pts, face)


def pine(r, x, foot, hgt):
    """A small black pine, half a cell wide at its tip, widening a pixel row at a time."""
    for d in range(hgt):
        w = 0.25 + 0.5 * (d // 2 + d % 2 * 0.5)
        top = PY * (foot - hgt + d)
        r.rect(8 * (x - w), top, 8 * (x + w) - 0.01, top + PY - 0.01, BLACK)


def shore(r):
    """The forest on the lower slopes running down to a black strip of shore: ranks of pines, the taller
    ones at the back climbing the flanks."""
    r.rect(0, PY * (SHORE - 2), 640, PY * SHORE - 0.01, BLACK)
    for rank, (foot, sizes, steps) in enumerate(((SHORE - 3, (3, 5, 4, 6, 3, 5), (2.5, 3, 2, 3.5)),
                                                 (SHORE - 1, (2, 4, 3, 2, 4, 3), (2, 1.5, 3, 2.5)))):
        x, k = 0.5 + rank, 0
        while x < 80:
            pine(r, x, foot, sizes[k % len(sizes)])
            x += steps[k % len(steps)]
            k += 1


def mirror(r):
    """The water: every drawn row above the shore mirrored below it, the snow a shade darker."""
    darker = {WHITE: GREY, GREY: DGREY, CYAN: BLUE, BLUE: BLACK, BLACK: BLACK}
    axis = int(round(SHORE * PY / (ROW / 4)))        # the shore as a sample row
    for j in range(axis, r.h):
        src = 2 * axis - j - 1
        if src >= 0:
            r.px[j] = [None if c is None else darker[c] for c in r.px[src]]


def ripples(r):
    """Lines of light drifting on the still water, one pixel tall, fewer and shorter further out."""
    for y, x0, x1 in ((30, 5, 14), (30, 60, 66), (32, 30, 37), (35, 68, 74), (38, 11, 15), (41, 46, 50)):
        r.rect(8 * x0, PY * y, 8 * x1 - 0.01, PY * (y + 1) - 0.01, LCYAN if y < 33 else CYAN)


def build():
    cv = Canvas(80, ROWS)
    scenes.flat_bands(cv, SKY, 14)
    scenes.flat_bands(cv, SEA, ROWS - 1)
    r = Raster(ROWS)
    for m in MOUNTAINS:
        mountain(r, m)
    shore(r)
    mirror(r)
    ripples(r)
    r.to_canvas(cv, shade_bias=4.0)
    cv.put(12, 1, 0x2A, WHITE, BLACK)         # the morning star
    for x, y in ((5, 0), (28, 1), (66, 0), (74, 2)):
        cv.put(x, y, 0xFA, DGREY, BLACK)
    scenes.signature(cv, 71, ROWS - 1, "nightjar", DGREY, CYAN)
    cv.put(79, ROWS - 1, 0x20, GREY, BLACK)    # no wrap on the last row: the ending's CR LF must not scroll
    return simple(cv, ending=RESET_HOME, tail=CRLF)
