"""Still life: a blue glazed teapot, a steaming cup on its saucer and a lemon with its leaf, on a cyan
cloth against a red wall, in light from a window on the left that falls across the wall and throws the
shadows to the right.

Tidepool's way: flat poster shapes, each object in two flat tones (lit and shadowed) and a highlight,
ringed by a black outline; cast shadows as flat dark shapes; no shading inside a shape.
"""

import math

import scenes
from canvas import (BLACK, BLUE, BROWN, CYAN, GREEN, GREY, LBLUE, LCYAN, LGREEN, LRED, RED, WHITE, YELLOW,
                    Canvas)
from piecekit import CRLF, RESET_HOME, simple
from raster import ROW, Raster

ROWS = 24
TABLE_Y = 15.5 * ROW


def outlined(r, inside, tone, bbox):
    """A shape drawn as artists of the poster style draw it: black half a cell beyond its edge across and
    half a row up and down, then its flat tones inside. inside(x, y) says whether a point is in it;
    tone(x, y) gives its colour."""
    x0, y0, x1, y1 = bbox
    wx, wy = 5.0, ROW / 2
    r.paint(lambda x, y: BLACK if any(inside(x + dx, y + dy) for dx, dy in
                                      ((wx, 0), (-wx, 0), (0, wy), (0, -wy))) else None,
            x0 - wx, y0 - wy, x1 + wx, y1 + wy)
    r.paint(lambda x, y: tone(x, y) if inside(x, y) else None, x0, y0, x1, y1)


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1


def side_lit(cx, rx, light, shade, turn=0.25):
    """Two flat tones: the part left of a line a little right of the centre in the light."""
    return lambda x, y: light if (x - cx) / rx < turn else shade


def room(r):
    r.rect(0, 0, 640, TABLE_Y, RED)
    r.polygon([(0, 0), (170, 0), (330, TABLE_Y), (30, TABLE_Y)], LRED)       # the window's light on the wall
    r.rect(0, TABLE_Y, 640, r.height, CYAN)                                  # a cloth on the table
    r.rect(0, TABLE_Y, 640, TABLE_Y + ROW / 2 - 0.01, LCYAN)                 # its far edge in the light
    r.rect(0, (ROWS - 1) * ROW, 640, r.height, BLACK)                        # its front edge, in shadow
    # the shadows thrown to the right along the table
    for cx, cy, rx, ry in ((320, 364, 160, 22), (600, 362, 60, 12), (434, 428, 56, 10)):
        r.ellipse(cx, cy, rx, ry, BLUE)


def teapot(r):
    body = ellipse(230, 262, 138, 96)
    lid = lambda x, y: ellipse(230, 170, 62, 30)(x, y) and y <= 176  # noqa: E731
    spout = lambda x, y: 350 <= x <= 460 and abs(y - (286 - (x - 350) ** 1.15 * 0.75)) <= 22 - (x - 350) * 0.1  # noqa: E731
    handle_out, handle_in = ellipse(98, 250, 62, 78), ellipse(98, 250, 36, 52)
    handle = lambda x, y: handle_out(x, y) and not handle_in(x, y) and x < 130  # noqa: E731
    for inside, tone, bbox in ((handle, lambda x, y: BLUE, (36, 172, 134, 328)),
                               (spout, lambda x, y: LBLUE if y < 286 - (x - 350) ** 1.15 * 0.75 - 4 else BLUE,
                                (346, 150, 464, 310)),
                               (body, side_lit(230, 138, LBLUE, BLUE, 0.15), (92, 166, 368, 358)),
                               (lid, side_lit(230, 62, LBLUE, BLUE, 0.2), (168, 140, 292, 178))):
        outlined(r, inside, tone, bbox)
    outlined(r, ellipse(230, 126, 16, 14), lambda x, y: LBLUE if x < 232 else BLUE, (212, 110, 248, 142))
    r.rect(100, 178, 360, 178 + ROW / 2, BLACK)                          # the lid's seam
    r.ellipse(170, 232, 26, 30, WHITE)                                   # the window in the glaze
    r.ellipse(188, 300, 10, 10, WHITE)


def cup(r):
    saucer = ellipse(524, 350, 96, 22)
    bowl = lambda x, y: 262 <= y <= 340 and abs(x - 524) <= 58 - max(0.0, (y - 276) / 64.0) ** 2 * 20  # noqa: E731
    handle = lambda x, y: ellipse(588, 296, 28, 26)(x, y) and not ellipse(588, 296, 14, 12)(x, y) and x > 578  # noqa: E731
    outlined(r, saucer, side_lit(524, 96, WHITE, GREY, 0.1), (428, 328, 620, 372))
    outlined(r, handle, lambda x, y: GREY, (578, 268, 616, 322))
    outlined(r, bowl, side_lit(524, 58, WHITE, GREY, 0.2), (466, 262, 582, 340))
    r.rect(470, 262, 578, 262 + ROW / 2, BROWN)                          # the tea
    for k, x0 in enumerate((506, 540)):                                  # steam
        pts = [(x0 + 12 * math.sin(t / 2.5 + k * 2), 240 - 10 * t) for t in range(11)]
        r.curve(pts, 6, GREY)


def lemon(r):
    body = ellipse(396, 408, 54, 26)
    outlined(r, body, side_lit(396, 54, YELLOW, BROWN, 0.25), (342, 382, 450, 434))
    leaf = lambda x, y: 440 <= x <= 500 and abs(y - (398 - (x - 440) * 0.45)) <= 11 - abs(x - 468) * 0.36  # noqa: E731
    outlined(r, leaf, lambda x, y: LGREEN if y < 398 - (x - 440) * 0.45 else GREEN, (436, 360, 504, 412))
    r.ellipse(378, 400, 12, 7, WHITE)


def build():
    cv = Canvas(80, ROWS)
    r = Raster(ROWS)
    room(r)
    teapot(r)
    cup(r)
    lemon(r)
    r.to_canvas(cv, shade_bias=12.0)
    scenes.signature(cv, 70, ROWS - 1, "tidepool", YELLOW, WHITE)
    cv.put(79, ROWS - 1, 0x20, GREY, BLACK)
    return simple(cv, ending=RESET_HOME, tail=CRLF)
