"""Portrait of a woman with red hair: her face lit from the left in three steps of flesh, shaded only
where the light turns, her hair falling in strands past her shoulders, a dark line between her lips, a
green dress, against a deep blue wall.

Quill's way: a dark outline round every form first; inside it flat steps of colour with a shaded seam
where light turns to shadow; fine vertical detail (the strands) in left and right half blocks.
"""

import math

import scenes
from canvas import BLACK, BLUE, BROWN, GREEN, GREY, LIGHT, LRED, MAGENTA, RED, WHITE, YELLOW, Canvas
from piecekit import CRLF, RESET_HOME, simple
from raster import ROW, Raster, mix

ROWS = 24
FX, FY, RX, RY = 318.0, 188.0, 98.0, 136.0      # the face's oval, in units


def seam(a, b, t, width=0.12):
    """Colour a on the lit side of t = 0, b beyond it, and a shade of the two across the seam."""
    if abs(t) < width:
        return mix(a, b)
    return a if t < 0 else b


def by_cell(f):
    """f read at the centre of the cell a point falls in, so that a seam takes whole cells."""
    return lambda x, y: f((int(x / 8) + 0.5) * 8, (int(y / ROW) + 0.5) * ROW)


# Copper hair, dark to light: the strands take two neighbouring tones at a time.
HAIR = [BLACK, RED, BROWN, YELLOW]


def face_shape(x, y):
    """The face: an oval narrowing to the chin; returns (across -1..1, down -1..1) or None."""
    u, v = (x - FX) / RX, (y - FY) / RY
    if v > 0:
        u /= 1 - 0.3 * v ** 1.5
    return (u, v) if u * u + v * v <= 1 else None


def skin(u, v):
    """Three steps of flesh, lit from the left: light, shadow and the deep shadow under the far cheek,
    a seam at each turn."""
    t1 = u - (0.36 - 0.35 * v * v)
    t2 = u - (0.74 - 0.15 * v * v)
    if t1 < 0.045:
        return seam(LRED, RED, t1, 0.045)
    return seam(RED, MAGENTA, t2, 0.045)


def hair(x, y):
    """The hair's mass: a crown over the head falling in two curtains past the shoulders, in strands
    half a cell wide, lit on the left and deep red to black on the right."""
    cu, cv = (x - 316) / 150.0, (y - 160) / 150.0
    crown = cu * cu + cv * cv <= 1 and y < 250
    fall = 160 <= y and abs(x - 316) <= 150 + (y - 160) * 0.3
    if not (crown or fall):
        return None
    strand = int(x // 4)
    wave = math.sin(strand * 0.8 + y / 45.0 + math.sin(strand * 0.3)) + 0.5 * math.sin(strand * 2.3)
    side = (x - 170) / 300.0                    # 0 at the lit edge, 1 at the far one
    level = 2.5 - 2.3 * side + 0.7 * wave
    return HAIR[max(0, min(3, int(round(level))))]


def portrait(r):
    # The wall: dark, a deep blue glow behind the head on the lit side, one seam of shade at its edge.
    def wall(x, y):
        d = math.hypot((x - 250) / 260.0, (y - 180) / 250.0)
        return BLUE if d < 0.94 else mix(BLUE, BLACK, LIGHT) if d < 1.04 else BLACK
    r.paint(by_cell(wall), 0, 0, 640, r.height)
    r.paint(lambda x, y: hair(x, y) if y < 300 else None, 150, 0, 490, 300)          # the hair behind
    # Shoulders in a green dress, outlined, its far side in shadow.
    shoulders = [(96, 460), (140, 404), (226, 378), (290, 372), (346, 372), (410, 378), (496, 404),
                 (540, 460)]
    r.polygon([(x, y - 6) for x, y in shoulders], BLACK)
    r.polygon(shoulders, by_cell(lambda x, y: seam(GREEN, BLACK, (x - 420) / 60.0, 0.15)))
    # The neck, lit on the left, in the chin's shadow at the top; its outline.
    r.rect(280, 290, 356, 384, BLACK)
    r.paint(by_cell(lambda x, y: seam(RED if y < 330 else LRED, MAGENTA if y < 330 else RED, (x - 322) / 30.0,
                                      0.2)), 286, 290, 350, 384)
    r.polygon([(296, 372), (318, 400), (340, 372)], BLACK)                            # the neckline
    # The face, outlined.
    r.paint(lambda x, y: BLACK if face_shape(x, y - 6) or face_shape(x - 5, y) or face_shape(x + 5, y)
            else None, FX - RX - 8, FY - RY - 8, FX + RX + 8, FY + RY + 8)
    centre = by_cell(face_shape)
    r.paint(lambda x, y: (lambda f: skin(*(centre(x, y) or f)) if f else None)(face_shape(x, y)),
            FX - RX, FY - RY, FX + RX, FY + RY)
    # The hair over the forehead, swept from a parting on the left; the curtains in front of the shoulders.
    r.paint(lambda x, y: hair(x, y) if y < 96 - (x - 236) * 0.3 + 12 * math.sin(x / 18.0) else None,
            216, 40, 420, 110)
    r.paint(lambda x, y: hair(x, y) if abs(x - 316) > 100 + (y - 300) * 0.15 else None, 150, 250, 490, r.height)
    features(r)


def features(r):
    # Brows, in the hair's colours.
    r.line(246, 134, 298, 126, 9, BROWN)
    r.line(340, 126, 388, 134, 9, RED)
    # Eyes: a dark upper lid, the white, a green iris and its pupil; the far eye in shadow.
    for cx, white in ((274, WHITE), (362, GREY)):
        r.ellipse(cx, 164, 26, 10, white)
        r.disc(cx + 3, 164, 10, GREEN)
        r.disc(cx + 3, 164, 4.5, BLACK)
        r.line(cx - 28, 156, cx + 26, 154, 7, BLACK)
    r.rect(270, 158, 276, 162, WHITE)                       # a glint in the near eye
    # The nose: the shadow down its far side, the nostrils.
    r.polygon([(326, 168), (334, 168), (346, 236), (330, 240)], RED)
    r.rect(302, 238, 312, 246, RED)
    r.rect(328, 238, 338, 246, RED)
    # The mouth: the upper lip in shadow, the dark line between, the fuller lower lip catching the light.
    r.rect(300, 259.2, 338, 268.7, RED)
    r.rect(292, 268.8, 346, 278.3, BLACK)
    r.rect(300, 278.4, 334, 287.9, RED)
    # A pendant at the neckline.
    r.disc(318, 410, 8, YELLOW)


def build():
    cv = Canvas(80, ROWS)
    r = Raster(ROWS)
    portrait(r)
    r.to_canvas(cv, shade_bias=6.0)
    scenes.signature(cv, 73, ROWS - 1, "quill", GREY, WHITE)
    cv.put(79, ROWS - 1, 0x20, GREY, BLACK)
    return simple(cv, ending=RESET_HOME, tail=CRLF)
