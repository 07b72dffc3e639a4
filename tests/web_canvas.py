"""What the page checks (web_page_check.py, web_phone_check.py) share: the checks and their report, and
the page's canvas read back through toDataURL and held against the render tool's raster of the same
screen.
"""
import base64
import io
import os
import subprocess
import time

from web_browser import Image, state
from web_browser import wait_for as wait_for_state
from window_compare import cells  # the text cells a list like 13:17-63 names

failures = []


def check(ok, what):
    print(("ok: " if ok else "FAIL: ") + what)
    if not ok:
        failures.append(what)
    return ok


def finish(d):
    """Checks the browser's console for errors; the check's exit status."""
    errors = [e for e in d.get_log("browser") if e["level"] == "SEVERE"]
    check(not errors, "no errors on the browser's console" + "".join(f"\n    {e['message']}" for e in errors))
    return 1 if failures else 0


def wait_for(d, condition, what, seconds=15):
    """The page's state once `condition` holds of it; the check ends failed when it does not."""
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


# The viewer's menu as both checks look at it: its frame, the list's rows and the bar's, in text cells.
MENU_FRAME = "12:16-66,20:16-66,13-19:16,13-19:66"
LIST_ROWS = "13-14:18-64,16-19:18-64"
BAR_ROWS = "15:18-64,16:18-64"
LIGHT_GREY, BLACK = (0xAA, 0xAA, 0xAA), (0, 0, 0)


def bar_on(shot, row, other):
    """Whether the canvas shows the bar (black) on `row` and the list's light grey on `other`."""
    # The bar's last column, past every entry's text: a glyph's edge blends with the bar where the canvas
    # is not a whole multiple of the raster.
    return colour_at_cell(shot, row, 63) == BLACK and colour_at_cell(shot, other, 63) == LIGHT_GREY


def no_sideways_scroll(d):
    """Whether the page is no wider than its window, so that it cannot scroll sideways."""
    return d.execute_script("return document.documentElement.scrollWidth <= innerWidth && "
                            "document.body.scrollWidth <= innerWidth && scrollX === 0")


def axe_script():
    """axe-core's script, as scripts/install-deps installs it from the npm registry (AXE_CORE names
    another); None where it is not installed."""
    path = os.environ.get("AXE_CORE")
    if not path:
        try:
            root = subprocess.run(["npm", "root", "-g"], capture_output=True, text=True, check=True).stdout.strip()
            path = os.path.join(root, "axe-core", "axe.min.js")
        except (OSError, subprocess.CalledProcessError):
            return None
    if not os.path.isfile(path):
        return None
    with open(path, encoding="utf-8") as f:
        return f.read()


def audit(d, what):
    """axe-core's audit of the page as it is now: no violations of its rules (WCAG 2.x A and AA and
    its best practices)."""
    script = axe_script()
    if script is None:
        print(f"skipped: the audit of {what} (axe-core not installed: scripts/install-deps web-test)")
        return
    d.execute_script(script)
    d.set_script_timeout(30)
    found = d.execute_async_script("""const done = arguments[arguments.length - 1];
        axe.run(document).then(r => done(r.violations.map(v => ({id: v.id, impact: v.impact,
          nodes: v.nodes.slice(0, 3).map(n => n.target.join(' '))})))).catch(e => done([{id: 'error', nodes: [String(e)]}]));""")
    check(not found, f"axe-core finds nothing to mend in {what} {found}")


# The page's controls: the header's, the PC's keys, the player's choosers and speed, full screen.
CONTROLS = "header a, #keys button, #controls .chooser, #controls select, #again, #full-screen"


def unreachable(d, selector=CONTROLS):
    """The controls shown that cannot be brought into the window by scrolling it, or that something
    covers there; the page scrolled back to its top after."""
    return d.execute_script("""const out = [];
        for (const e of document.querySelectorAll(arguments[0])) {
          if (!e.getClientRects().length || getComputedStyle(e).visibility === 'hidden') continue;
          e.scrollIntoView({block: 'nearest', inline: 'nearest'});
          const r = e.getBoundingClientRect();
          const inside = r.left >= -0.5 && r.right <= innerWidth + 0.5 && r.top >= -0.5 && r.bottom <= innerHeight + 0.5;
          const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
          if (!inside || !hit || !(e.contains(hit) || hit.contains(e)))
            out.push([e.id || e.dataset.key || e.textContent.trim(), Math.round(r.left), Math.round(r.top),
                      Math.round(r.right), Math.round(r.bottom)]);
        }
        scrollTo(0, 0);
        return out;""", selector)
