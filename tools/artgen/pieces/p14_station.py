"""Orbital station over a blue world: a hub and wheel with solar wings, the planet's limb below with seas,
land and cloud, lit from the upper right."""

import math

import scenes
from canvas import BLACK, BLUE, CYAN, DGREY, GREY, LBLUE, LCYAN, LGREEN, LRED, WHITE, Canvas, Pixels, ramp
from piecekit import simple

SEA = ramp("black blue lblue")
LAND = ramp("black green lgreen")
CLOUD = ramp("black grey white")
METAL = ramp("black dgrey grey white")
LIGHT_DIR = (0.6, -0.55, 0.58)
WX, WY, WR = 40.0, 118.0, 84.0        # the world: a huge disc whose top shows


def smooth_noise(x, y, seed):
    """A smooth field from a few sines (no randomness): continents and cloud bands."""
    return (math.sin(x * 0.11 + seed) + math.sin(y * 0.23 + x * 0.05 + 2 * seed) +
            0.6 * math.sin((x + y) * 0.19 + 3 * seed) + 0.4 * math.sin(x * 0.37 - y * 0.31 + seed)) / 3.0


def world(x, y):
    v = scenes.sphere(x, y, WX, WY, WR, LIGHT_DIR)
    if v is None:
        return None
    v = 0.1 + 0.9 * v
    if smooth_noise(x, y, 1.0) > 0.34:
        return (LAND, v * 0.9)
    if smooth_noise(x * 1.3, y * 2.2, 4.0) > 0.45:
        return (CLOUD, v)
    return (SEA, v)


def build():
    px = Pixels(80, 50)
    px.paint(world, 0, 0, 79, 49)
    # The air's thin glow along the limb.
    for x in range(80):
        y = WY - math.sqrt(max(0.0, WR * WR - (x + 0.5 - WX) ** 2))
        px.set(x, int(y) - 1, LCYAN if x > 30 else CYAN)
    # Solar wings on a truss either side of the hub.
    cy = 15
    px.rect(6, cy, 74, cy, DGREY)
    # The wheel: a ring of modules, near half drawn after the hub.
    def wheel(front):
        def f(x, y):
            dx = (x + 0.5 - 40) / 19.0
            dy = (y + 0.5 - cy) / 6.5
            d = math.sqrt(dx * dx + dy * dy)
            if 0.72 <= d <= 1.0 and (dy > 0) == front:
                return (METAL, 0.45 + 0.45 * (dx * 0.6 - dy * 0.55))
            return None
        return f
    px.paint(wheel(False), 0, 0, 79, 49)
    # The hub: a cylinder lit from the right, with a docking cone on top.
    for y in range(cy - 9, cy + 10):
        for x in range(36, 45):
            u = (x + 0.5 - 36) / 9.0
            px.set(x, y, (METAL, 0.2 + 0.75 * math.sin(math.pi * u) * (0.4 + 0.6 * u)))
    px.polygon([(37, cy - 9), (43, cy - 9), (41, cy - 13), (39, cy - 13)], (METAL, 0.5))
    px.rect(39, cy - 15, 40, cy - 14, GREY)
    px.paint(wheel(True), 0, 0, 79, 49)
    cv = Canvas(80, 25)
    px.to_canvas(cv)
    # Solar panels, cell by cell: blue cells in a grid.
    for x0, x1 in ((4, 20), (60, 76)):
        for y in (5, 6, 8, 9):
            for x in range(x0, x1 + 1):
                cv.put(x, y, 0xB1 if (x - x0) % 4 else 0xB3, LBLUE if x > 40 else BLUE, BLACK if x < 40 else BLUE)
        cv.hline(x0, x1, 7, 0xC4, GREY, BLACK)
        cv.put(x0 - 1, 7, 0xC3, GREY, BLACK)
        cv.put(x1 + 1, 7, 0xB4, GREY, BLACK)
    cv.hline(21, 35, 7, 0xCD, GREY, BLACK)
    cv.hline(45, 59, 7, 0xCD, GREY, BLACK)
    # Windows along the wheel, and the navigation lights.
    for x in (26, 30, 34, 46, 50, 54):
        c = cv.get(x, 9)
        if c.ch != 0x20:
            cv.put(x, 9, 0xFA, LCYAN, c.bg)
    cv.put(3, 7, 0xFE, LRED, BLACK)
    cv.put(77, 7, 0xFE, LGREEN, BLACK)
    scenes.stars(cv, 1414, 60, 0, 0, 79, 16, glyphs=[(0xFA, DGREY), (0xFA, GREY), (0xF9, GREY), (0xFA, WHITE),
                                                     (0x2A, WHITE)])
    scenes.signature(cv, 1, 2, "mosfet", GREY, WHITE)
    cv.put(79, 24, 0x20, GREY, BLACK)
    # This one ends with the cursor at the start of the bottom row, its last colours still in force.
    return simple(cv, ending=b"\x1b[25;1H")
