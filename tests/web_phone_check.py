#!/usr/bin/python3
"""The web page on a phone: headless Chromium with a phone's viewport (390x844, three device pixels to
a CSS pixel) and a touch screen (Chrome's mobile emulation), touched through the DevTools protocol as
a finger would, the canvas read back as the desktop's check reads it (web_canvas.py):
  - held upright, the screen is the page's width (95% at least) at 4:3, with the PC's keys under it,
    each large enough for a thumb;
  - a tap on the on-screen Down moves the bar, on Enter shows a piece, a tap on the screen goes back to
    the menu, a swipe down the screen moves the bar on, and a tap on Esc ends the viewer with its
    credit; none of it scrolls the page;
  - turned, the screen is the page's height at 4:3;
  - the page never scrolls sideways, and nothing is written to the console as an error.

Usage: web_phone_check.py --site DIR --render PATH [--shots DIR]. Exits 77 (skipped) as the desktop's
check does.
"""
import argparse
import os
import shutil
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no __pycache__ left in the tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from web_browser import browser, serve, state  # noqa: E402
from web_canvas import (BAR_ROWS, MENU_FRAME, Expected, bar_on, check, expect_shown, finish,  # noqa: E402
                        no_sideways_scroll, text_regions, wait_for)

WIDTH, HEIGHT = 390, 844


def touch(d, points):
    """A finger put down at the first point, moved through the others and lifted (CSS pixels)."""
    def event(kind, at):
        touch_points = [] if at is None else [{"x": at[0], "y": at[1]}]
        d.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": kind, "touchPoints": touch_points})

    event("touchStart", points[0])
    for at in points[1:]:
        event("touchMove", at)
    event("touchEnd", None)


def centre(d, selector):
    r = d.execute_script("const r = document.querySelector(arguments[0]).getBoundingClientRect();"
                         "return [r.left + r.width / 2, r.top + r.height / 2, r.width, r.height];", selector)
    return r[0], r[1]


def screen_box(d):
    return d.execute_script("const r = document.getElementById('screen').getBoundingClientRect();"
                            "return {width: r.width, height: r.height, top: r.top};")


def tap_and_wait(d, at, what):
    waits = state(d)["waits"]
    touch(d, [at])
    wait_for(d, lambda s: s["waits"] > waits or s["ended"] > 0, what)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--render", required=True)
    parser.add_argument("--shots")
    args = parser.parse_args()
    base = serve(args.site)
    work = tempfile.mkdtemp()
    try:
        # Down, Enter, a tap (Space), a swipe's Down, Escape.
        menu = Expected(args.render, "viewer", r"\0\x50\r \0\x50\e", work)
        d = browser(os.path.join(work, "profile"), WIDTH, HEIGHT, phone=True)
        try:
            run(d, base, menu, args.shots)
            return finish(d)
        finally:
            d.quit()
    finally:
        shutil.rmtree(work, ignore_errors=True)


def run(d, base, menu, shots):
    d.get(base)
    check(d.execute_script("return matchMedia('(pointer: coarse)').matches && innerWidth") == WIDTH,
          "the browser is a phone with a touch screen")
    check(no_sideways_scroll(d), "the front page does not scroll sideways")
    if shots:
        time.sleep(1)  # the previews past their first frames, the blank screen each program starts on
        d.save_screenshot(os.path.join(shots, "phone-front-page.png"))

    d.get(base + "#viewer")
    wait_for(d, lambda s: s["running"] == "viewer" and s["waits"] >= 1, "the viewer starts at #viewer")
    box = screen_box(d)
    check(box["width"] >= 0.95 * WIDTH and abs(box["width"] / box["height"] - 4 / 3) < 0.01,
          f"upright, the screen is the page's width at 4:3 ({box})")
    # The keys shown: those only the player takes (PgUp, PgDn, Tab, N) are there only while it runs.
    keys = d.execute_script("""return Array.from(document.querySelectorAll('#keys [data-key]'))
        .filter(b => b.offsetParent !== null).map(b => {
        const r = b.getBoundingClientRect(); return [b.dataset.key, r.width, r.height, r.bottom <= innerHeight]; })""")
    check([k[0] for k in keys] == ["ArrowUp", "ArrowDown", "Enter", "Escape", " "] and
          all(w >= 44 and h >= 44 and seen for _, w, h, seen in keys),
          f"the PC's keys are under the screen, each 44 CSS pixels or more {keys}")
    expect_shown(d, menu.screen("000-wait.png"), text_regions(f"{MENU_FRAME},{BAR_ROWS}"), "the menu on a phone",
                 shots, "phone-menu")
    if shots:
        d.save_screenshot(os.path.join(shots, "phone-upright.png"))

    tap_and_wait(d, centre(d, "#keys [data-key=ArrowDown]"), "a tap on Down is taken")
    shot = expect_shown(d, menu.screen("001-wait.png"), text_regions(BAR_ROWS), "a tap on Down moves the bar",
                        shots, "phone-down")
    check(bar_on(shot, 16, 15), "the bar is on row 16, the list's light grey on row 15")

    tap_and_wait(d, centre(d, "#keys [data-key=Enter]"), "a tap on Enter is taken")
    expect_shown(d, menu.screen("002-wait.png"), text_regions("0-24:0-79"), "a tap on Enter shows the piece", shots,
                 "phone-piece")

    tap_and_wait(d, centre(d, "#screen"), "a tap on the screen is taken")
    expect_shown(d, menu.screen("003-wait.png"), text_regions(f"{MENU_FRAME},{BAR_ROWS}"),
                 "a tap on the screen goes back to the menu", shots, "phone-back")

    # A swipe a little longer than one step (a twelfth of the screen's height) is one Down.
    x, y = centre(d, "#screen")
    step = screen_box(d)["height"] / 12
    waits = state(d)["waits"]
    touch(d, [(x, y - step * 0.75 + i * step * 0.3) for i in range(6)])
    wait_for(d, lambda s: s["waits"] > waits, "a swipe is taken")
    time.sleep(0.2)
    check(state(d)["waits"] == waits + 1, "the swipe was one key, and no tap")
    shot = expect_shown(d, menu.screen("004-wait.png"), text_regions("16:18-64,17:18-64"),
                        "a swipe down moves the bar down", shots, "phone-swipe")
    check(bar_on(shot, 17, 16), "the bar is on row 17 after the swipe")
    check(d.execute_script("return scrollX === 0 && scrollY === 0"), "the taps and the swipe did not scroll the page")

    touch(d, [centre(d, "#keys [data-key=Escape]")])
    s = wait_for(d, lambda s: s["ended"] >= 1, "a tap on Esc ends the viewer")
    check(s["status"] == 0, f"the viewer ended with status {s['status']}")
    expect_shown(d, menu.screen("005-end.png")[:1], text_regions("0-5:0-79"), "the credit is the last screen",
                 shots, "phone-end")
    check(no_sideways_scroll(d), "upright, the page does not scroll sideways")

    # Turned on its side while the viewer runs: the screen the page's height.
    touch(d, [centre(d, "#again")])
    wait_for(d, lambda s: s["running"] == "viewer" and s["waits"] >= 6, "a tap runs the viewer again")
    d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": HEIGHT, "height": WIDTH, "deviceScaleFactor": 3, "mobile": True,
        "screenOrientation": {"type": "landscapePrimary", "angle": 90}})
    time.sleep(0.3)  # the page laid out anew
    box = screen_box(d)
    check(box["height"] >= 0.95 * WIDTH and abs(box["width"] / box["height"] - 4 / 3) < 0.01,
          f"turned, the screen is the page's height at 4:3 ({box})")
    check(no_sideways_scroll(d), "turned, the page does not scroll sideways")
    if shots:
        d.save_screenshot(os.path.join(shots, "phone-turned.png"))


if __name__ == "__main__":
    sys.exit(main())
