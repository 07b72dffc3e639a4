"""Foxden board logo: chrome letters on a blue band (drawn by hand in drawn/foxden-logo.txt), a fox's
head, and the board's notice below.
Drawn without a clear, from the top-left corner of the screen the viewer has just cleared."""

import drawn
from canvas import BLACK, BLUE, BROWN, DGREY, GREY, LBLUE, LCYAN, LRED, RED, WHITE, YELLOW, Canvas, Pixels
from piecekit import RESET_HOME, simple

# The fox's head, lit from the upper left: ear insides dark with grey tufts, the face in a ramp (yellow on
# the brow, light red, red and brown towards the shadow side), eyes of yellow with a white catch-light, the
# white cheek tufts standing out past the face, and a muzzle white in the light and grey in the shade. Rows
# pair into cells from the top, so two different bright pixels never meet in one cell.
FOX = """
..k...............k.
.kbk.............kbk
.kLbk...........krbk
.kL7bk.........kr7bk
.kL77bk.......kr77bk
.kLk77bkkkkkkkbr77bk
.kLkYYLLLLLLLrrb7krk
.kLLYYLLLLLLLLLrrrbk
kLLLLLLLLLLLLLLLrrbk
kLkkLLLLLLLLLLLkkrbk
WkkWYkLLLLLLrkWYkrkW
WWLrrrLLLLLLLrrrbrWW
.WWWWWLLL7LLLrrr7Wg.
..WWWWLLL7kLLrr7Wgg.
...WWWWWWkkLrr7Wgg..
....WWWWWkkLr7Wgg...
.....WWWWW7r7Wgg....
......WWWkk8kWg.....
.......WWWkkgg......
........WWWgg.......
"""
FOX_COLOURS = {"k": BLACK, "b": BROWN, "r": RED, "L": LRED, "Y": YELLOW, "W": WHITE, "g": GREY, "7": GREY,
               "8": DGREY}


def build():
    px = Pixels(80, 50)
    # The band behind the logo: flat night blue between a dark rim above and a lit one below.
    px.rect(0, 5, 79, 5, BLUE)
    px.rect(0, 6, 79, 23, BLUE)
    px.rect(0, 24, 79, 24, LBLUE)
    x0 = 19
    rows = FOX.strip("\n").split("\n")
    for dy, line in enumerate(rows):
        for dx, ch in enumerate(line):
            if ch in FOX_COLOURS:
                px.set(dx, 6 + dy, FOX_COLOURS[ch])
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
