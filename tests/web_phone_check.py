#!/usr/bin/python3
"""The web page on a phone: headless Chromium with a phone's viewport (390x844, three device pixels to
a CSS pixel) and a touch screen (Chrome's mobile emulation), touched through the DevTools protocol as
a finger would, the canvas read back as the desktop's check reads it (web_canvas.py):
  - held upright, the screen is the page's width (95% at least) at 4:3, with the PC's keys under it,
    each large enough for a thumb;
  - a tap on the on-screen Down moves the bar, on Enter shows a piece, a tap on the screen goes back to
    the menu, a swipe down the screen moves the bar on, and a tap on Esc ends the viewer with its
    credit; none of it scrolls the page;
  - turned, the screen is the page's height at 4:3, and turned back the page's zoom is 1;
  - the player's keys have P, + and - and A-Z, which brings up the phone's keyboard for its letters;
  - on a phone of each size (390x844, 844x390, 360x640, 640x360, 320x568), opened at #viewer and #play,
    every control is in the window or brought there by scrolling, a finger on the panel scrolls the
    page, and axe-core's audit finds nothing to mend;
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
from web_canvas import (BAR_ROWS, MENU_FRAME, Expected, audit, bar_on, check, expect_shown, failures,  # noqa: E402
                        finish, no_sideways_scroll, text_regions, unreachable, wait_for)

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
            turned_and_back(d, base)
            player_keys(d, base)
            finish(d)
        finally:
            d.quit()
        sizes(base, work, args.shots)
        return 1 if failures else 0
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
    audit(d, "the viewer on a turned phone")
    if shots:
        d.save_screenshot(os.path.join(shots, "phone-turned.png"))


def phone(d, width, height):
    """The phone's viewport: upright where it is taller than wide, turned otherwise."""
    turned = width > height
    d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": width, "height": height, "deviceScaleFactor": 3, "mobile": True,
        "screenOrientation": {"type": "landscapePrimary" if turned else "portraitPrimary", "angle": 90 if turned else 0}})
    time.sleep(0.3)  # the page laid out anew


# Upright and turned, the small phones, and the narrowest the page is made for.
SIZES = ((390, 844), (844, 390), (360, 640), (640, 360), (320, 568))


def sizes(base, work, shots):
    # At 844x390 the player's choosers and speed sat below the window of a page that did not scroll, and
    # the page scrolled sideways (858 px); at 640x360 the viewer's was 707 px, the header cut to "er".
    # A phone of each size, as a person opens the page on it.
    for width, height in SIZES:
        d = browser(os.path.join(work, f"profile-{width}x{height}"), width, height, phone=True)
        try:
            phone_of_size(d, base, width, height, shots)
        finally:
            finish_size(d)


def finish_size(d):
    finish(d)  # the console's errors
    d.quit()


def phone_of_size(d, base, width, height, shots):
    for address in ("#viewer", "#play"):
        d.get("about:blank")
        d.get(base + address)
        wait_for(d, lambda s: s["running"] and s["waits"] >= 1, f"{address} starts at {width}x{height}")
        time.sleep(0.2)
        if shots:
            d.save_screenshot(os.path.join(shots, f"phone-{width}x{height}-{address[1:]}.png"))
        box = screen_box(d)
        check(no_sideways_scroll(d) and box["width"] >= min(width, height * 4 / 3) * 0.5,
              f"{width}x{height} {address}: no sideways scroll, the screen {box['width']:.0f} px wide")
        lost = unreachable(d)
        check(not lost, f"{width}x{height} {address}: every control in the window or scrolled to {lost}")
    # The page that is taller than the window scrolls under a finger on the panel (the screen takes
    # the touches as keys).
    if d.execute_script("return document.documentElement.scrollHeight > innerHeight"):
        x = d.execute_script("const r = document.getElementById('panel').getBoundingClientRect();"
                             "return r.left + r.width / 2")
        touch(d, [(x, height - 20), (x, height * 0.6), (x, height * 0.3), (x, 20)])
        time.sleep(0.5)
        check(d.execute_script("return scrollY > 0"), f"{width}x{height}: a finger on the panel scrolls the page")
    audit(d, f"the player at {width}x{height}")


def turned_and_back(d, base):
    # Turned and back upright: the page's zoom was left at 1.017, the screen's right edge cut.
    phone(d, 390, 844)
    d.get(base + "#viewer")
    wait_for(d, lambda s: s["running"] == "viewer", "the viewer starts upright")
    phone(d, 844, 390)
    phone(d, 390, 844)
    scale = d.execute_script("return visualViewport.scale")
    check(scale == 1 and no_sideways_scroll(d), f"turned and back, the page's zoom is 1 ({scale})")


def player_keys(d, base):
    # The phone's keys lacked P, + and - and any way to type a letter, which the hints offer.
    phone(d, WIDTH, HEIGHT)
    d.get("about:blank")
    d.get(base + "#play")
    wait_for(d, lambda s: s["running"] == "play" and s["waits"] >= 1, "the player starts at #play")
    keys = d.execute_script("return Array.from(document.querySelectorAll('#keys button'))"
                            ".filter(b => b.offsetParent !== null).map(b => b.textContent)")
    check(all(k in keys for k in ("P", "+", "\u2212", "A\u2013Z")), f"the player's keys have P, +, - and A-Z {keys}")
    touch(d, [centre(d, "#type-key")])
    time.sleep(0.2)
    check(d.execute_script("return document.activeElement.id") == "type-input",
          "A-Z brings up the phone's keyboard (its text field has the focus)")
    waits = state(d)["waits"]
    d.switch_to.active_element.send_keys("p")
    wait_for(d, lambda s: s["waits"] > waits, "the player takes the letter typed")
    said = d.execute_script("return document.getElementById('announce').textContent")
    check(said.startswith("pieces\\"), f"the letter typed jumps to the entry it begins ({said!r})")


if __name__ == "__main__":
    sys.exit(main())
