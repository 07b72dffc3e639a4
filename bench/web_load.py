#!/usr/bin/python3
"""How long the web page takes to be ready, in headless Chromium:
  - a large file given to the player (--big MB, 50 by default): what happens (the list, or the module
    aborting) and the time from choosing it to the player's list naming it;
  - on a slow line (Chrome's network emulation: --kbps down, --latency ms round trip), the time from
    asking for the address to the program's first key wait (or its first frames, for a piece arriving)
    at #viewer, #play and one piece's address, and how many requests the page made before then.

    /usr/bin/python3 bench/web_load.py build-web/site [--big 50] [--kbps 1600] [--latency 150]

(Debian's python, which has python3-selenium.) Exits 77 where the browser or the page is missing.
"""
import argparse
import os
import shutil
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no __pycache__ left in the tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
from web_browser import QuietHandler, browser, serve, state, wait_for  # noqa: E402


def aborted(d):
    return any("Aborted" in e["message"] for e in d.get_log("browser"))


def big_file(d, base, work, megabytes):
    path = os.path.join(work, "big.ans")
    with open(path, "wb") as f:
        f.write((b"\x1b[1;33mLARGE FILE " + b"x" * 500 + b"\r\n") * (megabytes * 1024 * 1024 // 522))
    d.get(base + "#play")
    if wait_for(d, lambda s: s["running"] == "play" and s["waits"] >= 1, 30) is None:
        return "the player did not start"
    waits = state(d)["waits"]
    started = time.monotonic()
    d.find_element("id", "pick-files").send_keys(path)
    s = wait_for(d, lambda s: s["waits"] > waits, 60)
    took = time.monotonic() - started
    layer = d.execute_script("return document.getElementById('text-layer').textContent")
    said = d.execute_script("return document.getElementById('drive-said').textContent")
    if s is not None and "big.ans" in layer:
        return f"{megabytes} MB: listed in {took:.2f} s{' (' + said + ')' if said else ''}"
    return f"{megabytes} MB: {'aborted' if aborted(d) else 'not listed'} after {took:.1f} s ({said!r})"


def slow_line(d, base, address, kbps, latency):
    d.get("about:blank")
    d.execute_cdp_cmd("Network.enable", {})
    d.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
    d.execute_cdp_cmd("Network.emulateNetworkConditions", {
        "offline": False, "latency": latency, "downloadThroughput": kbps * 1000 / 8,
        "uploadThroughput": kbps * 1000 / 8})
    QuietHandler.requests.clear()
    started = time.monotonic()
    d.get(base + address)
    name = address.lstrip("#").split("/")[0]
    s = wait_for(d, lambda s: s["running"] == name and (s["waits"] >= 1 or s["frames"] > 2), 120)
    took = time.monotonic() - started
    d.execute_cdp_cmd("Network.emulateNetworkConditions", {
        "offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
    if s is None:
        return f"{address}: not ready after {took:.1f} s"
    return f"{address}: ready at {took:.1f} s, {len(QuietHandler.requests)} requests"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("site")
    ap.add_argument("--big", type=int, default=50)
    ap.add_argument("--kbps", type=int, default=1600)
    ap.add_argument("--latency", type=int, default=150)
    args = ap.parse_args()
    base = serve(args.site)
    work = tempfile.mkdtemp()
    try:
        d = browser(os.path.join(work, "profile"), 1366, 768)
        try:
            print(big_file(d, base, work, args.big))
            for address in ("#viewer", "#play", "#play/gallery/vkqtitle.ans"):
                print(slow_line(d, base, address, args.kbps, args.latency))
        finally:
            d.quit()
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
