"""Black cat on a windowsill, moonlight: the cat's outline lit from the moon behind the panes, curtains
either side. Drawn without a clear, from the top-left corner."""

import math

import scenes
from canvas import BLACK, BLUE, DARK, DGREY, GREY, LGREEN, LIGHT, MEDIUM, WHITE, Canvas, Pixels, Steps, ramp
from piecekit import RESET_HOME, simple

NIGHT = Steps([(0x20, BLACK, BLACK), (LIGHT, BLUE, BLACK), (LIGHT, BLUE, BLACK), (MEDIUM, BLUE, BLACK),
               (MEDIUM, BLUE, BLACK), (DARK, BLUE, BLACK), (DARK, BLUE, BLACK), (0x20, BLUE, BLUE),
               (0x20, BLUE, BLUE)])
MOON = ramp("black grey white")
WOOD = ramp("black brown yellow")
CURTAIN = ramp("black red magenta")
PANE_X0, PANE_X1, PANE_Y0, PANE_Y1 = 16, 63, 2, 35     # glass, in pixels
SILL = 36


def cat(x, y):
    """The cat, sitting, seen from behind the glass side: body, head, ears and a tail over the sill."""
    fx, fy = x + 0.5, y + 0.5
    body = ((fx - 33) / 7.5) ** 2 + ((fy - 28) / 8.5) ** 2 <= 1 and fy <= SILL
    haunch = ((fx - 35) / 8.5) ** 2 + ((fy - 33) / 4.5) ** 2 <= 1 and fy <= SILL
    head = ((fx - 31) / 5.0) ** 2 + ((fy - 17) / 4.3) ** 2 <= 1
    ears = any(fy >= 10 + abs(fx - ex) * 2.2 and fy <= 15 for ex in (27.5, 34.5))
    tail_y = SILL + 1 + 6 * math.sin(min(1.0, max(0.0, (fx - 38) / 12.0)) * math.pi / 2)
    tail = 38 <= fx <= 50 and abs(fy - tail_y) <= 1.0
    if not (body or haunch or head or ears or tail):
        return None
    return BLACK


def build():
    px = Pixels(80, 50)
    # The night through the glass, its moon and the roofs across the street.
    px.paint(scenes.rows_tone(NIGHT, 1), PANE_X0, PANE_Y0, PANE_X1, PANE_Y1)
    scenes.planet(px, 52, 11, 6, MOON, light=(0.2, -0.3, 0.9), ambient=0.5)
    for x0, x1, top in ((16, 22, 29), (23, 30, 27), (31, 36, 30), (37, 46, 26), (47, 53, 29), (54, 63, 27)):
        px.rect(x0, top, x1, PANE_Y1, (NIGHT, 3 / 8.0))
        px.rect(x0 + 1, top - 1, x1 - 1, top - 1, (NIGHT, 3 / 8.0))
    px.rect(44, 22, 45, 26, (NIGHT, 3 / 8.0))
    # Window frame and glazing bars.
    px.rect(PANE_X0 - 2, 0, PANE_X1 + 2, 1, (WOOD, 0.35))
    px.rect(PANE_X0 - 2, 0, PANE_X0 - 1, SILL, (WOOD, 0.45))
    px.rect(PANE_X1 + 1, 0, PANE_X1 + 2, SILL, (WOOD, 0.3))
    px.rect(39, PANE_Y0, 40, PANE_Y1, (WOOD, 0.4))
    px.rect(PANE_X0, 18, PANE_X1, 18, (WOOD, 0.4))
    # The sill, lit from the moon along its front edge.
    px.rect(PANE_X0 - 5, SILL, PANE_X1 + 5, SILL + 1, (WOOD, 0.625))
    px.rect(PANE_X0 - 5, SILL + 2, PANE_X1 + 5, SILL + 3, (WOOD, 0.4))
    px.rect(PANE_X0 - 5, SILL + 4, PANE_X1 + 5, SILL + 4, (WOOD, 0.15))
    # Curtains in folds, lit from the window side.
    for x in list(range(0, PANE_X0 - 2)) + list(range(PANE_X1 + 3, 80)):
        window_side = x > 40
        fold = math.sin(x * 1.1) * 0.5 + 0.5
        near = (x - (PANE_X1 + 3)) / 14.0 if window_side else (PANE_X0 - 3 - x) / 13.0
        for y in range(0, 50):
            px.set(x, y, (CURTAIN, (0.12 + 0.5 * fold) * (1 - 0.6 * near) * (1 - 0.25 * y / 50.0)))
    # The wall under the window.
    px.rect(PANE_X0 - 2, SILL + 5, PANE_X1 + 2, 49, (WOOD, 1 / 8.0))
    # The cat, and the moonlight on its rim.
    px.paint(cat, PANE_X0, 0, PANE_X1, 49)
    for y in range(8, SILL + 1):
        for x in range(PANE_X0, PANE_X1):
            if px.get(x, y) == BLACK and cat(x, y) and not cat(x + 1, y) and px.get(x + 1, y) != BLACK:
                px.set(x, y, DGREY)
    cv = Canvas(80, 25)
    px.to_canvas(cv)
    # Eyes, turned to look at us.
    cv.put(29, 8, 0xDC, LGREEN, BLACK)
    cv.put(32, 8, 0xDC, LGREEN, BLACK)
    cv.put(31, 9, 0xF9, DGREY, BLACK)
    scenes.stars(cv, 12, 10, PANE_X0, 1, PANE_X1, 12,
                 avoid=lambda x, y: cat(x, 2 * y) or cat(x, 2 * y + 1) or cat(x - 1, 2 * y), glyphs=[(0xFA, GREY), (0xFA, WHITE), (0xF9, GREY),
                                                              (0xFA, WHITE), (0x2A, WHITE)])
    scenes.signature(cv, 74, 24, "quill", GREY, WHITE)
    cv.put(79, 24, 0x20, GREY, BLACK)
    return simple(cv, clear=False, ending=RESET_HOME)
