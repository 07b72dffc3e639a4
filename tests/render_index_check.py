"""The render tool's index page of a collection, opened in headless Chromium: every thumbnail shown,
every link leading to a picture the folder holds, the pieces grouped by folder, then by their SAUCE
group and year, with nothing asked of any address but the folder's own.

    render_index_check.py --render build/bin/render
"""
import argparse
import os
import struct
import subprocess
import sys
import tempfile
import time
import urllib.parse
import urllib.request
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import web_browser  # noqa: E402 (exits 77 where selenium is missing)


def sauce(title, author, group, date, size):
    """A SAUCE record of an ANSI file, after its end-of-file byte."""
    def field(text, n):
        return text.encode("cp437").ljust(n, b" ")
    return (b"\x1aSAUCE00" + field(title, 35) + field(author, 20) + field(group, 20) + date.encode() +
            struct.pack("<IBBHHHHBB", size, 1, 1, 80, 25, 0, 0, 0, 0) + b"\0" * 22)


def piece(text, title="", author="", group="", date=""):
    body = text.encode("cp437")
    return body + (sauce(title, author, group, date, len(body)) if title else b"")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--render", required=True)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as top:
        collection = os.path.join(top, "collection")
        os.makedirs(os.path.join(collection, "1996", "pack"))
        with open(os.path.join(collection, "1996", "pack", "logo.ans"), "wb") as f:
            f.write(piece("\x1b[1;33mLOGO\r\n", "Sunrise & <co>", "ARTIST", "Blue Group", "19960704"))
        with open(os.path.join(collection, "1996", "pack", "logo.bin"), "wb") as f:
            f.write(b"\xdb\x1e" * 80 * 3)
        with open(os.path.join(collection, "1996", "a name #1.ans"), "wb") as f:
            f.write(piece("\x1b[32mthe first\r\n", "First", "Someone", "Red Group", "19961231"))
        with zipfile.ZipFile(os.path.join(collection, "1997.zip"), "w") as z:
            z.writestr("member.ans", piece("\x1b[35min the zip\r\n", "Zipped", "Else", "Blue Group", "19970101"))
            z.writestr("FILE_ID.DIZ", "\x1b[36mthe pack\r\n")
        out = os.path.join(top, "out")
        run = subprocess.run([args.render, "-r", collection, "--out-dir", out, "--index", "--thumbnail", "160"],
                             capture_output=True, text=True)
        if run.returncode != 0:
            print(f"render failed: {run.stderr}")
            return 1
        page = web_browser.serve(out)
        d = web_browser.browser(os.path.join(top, "profile"))
        failures = []
        try:
            d.get(page)
            # The thumbnails load lazily: each is brought into view, and waited for (a few seconds at most).
            read = ("[...document.images].forEach(i => i.scrollIntoView());"
                    "return [...document.images].map(i => [i.getAttribute('src'), i.complete, i.naturalWidth]);")
            deadline = time.monotonic() + 10
            images = d.execute_script(read)
            while time.monotonic() < deadline and not all(c and w == 160 for _, c, w in images):
                time.sleep(0.1)
                images = d.execute_script(read)
            if len(images) != 5:
                failures.append(f"{len(images)} thumbnails, not 5: {images}")
            for src, complete, width in images:
                if not complete or width != 160:
                    failures.append(f"thumbnail {src} not shown ({complete}, {width} pixels wide)")
            links = d.execute_script("return [...document.links].map(a => a.href);")
            for link in links:
                with urllib.request.urlopen(link) as answer:
                    body = answer.read()
                if answer.status != 200 or not body.startswith(b"\x89PNG"):
                    failures.append(f"{link} is no picture")
                path = urllib.parse.unquote(urllib.parse.urlparse(link).path)
                if not os.path.isfile(os.path.join(out, path.lstrip("/"))):
                    failures.append(f"{link} names no file of the folder")
            headings = d.execute_script(
                "return [...document.querySelectorAll('h2, h3')].map(h => h.tagName + ' ' + h.textContent);")
            expected = ["H2 collection/1996", "H3 Red Group \u00b7 1996",
                        "H2 collection/1996/pack", "H3 no group \u00b7 undated", "H3 Blue Group \u00b7 1996",
                        "H2 collection/1997.zip", "H3 no group \u00b7 undated", "H3 Blue Group \u00b7 1997"]
            if headings != expected:
                failures.append(f"headings {headings}")
            text = d.execute_script("return document.body.innerText;")
            for shown in ["Sunrise & <co>", "by ARTIST", "1996-07-04", "a name #1.ans"]:
                if shown not in text:
                    failures.append(f"{shown!r} not on the page")
            asked = [p for p in web_browser.QuietHandler.requests if not p.startswith("/collection/")
                     and p not in ("/index.html", "/favicon.ico")]
            if asked:
                failures.append(f"the page asked for {asked}")
        finally:
            d.quit()
        for f in failures:
            print(f)
        return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
