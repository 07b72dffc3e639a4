"""Foxden board logo: chrome letters on a blue band (drawn by hand in drawn/foxden-logo.txt), a fox's
head, and the board's notice below.
Drawn without a clear, from the top-left corner of the screen the viewer has just cleared."""

import drawn
from canvas import (BLACK, BLUE, BROWN, DARK, GREY, LBLUE, LCYAN, LIGHT, LRED, MEDIUM, WHITE, YELLOW, Canvas,
                    Pixels, Steps)
from piecekit import RESET_HOME, simple

BAND = Steps([(LIGHT, BLUE, BLACK), (MEDIUM, BLUE, BLACK), (DARK, BLUE, BLACK), (0x20, BLUE, BLUE)])

FOX = """
O...........O
OO.........OO
OdO.......OdO
OddOOOOOOOddO
OoooooooooooO
ooEoooooooEoo
ooooooooooooo
.WWoooooooWW.
..WWWWNWWWW..
...WWWWWWW...
.....WWW....."""
FOX_COLOURS = {"O": BROWN, "d": BLACK, "o": LRED, "E": BLACK, "W": WHITE, "N": BLACK}


def build():
    px = Pixels(80, 50)
    # The band behind the logo: blue lines thickening towards its middle.
    for y in range(3, 25):
        d = abs(y - 13.5) / 10.5
        px.rect(0, y, 79, y, (BAND, 1 - d) if y % 2 == 0 else (BAND, max(0.0, 0.8 - d)))
    x0 = 19
    rows = FOX.strip("\n").split("\n")
    for dy, line in enumerate(rows):
        for dx, ch in enumerate(line):
            if ch in FOX_COLOURS:
                px.set(4 + dx, 8 + dy, FOX_COLOURS[ch])
    cv = Canvas(80, 25)
    px.to_canvas(cv)
    drawn.paint(cv, "foxden-logo", 20, 3)       # the letters, drawn by hand
    # Top and bottom rules.
    for x in range(80):
        cv.put(x, 0, 0xDC, BLUE, BLACK)
        cv.put(x, 1, 0xDF, LBLUE if 18 < x < 62 else BLUE, BLUE)
    cv.text(x0 + 1, 13, "the  den  of  nocturnal  art", LCYAN, None)
    # The notice, in a double frame.
    cv.box(8, 15, 71, 21, "double", LBLUE, BLACK)
    cv.put(8, 15, 0xC9, WHITE)
    lines = [("SYSOP", "copperfox, awake after midnight"),
             ("NODES", "two lines, open from dusk till dawn"),
             ("FILES", "art packs \xb7 tracker music \xb7 text mags"),
             ("TALK", "the den, where the foxes meet")]
    for i, (key, value) in enumerate(lines):
        y = 16 + i + (i // 2)
        cv.text(11, y, key, YELLOW, BLACK)
        cv.put(17, y, 0xFE, BROWN, BLACK)
        cv.text(19, y, value, GREY, BLACK)
        cv.put(19, y, value[0], WHITE)
    cv.hline(9, 70, 18, 0xC4, BLUE, BLACK)
    cv.put(8, 18, 0xC7, LBLUE)
    cv.put(71, 18, 0xB6, LBLUE)
    # The login prompt between arrowheads.
    prompt = b"\x10 login as guest \x11"
    cv.text((80 - len(prompt)) // 2, 23, prompt, LCYAN, BLACK)
    cv.put((80 - len(prompt)) // 2, 23, 0x10, LRED)
    cv.put((80 - len(prompt)) // 2 + len(prompt) - 1, 23, 0x11, LRED)
    cv.text(69, 24, "copperfox", BROWN, BLACK)
    cv.put(69, 24, "c", YELLOW)
    return simple(cv, clear=False, ending=RESET_HOME)
