"""The web page in headless Chromium, for its checks (tests/web_page_check.py, web_phone_check.py) and
its measurements (bench/web_fades.py): the page served from its folder on a free local port, a browser
with a profile of its own driven through chromedriver, on a desktop's viewport or as a phone, and the
page's state (Module.page.state, web/page.js).

Importing this exits 77 (skipped) where python3-selenium or python3-pil is missing; browser() does where
the browser or its driver is. CHROMIUM and CHROMEDRIVER name them when they are not on PATH as chromium
and chromedriver.
"""
import functools
import http.server
import os
import shutil
import sys
import threading
import time

SKIP = 77


def skip(why):
    print(f"{why}: skipped")
    sys.exit(SKIP)


try:
    from PIL import Image  # noqa: F401 (for the callers)
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.keys import Keys  # noqa: F401 (for the callers)
except ImportError as e:
    skip(f"{e.name} not installed (python3-selenium, python3-pil)")


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    requests = []  # the paths asked for, in order

    def log_message(self, *args):
        pass

    def do_GET(self):
        QuietHandler.requests.append(self.path)
        super().do_GET()


def serve(site):
    """Serves `site` on 127.0.0.1 at a free port, in a thread; returns the page's address."""
    if not os.path.isfile(os.path.join(site, "index.html")):
        skip(f"no web page in {site} (scripts/build-web builds it)")
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(QuietHandler, directory=site))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return f"http://127.0.0.1:{server.server_address[1]}/index.html"


def browser(profile, width=1024, height=800, phone=False):
    """Chromium through chromedriver, its page `width` x `height` CSS pixels; with `phone`, as a phone
    shows it (Chrome's mobile emulation): a touch screen, three device pixels to a CSS pixel, a
    phone's user agent."""
    chromium = os.environ.get("CHROMIUM") or shutil.which("chromium")
    driver = os.environ.get("CHROMEDRIVER") or shutil.which("chromedriver")
    if not chromium or not driver:
        skip("chromium or chromedriver not installed")
    options = webdriver.ChromeOptions()
    options.binary_location = chromium
    for arg in ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", f"--user-data-dir={profile}",
                f"--window-size={width},{height}", "--force-device-scale-factor=1"]:
        options.add_argument(arg)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium's sandbox refuses to run as root
    if phone:
        options.add_experimental_option("mobileEmulation", {
            "deviceMetrics": {"width": width, "height": height, "pixelRatio": 3, "touch": True},
            "userAgent": "Mozilla/5.0 (Linux; Android 14; Phone) AppleWebKit/537.36 (KHTML, like Gecko) "
                         "Chrome/120.0 Mobile Safari/537.36"})
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    d = webdriver.Chrome(service=Service(driver), options=options)
    if not phone:
        # The page's own size, whatever the window around it takes.
        d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                          {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})
    return d


def state(d):
    """The page's state, or None before its module has loaded."""
    return d.execute_script(
        "if (typeof Module == 'undefined' || !Module.page) return null;"
        "const s = Module.page.state;"
        "return {running: s.running, waits: s.waits, ended: s.ended, status: s.status,"
        "        frames: s.frames.length};")


def wait_for(d, condition, seconds=15):
    """The page's state once `condition` holds of it, or None after `seconds`."""
    until = time.monotonic() + seconds
    while time.monotonic() < until:
        s = state(d)
        if s is not None and condition(s):
            return s
        time.sleep(0.02)
    return None


def frames(d, first=0):
    """The frames shown from the `first` on: [retrace, page time in ms, brightest component]."""
    return d.execute_script("return Module.page.state.frames.slice(arguments[0]);", first)


def press(d, key):
    ActionChains(d).send_keys(key).perform()
