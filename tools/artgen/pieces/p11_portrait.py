"""Portrait of a woman with red hair: a face from ellipses, lit from the left, hair falling to her
shoulders, against a dark blue wall."""

import math

import scenes
from canvas import (BLACK, BLUE, BROWN, DARK, GREY, LBLUE, LIGHT, LRED, MEDIUM, RED, WHITE, YELLOW, Canvas,
                    Pixels, Steps, ramp)
from piecekit import CRLF, RESET_HOME, simple

ROWS = 24
SKIN = Steps([(0x20, RED, RED), (MEDIUM, BROWN, RED), (0x20, BROWN, BROWN), (LIGHT, LRED, BROWN),
              (MEDIUM, LRED, BROWN), (DARK, LRED, BROWN), (0xDB, LRED, BROWN), (0xDB, LRED, BROWN)])
HAIR = ramp("black red lred")
DRESS = ramp("black green")
WALL = Steps([(LIGHT, BLUE, BLACK), (MEDIUM, BLUE, BLACK), (DARK, BLUE, BLACK), (MEDIUM, BLUE, BLACK),
              (LIGHT, BLUE, BLACK)])
LIGHT_DIR = (-0.6, -0.4, 0.7)

FX, FY, RX, RY = 40.0, 24.0, 10.5, 14.5     # the face oval, in pixels


def lambert(nx, ny, nz):
    lx, ly, lz = LIGHT_DIR
    n = math.sqrt(lx * lx + ly * ly + lz * lz)
    return max(0.0, (nx * lx + ny * ly + nz * lz) / n)


def face(x, y):
    dx = (x + 0.5 - FX) / RX
    dy = (y + 0.5 - FY) / RY
    # narrower towards the chin
    if dy > 0:
        dx /= 1 - 0.28 * dy
    d2 = dx * dx + dy * dy
    if d2 > 1:
        return None
    nz = math.sqrt(1 - d2)
    v = 0.1 + 0.9 * lambert(dx, dy, nz)
    return (SKIN, v)


def hair(x, y):
    """The hair's mass: a round crown over the head, falling in two curtains past the shoulders."""
    fx, fy = x + 0.5, y + 0.5
    crown = ((fx - 40) / 15.5) ** 2 + ((fy - 20) / 15.0) ** 2 <= 1
    side = fy > 20 and abs(fx - 40) <= 15.5 + 2.5 * (fy - 20) / 28.0 and fy < 46 - abs(fx - 40) * 0.12
    if not (crown or side):
        return None
    # strands: a wave across the mass, lighter on the lit (left) side
    wave = math.sin((fx - 40) * 0.9 + 2.5 * math.sin(fy / 6.0))
    v = 0.45 - 0.35 * (fx - 24) / 32.0 + 0.2 * wave - 0.15 * max(0.0, (fy - 34) / 12.0)
    return (HAIR, v)


def build():
    px = Pixels(80, ROWS * 2)
    px.paint(lambda x, y: (WALL, abs(x - 40) / 40.0), 0, 0, 79, ROWS * 2 - 1)
    # A pale disc behind her head.
    px.paint(lambda x, y: (WALL, 0.0) if (x + 0.5 - 40) ** 2 + (y + 0.5 - 20) ** 2 <= 22 ** 2 else None,
             0, 0, 79, 47)
    px.paint(hair, 0, 0, 79, 47)
    # Neck, in the shade of the chin, and the shoulders in a green dress.
    px.paint(lambda x, y: (SKIN, 0.45 - 0.3 * (x - 35) / 10.0) if 35 <= x <= 45 and 34 <= y <= 44 else None,
             0, 0, 79, 47)
    px.paint(lambda x, y: (DRESS, 0.85 - 0.8 * (x - 14) / 52.0) if abs(x + 0.5 - 40) < 9 + (y - 41) * 4
             else None, 0, 41, 79, 47)
    px.polygon([(34, 42), (46, 42), (40, 47)], (SKIN, 0.45))
    px.paint(face, 0, 0, 79, 47)
    # Fringe across the forehead, swept to her right.
    px.paint(lambda x, y: (HAIR, 0.6 - 0.4 * (x - 28) / 24.0 + 0.15 * math.sin(x * 1.3))
             if 8 <= y <= 14 and 28 <= x <= 52 and y < 15 - (x - 28) * 0.18 else None, 0, 0, 79, 47)
    # Eyebrows, eyes, nose shadow, lips.
    for cx, side in ((35.0, -1), (45.0, 1)):
        for i in range(-3, 4):
            px.set(cx + i, 18.5 - 1.0 * math.cos(i / 3.0), BROWN)
        px.rect(cx - 2, 20, cx + 2, 21, WHITE)
        px.rect(cx - 2, 19, cx + 2, 19, BLACK)
        px.set(cx - 3, 20, BLACK)
        px.set(cx + 3, 20, BLACK)
        px.set(cx, 20, LBLUE)
        px.set(cx, 21, BLUE)
        px.set(cx + side, 20, BLUE)
    for y in range(22, 29):
        px.set(42, y, (SKIN, 0.25))
    px.rect(38, 29, 38, 29, (SKIN, 0.2))
    px.rect(41, 29, 42, 29, (SKIN, 0.1))
    px.rect(37, 32, 43, 32, RED)
    px.rect(36, 33, 44, 33, LRED)
    px.rect(38, 34, 42, 34, (SKIN, 0.3))
    px.set(37, 33, RED)
    px.set(43, 33, RED)
    cv = Canvas(80, ROWS)
    px.to_canvas(cv)
    # Earrings catch the light.
    cv.put(29, 13, 0xF9, YELLOW, cv.get(29, 13).bg)
    scenes.signature(cv, 73, ROWS - 1, "quill", GREY, WHITE)
    cv.put(79, ROWS - 1, 0x20, GREY, BLACK)
    return simple(cv, ending=RESET_HOME, tail=CRLF)
