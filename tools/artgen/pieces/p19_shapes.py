"""Abstract: circles, bars and light. A red disc, a blue bar, a setting yellow half-disc, black rules and a
chequer on grey paper, with light falling from the top right. Drawn without a clear, from the top left."""

import math

import scenes
from canvas import BLACK, BLUE, DGREY, GREY, LIGHT, MEDIUM, RED, WHITE, Canvas, Pixels, ramp, tone
from piecekit import RESET_HOME, simple

DISC = ramp("black red lred")
BAR = ramp("black blue lblue")
SUN = ramp("red brown yellow")


def build():
    px = Pixels(80, 50)
    # The paper, lit from the top right.
    px.paint(lambda x, y: tone(LIGHT, DGREY, GREY) if math.hypot((79 - x) / 90.0, y / 60.0) > 0.85
             else tone(0x20, GREY, GREY), 0, 0, 79, 49)
    # Rays of light: bands of paper slightly brighter, fanning from the corner.
    def ray(x, y):
        a = math.degrees(math.atan2(y + 0.5, 79.5 - x))
        if any(lo <= a <= lo + 4 for lo in (18, 31, 47)):
            return tone(LIGHT, WHITE, GREY)
        return None
    px.paint(ray, 0, 0, 79, 49)
    # A black rule across, a thin one beside it.
    px.line(0, 44, 79, 9, BLACK)
    px.line(0, 47, 79, 12, DGREY)
    # The blue bar, its light end towards the light.
    px.paint(lambda x, y: (BAR, 0.15 + 0.85 * (x - 38) / 41.0) if 38 <= x <= 79 and 4 <= y <= 11 else None,
             0, 0, 79, 49)
    # The yellow half-disc setting at the bottom right.
    px.paint(lambda x, y: (SUN, 1.0 - 0.9 * (y - 32) / 18.0) if (x + 0.5 - 62) ** 2 + (y + 0.5 - 50) ** 2 <= 17.5 ** 2
             else None, 0, 0, 79, 49)
    # The red disc, a sphere-like ramp lit from the top right.
    scenes.planet(px, 22, 21, 15, DISC, light=(0.6, -0.55, 0.6), ambient=0.2)
    # A white circle, a black dot.
    px.disc(50, 27, 4.5, WHITE)
    px.disc(51, 27, 1.6, BLACK)
    # Chequer, bottom left.
    for y in range(40, 48):
        for x in range(2, 30):
            if ((x - 2) // 2 + (y - 40) // 2) % 2 == 0:
                px.set(x, y, BLACK)
            else:
                px.set(x, y, WHITE)
    # Three short bars by the disc.
    for i, c in enumerate((BLACK, RED, BLUE)):
        px.rect(42 + 4 * i, 34, 43 + 4 * i, 44, c)
    cv = Canvas(80, 25)
    px.to_canvas(cv)
    cv.text(1, 24, "tidepool", BLACK, None)
    cv.put(1, 24, "t", RED)
    cv.put(79, 24, 0x20, GREY, BLACK)
    return simple(cv, clear=False, ending=RESET_HOME)
