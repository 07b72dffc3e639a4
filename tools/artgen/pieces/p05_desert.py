"""Desert dunes and a setting sun: the dunes' faces toward the sun glow, their backs fall into shadow."""

import math

import scenes
from canvas import (BLACK, BROWN, DARK, DGREY, FULL, GREY, LIGHT, LRED, MAGENTA, MEDIUM, RED, WHITE, YELLOW,
                    Canvas, Pixels, Steps, ramp)
from piecekit import EOF, RESET_HOME, with_touches

SKY = Steps([(0x20, BLACK, BLACK), (LIGHT, MAGENTA, BLACK), (MEDIUM, MAGENTA, BLACK), (LIGHT, RED, MAGENTA),
             (MEDIUM, RED, MAGENTA), (DARK, RED, MAGENTA), (0x20, RED, RED), (LIGHT, BROWN, RED),
             (MEDIUM, BROWN, RED), (DARK, BROWN, RED), (0x20, BROWN, BROWN), (LIGHT, YELLOW, BROWN),
             (MEDIUM, YELLOW, BROWN)])
SAND = Steps([(0x20, BLACK, BLACK), (LIGHT, RED, BLACK), (MEDIUM, RED, BLACK), (DARK, RED, BLACK),
              (0x20, RED, RED), (MEDIUM, BROWN, RED), (0x20, BROWN, BROWN), (LIGHT, YELLOW, BROWN),
              (MEDIUM, YELLOW, BROWN), (DARK, YELLOW, BROWN), (FULL, YELLOW, BROWN)])

DUNE = ramp("black red brown yellow")

CAMEL = """
.#....
##.##.
.#####
.#..#."""


def sand(i):
    return (SAND, i / 10.0)


def dune_layer(px, points, lit, shade, bottom=49):
    """A range of dunes through alternating crest and trough points (crest first), smoothly joined.
    Each crest's face turned to the sun (right) ramps from lit[0] at the crest line down to lit[2]; the
    lee face from shade[1] just behind the crest up to shade[0]. The crest line leans left as it runs down the dune."""
    pts = sorted(points)
    ridge = []
    for x in range(80):
        for (xa, ha), (xb, hb) in zip(pts, pts[1:]):
            if xa <= x <= xb:
                t = (x - xa) / float(xb - xa)
                ridge.append(ha + (hb - ha) * (1 - math.cos(math.pi * t)) / 2)
                break
    crests = pts[0::2]
    troughs = pts[1::2]
    for x in range(80):
        for y in range(int(round(ridge[x])), bottom + 1):
            i = shade[0]
            for k, (cx, cy) in enumerate(crests):
                edge = cx - (y - cy) * 0.55
                end = troughs[k][0] if k < len(troughs) else 999
                if edge <= x + 0.5 < end:
                    # the lit face: brightest at the crest, easing down the slope
                    d = x + 0.5 - edge
                    i = lit[0] - (lit[0] - lit[2]) * scenes.smooth(d / 14.0)
                elif 0 < edge - (x + 0.5) < 10:
                    # the lee: deepest just behind the crest, lifting with reflected light
                    d = edge - (x + 0.5)
                    i = shade[1] + (shade[0] - shade[1]) * scenes.smooth(d / 10.0)
            px.set(x, y, sand(i))
    return ridge


def build():
    px = Pixels(80, 50)
    px.paint(scenes.rows_tone(SKY, 0), 0, 0, 79, 29)
    # The sun, low and large, banded by haze.
    sx, sy, r = 58.0, 21.0, 8.5
    px.paint(lambda x, y: YELLOW
             if (x + 0.5 - sx) ** 2 + (y + 0.5 - sy) ** 2 <= r * r and y not in (22, 25, 27) else None,
             0, 0, 79, 30)

    dune_layer(px, [(-4, 24), (6, 27), (24, 22), (38, 26), (52, 23), (66, 27), (84, 23), (90, 27)],
               (7, 6, 6), (6, 5))
    far = dune_layer(px, [(-8, 28), (4, 32), (20, 26), (36, 33), (56, 28), (72, 33), (88, 29), (95, 33)],
                     (9, 8, 7), (5, 3))
    dune_layer(px, [(-10, 40), (8, 47), (30, 34), (54, 47), (72, 38), (90, 48)], (10, 9, 7), (4, 2))
    # Ripples on the near dunes: thin lines following the slope.
    for k in range(5):
        for x in range(80):
            y = int(42 + k * 2 + 1.5 * math.sin(x / 5.0 + k * 1.3))
            p = px.get(x, y)
            if isinstance(p, tuple) and p[1] >= 0.75:
                px.set(x, y, sand(7))

    # A caravan on a far crest.
    rows = CAMEL.strip("\n").split("\n")
    for cx in (10, 17, 24, 31):
        base = int(min(far[cx:cx + 6])) + 1
        for dy, line in enumerate(rows):
            for dx, ch in enumerate(line):
                if ch == "#":
                    px.set(cx + dx, base + dy - len(rows), BLACK)

    cv = Canvas(80, 25)
    px.to_canvas(cv)
    scenes.stars(cv, 5, 8, 0, 0, 79, 1, glyphs=[(0xFA, DGREY), (0xFA, GREY), (0xF9, GREY), (0xFA, WHITE)])
    scenes.signature(cv, 71, 0, "nightjar", MAGENTA, LRED)
    cv.put(79, 24, 0x20, GREY, BLACK)
    # The end-of-file byte shows as an arrow at the start of the last row: draw the row's start to match.
    base = cv.copy()
    cv.put(0, 24, 0x1A, GREY, BLACK)
    base.put(0, 24, 0x20, GREY, BLACK)
    return with_touches(cv, base, lambda w: None, ending=RESET_HOME, tail=EOF)
