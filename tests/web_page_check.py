#!/usr/bin/python3
"""The web page in headless Chromium, its canvas read back through toDataURL and held against the
render tool's raster of the same screen:
  - index.html#viewer starts the viewer: the menu's frame, the list (light grey) and the bar (black) at
    the cells where the terminal and the window show them;
  - ArrowDown moves the bar, Enter shows a piece, Space goes back, Escape ends the viewer with status 0
    and the credit text shown, and the page offers to run it again, which Enter does;
  - the address #intro starts the intro in mode 0x13, its first picture as the render tool draws it;
  - the advert's fade to black passes through dark frames to black and its fade in back up;
  - nothing is written to the browser's console as an error, and the page fetches nothing from elsewhere.

Usage: web_page_check.py --site DIR --render PATH [--shots DIR]. Exits 77 (skipped) where the browser,
its driver, python3-selenium, python3-pil or the page is missing (web_browser.py).
"""
import argparse
import base64
import io
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no __pycache__ left in the tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from web_browser import Image, Keys, QuietHandler, browser, press, serve, state  # noqa: E402
from web_browser import wait_for as wait_for_state  # noqa: E402
from window_compare import cells  # noqa: E402  the text cells a list like 13:17-63 names

failures = []


def check(ok, what):
    print(("ok: " if ok else "FAIL: ") + what)
    if not ok:
        failures.append(what)
    return ok


def wait_for(d, condition, what, seconds=15):
    s = wait_for_state(d, condition, seconds)
    if s is None:
        check(False, f"{what} (the page's state: {state(d)})")
        raise SystemExit(finish(d))
    return s


def canvas(d):
    url = d.execute_script("return document.getElementById('screen').toDataURL('image/png');")
    return Image.open(io.BytesIO(base64.b64decode(url.split(",", 1)[1]))).convert("RGB")


class Expected:
    """The render tool's pictures of a scripted run, in both phases of the blink."""

    def __init__(self, render, program, keys, work):
        self.phases = []
        for phase, extra in (("on", []), ("off", ["--blink-off"])):
            out = os.path.join(work, f"{program}-{phase}")
            subprocess.run([render, "--program", program, "--keys", keys, "--out", out + "/", *extra], check=True)
            self.phases.append(out)

    def screen(self, name):
        return [Image.open(os.path.join(p, name)).convert("RGB") for p in self.phases]


def uniform(image, x, y, reach):
    want = image.getpixel((x, y))
    return all(image.getpixel((x + i, y + j)) == want
               for i in range(-reach, reach + 1) for j in range(-reach, reach + 1))


def shows(shot, phases, regions, reach=1):
    """Whether the canvas shows the raster in each region (raster rectangles): every raster pixel whose
    neighbourhood is of one colour in either phase shows in that phase's colour where the canvas places
    it. Returns what differs, or nothing."""
    width, height = phases[0].size
    differences = []
    compared = 0
    for x0, y0, x1, y1 in regions:
        for ry in range(max(y0, reach), min(y1, height - reach)):
            for rx in range(max(x0, reach), min(x1, width - reach)):
                wants = [p.getpixel((rx, ry)) for p in phases if uniform(p, rx, ry, reach)]
                if len(wants) < len(phases):
                    continue
                px = int((rx + 0.5) * shot.width / width)
                py = int((ry + 0.5) * shot.height / height)
                got = shot.getpixel((px, py))
                compared += 1
                if got not in wants:
                    differences.append(f"raster {rx},{ry} at {px},{py}: {got} where {wants[0]} belongs")
    if compared == 0:
        differences.append("no pixels of one colour to compare")
    return differences


def text_regions(where):
    return [(c * 9, r * 16, c * 9 + 9, r * 16 + 16) for r, c in cells(where)]


def expect_shown(d, phases, regions, what, shots, name, reach=1):
    """Waits for the canvas to show the regions of the expected screen (a frame may still be on its way)."""
    until = time.monotonic() + 5
    while True:
        shot = canvas(d)
        differences = shows(shot, phases, regions, reach)
        if not differences or time.monotonic() > until:
            break
        time.sleep(0.1)
    if shots:
        shot.save(os.path.join(shots, name + ".png"))
    check(not differences, what + "".join("\n    " + line for line in differences[:8]))
    return shot


def colour_at_cell(shot, row, column):
    """The canvas's colour in the middle of a text cell."""
    return shot.getpixel((int((column * 9 + 4.5) * shot.width / 720), int((row * 16 + 8) * shot.height / 400)))


def blank_cells(raster, where):
    """The cells of `where` that the raster draws in one colour, with that colour."""
    found = []
    for r, c in cells(where):
        colours = {raster.getpixel((x, y)) for x in range(c * 9, c * 9 + 9) for y in range(r * 16, r * 16 + 16)}
        if len(colours) == 1:
            found.append((r, c, colours.pop()))
    return found


def finish(d):
    errors = [e for e in d.get_log("browser") if e["level"] == "SEVERE"]
    check(not errors, "no errors on the browser's console" + "".join(f"\n    {e['message']}" for e in errors))
    return 1 if failures else 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--render", required=True)
    parser.add_argument("--shots")
    args = parser.parse_args()
    base = serve(args.site)
    work = tempfile.mkdtemp()
    try:
        menu = Expected(args.render, "viewer", r"\0\x50\r \e", work)
        intro = Expected(args.render, "intro", " ", work)
        d = browser(os.path.join(work, "profile"))
        try:
            return run(d, base, menu, intro, args.shots)
        finally:
            d.quit()  # the browser and its driver end however the check did
    finally:
        shutil.rmtree(work, ignore_errors=True)


def run(d, base, menu, intro, shots):
    frame = "12:16-66,20:16-66,13-19:16,13-19:66"
    list_rows = "13-14:18-64,16-19:18-64"
    bar = "15:18-64,16:18-64"

    d.get(base + "#viewer")
    wait_for(d, lambda s: s["running"] == "viewer" and s["waits"] >= 1, "the viewer starts at #viewer")
    expected = menu.screen("000-wait.png")
    shot = expect_shown(d, expected, text_regions(f"{frame},{list_rows},{bar}"),
                        "the menu's frame, list and bar in the raster's colours", shots, "viewer-menu")
    light_grey, black = (0xAA, 0xAA, 0xAA), (0, 0, 0)
    list_blanks = [(r, c) for r, c, colour in blank_cells(expected[0], list_rows) if colour == light_grey]
    bar_blanks = [(r, c) for r, c, colour in blank_cells(expected[0], "15:18-64") if colour == black]
    check(len(list_blanks) > 20 and len(bar_blanks) > 5, "the raster has blank list and bar cells to look at")
    wrong = [(r, c, colour_at_cell(shot, r, c)) for r, c in list_blanks if colour_at_cell(shot, r, c) != light_grey]
    wrong += [(r, c, colour_at_cell(shot, r, c)) for r, c in bar_blanks if colour_at_cell(shot, r, c) != black]
    check(not wrong, f"the list light grey, the bar black on the canvas {wrong[:5]}")

    press(d, Keys.ARROW_DOWN)
    wait_for(d, lambda s: s["waits"] >= 2, "Down is taken")
    shot = expect_shown(d, menu.screen("001-wait.png"), text_regions(bar), "ArrowDown moves the bar", shots,
                        "viewer-down")
    check(colour_at_cell(shot, 15, 60) == light_grey and colour_at_cell(shot, 16, 60) == black,
          "the bar is on row 16, the list's light grey on row 15")
    check(d.execute_script("return window.scrollY") == 0, "the arrow did not scroll the page")

    press(d, Keys.ENTER)
    wait_for(d, lambda s: s["waits"] >= 3, "Enter is taken")
    expect_shown(d, menu.screen("002-wait.png"), text_regions("0-24:0-79"), "Enter shows the piece", shots,
                 "viewer-piece")

    press(d, Keys.SPACE)
    wait_for(d, lambda s: s["waits"] >= 4, "a key goes back to the menu")
    press(d, Keys.ESCAPE)
    s = wait_for(d, lambda s: s["ended"] >= 1, "Escape ends the viewer")
    check(s["status"] == 0, f"the viewer ended with status {s['status']}")
    expect_shown(d, menu.screen("004-end.png")[:1], text_regions("0-5:0-79"), "the credit is the last screen",
                 shots, "viewer-end")
    offered = d.execute_script("return !document.getElementById('ended').hidden && "
                               "document.getElementById('again').textContent")
    check(bool(offered), f"the page offers to run it again ({offered!r})")
    press(d, Keys.ENTER)
    wait_for(d, lambda s: s["running"] == "viewer" and s["waits"] >= 5, "Enter runs the viewer again")
    expect_shown(d, expected, text_regions(f"{frame},{bar}"), "the menu again, the bar where it starts",
                 shots, "viewer-again")

    # Another program by its address: the running one ends at once, the other starts.
    d.get(base + "#intro")
    wait_for(d, lambda s: s["running"] == "intro" and s["waits"] >= 6, "the intro starts at #intro")
    expect_shown(d, intro.screen("000-wait.png"), [(0, 0, 640, 480)], "the intro's first picture", shots,
                 "intro-a", reach=2)

    d.get(base + "#advert")
    s = wait_for(d, lambda s: s["running"] == "advert" and s["waits"] >= 7, "the advert starts at #advert")
    first = s["frames"]
    press(d, Keys.SPACE)
    wait_for(d, lambda s: s["waits"] >= 8, "the advert's second screen waits for a key")
    peaks = d.execute_script("return Module.page.state.frames.slice(arguments[0]).map(f => f[2]);", first)
    darkest = peaks.index(min(peaks)) if peaks else 0
    down, up = peaks[:darkest + 1], peaks[darkest:]
    check(len(peaks) > 10 and min(peaks) == 0 and max(peaks) == 255,
          f"the fades go from full colour to black and back: peaks {peaks}")
    check(len([p for p in down if 0 < p < 255]) >= 5 and down == sorted(down, reverse=True),
          "the fade to black passes through dark frames, each darker than the last")
    check(len([p for p in up if 0 < p < 255]) >= 5 and up == sorted(up), "the fade in brightens frame by frame")
    if shots:
        canvas(d).save(os.path.join(shots, "advert-2.png"))

    fetched = d.execute_script("return performance.getEntriesByType('resource').map(e => e.name);")
    outside = [u for u in fetched if not u.startswith(base.rsplit("/", 1)[0] + "/")]
    own = {r.split("?")[0] for r in QuietHandler.requests}
    check(not outside and own <= {"/index.html", "/artpack.js", "/artpack.wasm"},
          f"the page fetched its own three files and nothing else {outside} {sorted(own)}")
    return finish(d)


if __name__ == "__main__":
    sys.exit(main())
