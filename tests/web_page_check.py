#!/usr/bin/python3
"""The web page in headless Chromium on a desktop's viewport (1366x768), its canvas read back through
toDataURL and held against the render tool's raster of the same screen (web_canvas.py):
  - the front page offers the three programs, each with its name, a line on what it is and a preview
    that plays (its frames differ over a second), and choosing one starts it;
  - index.html#viewer starts the viewer: the menu's frame, the list (light grey) and the bar (black) at
    the cells where the terminal and the window show them; the text layer holds the menu's rows, the
    entry under the bar is announced, the hints name the menu's keys and the title the program;
  - ArrowDown moves the bar, Enter shows a piece (the hints say any key returns), Space goes back,
    Escape ends the viewer with status 0 and the credit shown, in the text layer too, announced, and
    selectable as text; the page offers to run it again, which Enter does;
  - the address #intro starts the intro in mode 0x13, its first picture as the render tool draws it,
    with no text and the intro's hint;
  - the advert's fade to black passes through dark frames to black and its fade in back up;
  - the page fits the window while a program runs, and axe-core's audit of the front page and of each
    running program finds nothing to mend;
  - the player lists the gallery, announces the entry under its bar and the piece it shows, takes files
    from its picker and ZIPs, lists a 50 MB file and opens it without aborting the module, and leaves
    out a file past its cap with a line under the screen;
  - the line speed: the list's speed is the arriving piece's, + and - move the list with the screen,
    at once skips the arrival, and the next piece arrives at the list's, the player never started again;
  - F2 gives the keys to the page and Tab moves through it; F2 gives them back;
  - #play/gallery/NAME plays that piece alone, fetching only it and no preview; a path to another site
    or one the site lacks is refused with a line; a page of another site shows one piece in a frame
    with one line of HTML, the screen alone at the speed asked;
  - the PC's speaker is heard: a piece with music played alone hands its samples to the page, none of
    them reaching the browser's audio before a key, and after one they do, with a signal; with
    "?sound=off" none do until the sound button turns it on, the button saying which;
  - nothing is written to the browser's console as an error, and the page fetches nothing from elsewhere;
  - a browser without WebAssembly is told so in one sentence.

Usage: web_page_check.py --site DIR --render PATH --content DIR [--shots DIR]. Exits 77 (skipped) where
the browser, its driver, python3-selenium, python3-pil or the page is missing (web_browser.py).
"""
import argparse
import io
import os
import shutil
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no __pycache__ left in the tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from web_browser import Image, Keys, QuietHandler, browser, press, serve, state  # noqa: E402
from web_canvas import (BAR_ROWS, BLACK, LIGHT_GREY, LIST_ROWS, MENU_FRAME, Expected, audit, bar_on,  # noqa: E402
                        blank_cells, canvas, check, colour_at_cell, expect_shown, finish, no_sideways_scroll,
                        text_regions, wait_for)
from selenium.webdriver.support.select import Select  # noqa: E402

PROGRAMS = ("viewer", "intro", "advert", "play")


def page(d, script):
    return d.execute_script("return " + script)


def hint(d):
    return page(d, "document.getElementById('hints').innerText.trim()")


def text_layer(d):
    return page(d, "document.getElementById('text-layer').textContent")


def announced(d):
    return page(d, "document.getElementById('announce').textContent")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--render", required=True)
    parser.add_argument("--content", required=True)
    parser.add_argument("--shots")
    args = parser.parse_args()
    base = serve(args.site)
    with open(os.path.join(args.content, "viewer", "catalogue.txt"), encoding="ascii") as f:
        catalogue = [line.rstrip() for line in f]
    work = tempfile.mkdtemp()
    try:
        menu = Expected(args.render, "viewer", r"\0\x50\r \e", work)
        intro = Expected(args.render, "intro", " ", work)
        d = browser(os.path.join(work, "profile"), 1366, 768)
        try:
            front_page(d, base, args.shots)
            viewer(d, base, menu, catalogue, args.shots)
            intro_and_advert(d, base, intro, args.shots)
            player(d, base, work, args.shots)
            fetched_own_files_only(d, base, args.site)
            speed_control(d, base, work)
            keys_to_the_page(d, base)
            one_piece(d, base, args.shots)
            embedded(d, base, work, args.shots)
            addresses_that_do_not_decode(d, base)
            speaker_heard(d, args.site, work)
            without_webassembly(d, base)
            return finish(d)
        finally:
            d.quit()  # the browser and its driver end however the check did
    finally:
        shutil.rmtree(work, ignore_errors=True)


def front_page(d, base, shots):
    d.get(base)
    time.sleep(1)  # the previews past their first frames, the blank screen each program starts on
    if shots:
        d.save_screenshot(os.path.join(shots, "front-page.png"))
    cards = page(d, """Array.from(document.querySelectorAll('#programs a')).map(a => {
        const img = a.querySelector('img'), r = img.getBoundingClientRect();
        return {name: a.dataset.program, text: a.innerText, title: a.title, loaded: img.complete && img.naturalWidth > 0,
                width: r.width, height: r.height, seen: r.bottom <= innerHeight && r.width > 0};
      })""")
    check([c["name"] for c in cards] == list(PROGRAMS), f"the front page offers the programs {cards}")
    for c in cards:
        check(c["loaded"] and c["seen"] and abs(c["width"] / c["height"] - 4 / 3) < 0.02,
              f"the {c['name']}'s preview is there, at 4:3, in the window {c}")
        check(len(c["text"].split("\n")) >= 2 and not c["title"],
              f"the {c['name']}'s name and its line show without hovering ({c['text']!r})")

    # Each preview plays: over a second its picture changes.
    previews = d.find_elements("css selector", "#programs img")
    pictures = [set() for _ in previews]
    for _ in range(6):
        for seen, preview in zip(pictures, previews):
            seen.add(Image.open(io.BytesIO(preview.screenshot_as_png)).convert("RGB").tobytes())
        time.sleep(0.25)
    for name, seen in zip(PROGRAMS, pictures):
        check(len(seen) >= 2, f"the {name}'s preview plays ({len(seen)} pictures in 1.25 s)")
    check(page(d, "document.title") == "ANSI art presenter", "the front page's title")
    audit(d, "the front page")

    d.find_element("css selector", "#programs a[data-program=viewer]").click()
    wait_for(d, lambda s: s["running"] == "viewer" and s["waits"] >= 1, "choosing the viewer starts it")
    check(page(d, "location.hash") == "#viewer", "the address names the program chosen")


def viewer(d, base, menu, catalogue, shots):
    d.get("about:blank")  # a fresh page: its counts from nothing
    d.get(base + "#viewer")
    wait_for(d, lambda s: s["running"] == "viewer" and s["waits"] >= 1, "the viewer starts at #viewer")
    expected = menu.screen("000-wait.png")
    shot = expect_shown(d, expected, text_regions(f"{MENU_FRAME},{LIST_ROWS},{BAR_ROWS}"),
                        "the menu's frame, list and bar in the raster's colours", shots, "viewer-menu")
    list_blanks = [(r, c) for r, c, colour in blank_cells(expected[0], LIST_ROWS) if colour == LIGHT_GREY]
    bar_blanks = [(r, c) for r, c, colour in blank_cells(expected[0], "15:18-64") if colour == BLACK]
    check(len(list_blanks) > 20 and len(bar_blanks) > 5, "the raster has blank list and bar cells to look at")
    wrong = [(r, c, colour_at_cell(shot, r, c)) for r, c in list_blanks if colour_at_cell(shot, r, c) != LIGHT_GREY]
    wrong += [(r, c, colour_at_cell(shot, r, c)) for r, c in bar_blanks if colour_at_cell(shot, r, c) != BLACK]
    check(not wrong, f"the list light grey, the bar black on the canvas {wrong[:5]}")
    if shots:
        d.save_screenshot(os.path.join(shots, "viewer-running.png"))

    rows = text_layer(d).split("\n")
    check(len(rows) >= 20 and all(catalogue[i].strip() in rows[13 + i] for i in range(7)),
          f"the text layer holds the menu's rows {rows[13:20]}")
    check(announced(d) == catalogue[2].strip(), f"the entry under the bar is announced ({announced(d)!r})")
    fits_window(d, "the viewer")
    audit(d, "the running viewer")
    check(page(d, "document.title").startswith("Viewer"), f"the title names the viewer ({page(d, 'document.title')!r})")
    menu_hint = hint(d)
    check("Enter" in menu_hint and "Esc" in menu_hint, f"the hints name the menu's keys ({menu_hint!r})")

    press(d, Keys.ARROW_DOWN)
    wait_for(d, lambda s: s["waits"] >= 2, "Down is taken")
    shot = expect_shown(d, menu.screen("001-wait.png"), text_regions(BAR_ROWS), "ArrowDown moves the bar", shots,
                        "viewer-down")
    check(bar_on(shot, 16, 15), "the bar is on row 16, the list's light grey on row 15")
    check(d.execute_script("return window.scrollY") == 0, "the arrow did not scroll the page")
    check(announced(d) == catalogue[3].strip(), f"the entry the bar moved to is announced ({announced(d)!r})")

    press(d, Keys.ENTER)
    wait_for(d, lambda s: s["waits"] >= 3, "Enter is taken")
    expect_shown(d, menu.screen("002-wait.png"), text_regions("0-24:0-79"), "Enter shows the piece", shots,
                 "viewer-piece")
    check("back to the menu" in hint(d), f"a piece's hint says a key returns ({hint(d)!r})")

    press(d, Keys.SPACE)
    wait_for(d, lambda s: s["waits"] >= 4, "a key goes back to the menu")
    press(d, Keys.ESCAPE)
    s = wait_for(d, lambda s: s["ended"] >= 1, "Escape ends the viewer")
    check(s["status"] == 0, f"the viewer ended with status {s['status']}")
    expect_shown(d, menu.screen("004-end.png")[:1], text_regions("0-5:0-79"), "the credit is the last screen",
                 shots, "viewer-end")
    credit = text_layer(d)
    check(credit.startswith("Coded by") and "\u2261 Brimvale Software \u2261" in credit,
          f"the text layer holds the credit, in code page 437's glyphs ({credit!r})")
    check(announced(d).split("\n")[0] == credit.split("\n")[0], f"the credit is announced ({announced(d)!r})")
    selected = page(d, """(() => { const r = document.createRange();
        r.selectNodeContents(document.getElementById('text-layer'));
        getSelection().removeAllRanges(); getSelection().addRange(r); return getSelection().toString(); })()""")
    check(selected.rstrip("\n") == credit.rstrip("\n"), f"the credit can be selected as text ({selected!r})")
    offered = page(d, "!document.getElementById('ended').hidden && document.getElementById('again').textContent")
    check(bool(offered) and hint(d) == "", f"the page offers to run it again ({offered!r}), no hints then")

    press(d, Keys.ENTER)
    wait_for(d, lambda s: s["running"] == "viewer" and s["waits"] >= 5, "Enter runs the viewer again")
    expect_shown(d, expected, text_regions(f"{MENU_FRAME},{BAR_ROWS}"), "the menu again, the bar where it starts",
                 shots, "viewer-again")


def intro_and_advert(d, base, intro, shots):
    # Another program by its address: the running one ends at once, the other starts.
    waits = state(d)["waits"]
    d.get(base + "#intro")
    wait_for(d, lambda s: s["running"] == "intro" and s["waits"] > waits, "the intro starts at #intro")
    expect_shown(d, intro.screen("000-wait.png"), [(0, 0, 640, 480)], "the intro's first picture", shots,
                 "intro-a", reach=2)
    check(text_layer(d) == "", "mode 0x13 has no text in the text layer")
    audit(d, "the running intro")
    check("Any key" in hint(d) and hint(d) != "", f"the intro's hint ({hint(d)!r})")
    check(page(d, "document.title").startswith("Intro"), "the title names the intro")

    waits = state(d)["waits"]
    d.get(base + "#advert")
    s = wait_for(d, lambda s: s["running"] == "advert" and s["waits"] > waits, "the advert starts at #advert")
    first = s["frames"]
    press(d, Keys.SPACE)
    wait_for(d, lambda s: s["waits"] > waits + 1, "the advert's second screen waits for a key")
    peaks = d.execute_script("return Module.page.state.frames.slice(arguments[0]).map(f => f[2]);", first)
    darkest = peaks.index(min(peaks)) if peaks else 0
    down, up = peaks[:darkest + 1], peaks[darkest:]
    audit(d, "the running advert")
    check(len(peaks) > 10 and min(peaks) == 0 and max(peaks) == 255,
          f"the fades go from full colour to black and back: peaks {peaks}")
    check(len([p for p in down if 0 < p < 255]) >= 5 and down == sorted(down, reverse=True),
          "the fade to black passes through dark frames, each darker than the last")
    check(len([p for p in up if 0 < p < 255]) >= 5 and up == sorted(up), "the fade in brightens frame by frame")
    if shots:
        canvas(d).save(os.path.join(shots, "advert-2.png"))

    # The front page again from the header: the program ends, the previews are back.
    d.find_element("id", "home").click()
    wait_for(d, lambda s: s["running"] is None, "the front page ends the program running")
    check(page(d, "document.body.classList.contains('front')") and page(d, "document.title") == "ANSI art presenter",
          "the header's title leads back to the front page")


def player(d, base, work, shots):
    # Until files are given, the drive is the package's gallery and the viewer's pieces, served beside the page.
    d.get(base + "#play")
    wait_for(d, lambda s: s["running"] == "play" and s["waits"] >= 1, "the player starts at #play")
    check("PLAY" in text_layer(d) and "gallery\\" in text_layer(d) and "pieces\\" in text_layer(d),
          f"the player lists the gallery and the pieces ({text_layer(d)[:240]!r})")
    controls = page(d, "document.getElementById('controls').innerText")
    check("Drop art files" in controls, f"the player's controls offer to take files ({controls!r})")
    if shots:
        d.save_screenshot(os.path.join(shots, "play-list.png"))
    fits_window(d, "the player")
    audit(d, "the running player")
    # The list and the piece are announced as the viewer's menu is.
    check(announced(d) == "gallery\\ <DIR>", f"the entry under the player's bar is announced ({announced(d)!r})")
    for key, said in ((Keys.ENTER, "beacon.ans"), (Keys.ENTER, "Showing beacon.ans")):
        waits = state(d)["waits"]
        press(d, key)
        wait_for(d, lambda s: s["waits"] > waits, "the player takes Enter")
        time.sleep(0.2)
        check(announced(d).startswith(said), f"{said!r} is announced ({announced(d)!r})")

    # A file chosen with the picker, and a ZIP with a folder in it: the player starts again on them.
    import zipfile
    piece = os.path.join(work, "hello.ans")
    with open(piece, "wb") as f:
        f.write(b"\x1b[1;33mHELLO FROM A FILE\x1b[0m")
    archive = os.path.join(work, "pack.zip")
    with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("inner/zipped.ans", b"ZIPPED PIECE " * 20)
    page(d, "document.getElementById('baud').value = '0'")
    waits = state(d)["waits"]
    d.find_element("id", "pick-files").send_keys(piece + "\n" + archive)
    wait_for(d, lambda s: s["running"] == "play" and s["waits"] > waits, "the player starts again on the files")
    check("hello.ans" in text_layer(d) and "pack.zip" in text_layer(d), f"the files chosen are the drive ({text_layer(d)[:240]!r})")
    for key in (Keys.ENTER, Keys.ENTER, Keys.ENTER):  # into the archive, its folder, the piece
        waits = state(d)["waits"]
        press(d, key)
        wait_for(d, lambda s: s["waits"] > waits, "the player takes Enter")
    check("ZIPPED PIECE" in text_layer(d), f"a ZIP's member is shown ({text_layer(d)[:160]!r})")
    if shots:
        d.save_screenshot(os.path.join(shots, "play-zip.png"))
    large_files(d, work, shots)


def large_files(d, work, shots):
    # The module's memory was fixed at 16 MB: a file of 6 MB aborted it (the screen frozen until a reload).
    # A 50 MB file is listed and opened (the player says what it reads), one past the page's cap of 64 MiB
    # is left out with a line under the screen, and a ZIP with 12 MB in it is opened.
    import zipfile
    large = os.path.join(work, "large.ans")
    with open(large, "wb") as f:
        f.write((b"\x1b[1;36mLARGE " * (50 * 1000 * 1000 // 13 + 1))[:50 * 1000 * 1000])
    past = os.path.join(work, "past.ans")
    with open(past, "wb") as f:
        f.truncate(64 * 1024 * 1024 + 1)
    archive = os.path.join(work, "large.zip")
    with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("twelve.bin", b"\xdb" * (12 * 1000 * 1000))
    waits = state(d)["waits"]
    d.find_element("id", "pick-files").send_keys("\n".join((large, past, archive)))
    wait_for(d, lambda s: s["running"] == "play" and s["waits"] > waits, "the player starts on the large files")
    said = page(d, "document.getElementById('drive-said').textContent")
    check("large.ans" in text_layer(d) and "large.zip" in text_layer(d) and "past.ans" not in text_layer(d),
          f"the 50 MB file and the ZIP are listed, the file past the cap is not ({text_layer(d)[:320]!r})")
    check("past.ans" in said and "past the cap" in said and
          page(d, "document.getElementById('drive-said').getBoundingClientRect().bottom <= innerHeight"),
          f"a line under the screen, in the window, says the file past the cap was left out ({said!r})")
    # Into the ZIP (listed first), its member listed; back up, to the list's last entry.
    for key in (Keys.ENTER, Keys.ESCAPE, Keys.END):
        waits = state(d)["waits"]
        press(d, key)
        wait_for(d, lambda s: s["waits"] > waits, "the player takes the key")
        if key == Keys.ENTER:
            check("twelve.bin" in text_layer(d) and "11,719K" in text_layer(d),
                  f"the ZIP's 12 MB member is listed ({text_layer(d)[:320]!r})")
    waits = state(d)["waits"]
    press(d, Keys.ENTER)
    wait_for(d, lambda s: s["waits"] > waits, "the player opens the 50 MB file")
    aborted = [e["message"] for e in d.get_log("browser") if e["level"] == "SEVERE"]
    check(not aborted and "50,000,000" in text_layer(d),
          f"opening the 50 MB file does not abort the module; the player says what it reads {aborted}"
          f" ({text_layer(d)[:400]!r})")
    if shots:
        d.save_screenshot(os.path.join(shots, "play-large.png"))


def fits_window(d, what):
    # At 1366x768 the page was 813-831 px tall: a scroll bar, and the lines under the screen out of view.
    size = page(d, "[document.documentElement.scrollWidth, document.documentElement.scrollHeight, innerWidth,"
                   " innerHeight]")
    check(size[0] <= size[2] and size[1] <= size[3], f"{what}'s page fits the window, no scroll bar {size}")


def shown_speed(d):
    """The player's last row: its hints."""
    rows = text_layer(d).rstrip("\n").split("\n")
    return rows[-1]


def speed_control(d, base, work):
    # The list's speed restarted the player at the drive's root, and + pressed twice showed 9,600 bps on
    # the screen while the list said 2,400. Now the list holds the player to its speed where it is.
    # Two pieces shorter than the screen, so that the player shows its speed under them, each long
    # enough to take seconds at 2,400 bps.
    pieces = []
    for name in ("one.ans", "two.ans"):
        pieces.append(os.path.join(work, name))
        with open(pieces[-1], "wb") as f:
            f.write(b"".join(b"\x1b[%dm#" % (31 + i % 7) for i in range(1600)))
    d.get("about:blank")
    d.get(base + "#play")
    wait_for(d, lambda s: s["running"] == "play" and s["waits"] >= 1, "the player starts at #play")
    waits = state(d)["waits"]
    d.find_element("id", "pick-files").send_keys("\n".join(pieces))
    wait_for(d, lambda s: s["waits"] > waits, "the player starts on the two pieces")
    # The files given, each a thumbnail of its first screen drawn by the player's readers.
    shown = page(d, "Array.from(document.querySelectorAll('#thumbnails canvas')).map("
                    "(c) => [c.getAttribute('aria-label'), c.width, c.height, "
                    "Array.from(c.getContext('2d').getImageData(0, 0, c.width, c.height).data).some((v, i) => i % 4 < 3 && v > 0)])")
    check(len(shown) == 2 and all(w == 160 and h > 0 and lit for _, w, h, lit in shown),
          f"a thumbnail of each file given, drawn ({shown})")
    speed = Select(d.find_element("id", "baud"))
    started = state(d)["ended"]

    def says(what):
        deadline = time.monotonic() + 5
        while what not in shown_speed(d) and time.monotonic() < deadline:
            time.sleep(0.05)
        return what in shown_speed(d)

    speed.select_by_value("300")
    d.find_element("id", "screen-box").click()  # the keys back to the program
    press(d, Keys.ENTER)
    check(says("300 bps") and state(d)["ended"] == started,
          f"the piece arrives at the list's 300 bps, the player not started again ({shown_speed(d)!r})")
    press(d, "+")
    press(d, "+")
    check(says("2,400 bps") and speed.first_selected_option.get_attribute("value") == "2400",
          f"+ twice: the screen and the list say 2,400 bps ({shown_speed(d)!r}, "
          f"{speed.first_selected_option.text})")
    speed.select_by_value("0")
    check(says("Scroll"), f"choosing at once shows the rest of the piece at once ({shown_speed(d)!r})")
    speed.select_by_value("57600")
    d.find_element("id", "screen-box").click()
    press(d, "n")
    check(says("57,600 bps") and state(d)["ended"] == started,
          f"the next piece arrives at the list's 57,600 bps ({shown_speed(d)!r})")


def keys_to_the_page(d, base):
    # Tab never left a running program: a keyboard reached the header and the controls only by ending it.
    d.get("about:blank")
    d.get(base + "#viewer")
    wait_for(d, lambda s: s["running"] == "viewer" and s["waits"] >= 1, "the viewer starts at #viewer")
    in_screen = "document.getElementById('screen-box').contains(document.activeElement)"
    check(page(d, in_screen), "the screen has the focus as the program starts")
    check("F2" in hint(d), f"the hints name the key that gives the keys to the page ({hint(d)!r})")
    press(d, Keys.F2)
    time.sleep(0.1)
    first = page(d, "document.activeElement.outerHTML.slice(0, 60)")
    waits = state(d)["waits"]
    press(d, Keys.TAB)
    time.sleep(0.1)
    second = page(d, "document.activeElement.outerHTML.slice(0, 60)")
    check(not page(d, in_screen) and first != second and state(d)["waits"] == waits,
          f"F2 gives the keys to the page and Tab moves through it, none going to the program ({first} {second})")
    press(d, Keys.F2)
    press(d, Keys.ARROW_DOWN)
    wait_for(d, lambda s: s["waits"] > waits, "F2 gives the keys back to the program")
    check(page(d, in_screen), "F2 again: the screen has the focus")


def one_piece(d, base, shots):
    # An address named a program only; now it names one piece, fetched alone, and the previews are not
    # fetched while a program runs.
    d.get("about:blank")
    d.get(base + "#play/gallery/vkqtitle.ans")
    wait_for(d, lambda s: s["running"] == "play" and s["waits"] >= 1, "the player starts on one piece")
    asked = [u.split("/", 3)[3] for u in page(d, "performance.getEntriesByType('resource').map(e => e.name)")]
    asked = ["/" + u for u in asked if u.startswith("gallery/") or u.startswith("previews/")]
    check(asked == ["/gallery/files.json", "/gallery/gallery/vkqtitle.ans"],
          f"the piece alone is fetched, no preview ({asked})")
    time.sleep(0.3)
    check("PLAY \u2502" not in text_layer(d) and announced(d) in ("", "Showing the piece"),
          f"the piece shows at once, with no list ({text_layer(d)[:160]!r})")
    if shots:
        d.save_screenshot(os.path.join(shots, "play-one-piece.png"))
    for address in ("#play/https://example.com/x.ans", "#play/no-such.ans"):
        d.get("about:blank")
        d.get(base + address)
        wait_for(d, lambda s: s["running"] == "play" and s["waits"] >= 1, f"the player starts at {address}")
        said = page(d, "document.getElementById('drive-said').textContent")
        check("gallery instead" in said and "gallery\\" in text_layer(d),
              f"{address}: a line says so and the gallery is the drive ({said!r})")
    # The one the site does not have was asked for, and the browser says so on its console.
    errors = [e["message"] for e in d.get_log("browser") if e["level"] == "SEVERE"]
    check(all("/no-such.ans" in e for e in errors), f"no other error on the console {errors}")


def embedded(d, base, work, shots):
    # One line of HTML in another site's page: a frame of the page's screen alone, one piece at a line speed.
    line = f'<iframe src="{base}?embed&baud=2400#play/gallery/beacon.ans" width="640" height="480" title="beacon"></iframe>'
    elsewhere = os.path.join(work, "elsewhere")
    os.makedirs(elsewhere, exist_ok=True)
    with open(os.path.join(elsewhere, "index.html"), "w", encoding="utf-8") as f:
        f.write(f'<!DOCTYPE html><title>Another site</title><link rel="icon" href="data:,"><p>A piece:</p>{line}')
    d.get(serve(elsewhere))
    d.switch_to.frame(d.find_element("tag name", "iframe"))
    try:
        wait_for(d, lambda s: s["running"] == "play" and s["waits"] >= 0 and s["frames"] > 5, "the piece runs in the frame")
        time.sleep(0.3)
        seen = page(d, """(() => { const r = document.getElementById('screen').getBoundingClientRect();
            return {width: r.width, height: r.height, header: document.querySelector('header').offsetParent !== null,
                    panel: document.getElementById('panel').offsetParent !== null, baud: Number(document.getElementById('baud').value)}; })()""")
        check(abs(seen["width"] - 640) <= 1 and abs(seen["height"] - 480) <= 1 and not seen["header"] and
              not seen["panel"] and seen["baud"] == 2400 and no_sideways_scroll(d),
              f"the frame shows the screen alone, filling it, at 2,400 bps {seen}")
        check(state(d)["waits"] == 0, "the piece is arriving: at 2,400 bps it takes 24 s")
    finally:
        d.switch_to.default_content()
    if shots:
        d.save_screenshot(os.path.join(shots, "embedded.png"))


def addresses_that_do_not_decode(d, base):
    # "#%" and a cut-off escape once threw URIError: the page stayed at "Loading..." and its links were dead.
    for bad in ("#%", "#%E0%A4%A"):
        d.get(base + bad)
        time.sleep(0.5)
        check(page(d, "document.querySelectorAll('#programs a').length") == len(PROGRAMS) and
              page(d, "document.body.innerText").find("Loading") < 0,
              f"{bad} shows the front page")
        d.find_element("css selector", "#programs a[data-program=viewer]").click()
        wait_for(d, lambda s: s["running"] == "viewer" and s["waits"] >= 1, f"after {bad} the viewer's link starts it")


def fetched_own_files_only(d, base, site):
    fetched = d.execute_script("return performance.getEntriesByType('resource').map(e => e.name);")
    outside = [u for u in fetched if not u.startswith(base.rsplit("/", 1)[0] + "/")]
    own = {"/" + os.path.relpath(os.path.join(root, f), site) for root, _, files in os.walk(site) for f in files}
    asked = {r.split("?")[0] for r in QuietHandler.requests}
    check(not outside and asked <= own and "/favicon.png" in asked,
          f"the page fetched its own files, the favicon among them, and nothing else {outside} {sorted(asked - own)}")


def sound_state(d):
    return page(d, "Object.assign({level: Module.sound.level(), button: document.getElementById('sound')"
                   ".textContent}, Module.sound.state)")


def speaker_heard(d, site, work):
    # The speaker was heard in the window and the terminal only: on the page its samples went nowhere.
    # The site served with a piece beside it whose music (a foreground tune of 16 s before its text)
    # plays as it arrives, from its first retrace.
    served = os.path.join(work, "with-tune")
    os.makedirs(os.path.join(served, "tunes"), exist_ok=True)
    for name in os.listdir(site):
        os.symlink(os.path.join(os.path.abspath(site), name), os.path.join(served, name))
    with open(os.path.join(served, "tunes", "scale.ans"), "wb") as f:
        f.write(b"\x1b[MFT120O4L8" + b"CDEFGAB>C<BAGFED" * 4 + b"\x0e" + b"\x1b[1;32mA TUNE\x1b[0m")
    base = serve(served)
    for asked, heard_at_once in (("", True), ("?sound=off", False)):
        d.get("about:blank")
        d.get(base + asked + "#play/tunes/scale.ans")
        wait_for(d, lambda s: s["running"] == "play" and s["frames"] > 0, f"{asked or 'the page'}: the tune's piece runs")
        time.sleep(1.0)
        before = sound_state(d)
        check(before["handed"] > 40000 and before["played"] == 0,
              f"{asked or 'the page'}: the tune's samples are handed to the page, none played before a key {before}")
        press(d, " ")  # pauses the text; the tune plays on
        time.sleep(1.0)
        after = sound_state(d)
        if heard_at_once:
            check(after["running"] and after["played"] > 30000 and after["level"] > 0.05 and after["button"] == "Sound on",
                  f"after a key the samples reach the browser's audio, with a signal {after}")
        else:
            check(after["played"] == 0 and after["button"] == "Sound off",
                  f"?sound=off: after a key no sample is played, the button says so {after}")
            d.find_element("id", "sound").click()
            time.sleep(1.0)
            on = sound_state(d)
            check(on["running"] and on["played"] > 30000 and on["button"] == "Sound on",
                  f"the sound button turns it on {on}")
            d.find_element("id", "sound").click()
            time.sleep(0.2)
            off = sound_state(d)
            time.sleep(0.5)
            check(sound_state(d)["played"] == off["played"] and off["button"] == "Sound off",
                  f"and off again {off}")


def without_webassembly(d, base):
    added = d.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": "delete window.WebAssembly;"})
    QuietHandler.requests.clear()
    d.get("about:blank")
    d.get(base + "#viewer")
    time.sleep(0.5)
    said = page(d, "(e => !e.hidden && e.getBoundingClientRect().height > 0 && e.textContent)"
                   "(document.getElementById('no-wasm'))")
    check(bool(said) and "/artpack.js" not in QuietHandler.requests,
          f"a browser without WebAssembly is told so in a sentence ({said!r}), and no module is loaded")
    d.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument", {"identifier": added["identifier"]})


if __name__ == "__main__":
    sys.exit(main())
