#!/usr/bin/env python3
"""Generates the small files the art readers are tested on, one or more for each format and flag:

    tests/data/art/       well-formed pieces, each with a SAUCE record where its format has one
    tests/data/art-bad/   malformed ones, each named for its fault
    fuzz/corpus/art_*/    the same, as the seeds of the art readers' fuzz targets
    bench/data/menu*.xb   the viewer's menu screen as an XBin, compressed and not (from content/)
    fuzz/corpus/archive/, fuzz/corpus/dos_paths/   the seeds of the drive's fuzz targets: archives of
                          nested members (ZIP stored and deflated, tar), damaged ones, and paths

Every byte is made here, deterministically; the tests say what each file holds.

    python3 tools/artgen/fixtures.py            # write them
    python3 tools/artgen/fixtures.py --check    # fail if a written file differs from what it makes
"""

import argparse
import os
import struct
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

# SAUCE data types and the character file types.
CHARACTER, BINARY_TEXT, XBIN = 1, 5, 6
ANSI, PCBOARD, AVATAR, TUNDRA = 1, 4, 5, 8
# SAUCE flags: non-blink, letter spacing (8 or 9 pixels), aspect ratio (legacy or square).
ICE, LS8, LS9, AR_LEGACY, AR_SQUARE = 0x01, 0x02, 0x04, 0x08, 0x10


def field(text, size):
    data = text.encode("cp437")
    assert len(data) <= size
    return data.ljust(size, b" ")


def sauce(size, data_type, file_type, tinfo=(0, 0, 0, 0), flags=0, font="", comments=(), count=None,
          eof=True, title="", author="", group="", date="19960214"):
    """The end-of-file byte, the comment block and the SAUCE record, as an editor appends them."""
    record = b"SAUCE00" + field(title, 35) + field(author, 20) + field(group, 20) + field(date, 8)
    record += struct.pack("<IBB4HBB", size, data_type, file_type, *tinfo,
                          len(comments) if count is None else count, flags)
    record += font.encode("ascii").ljust(22, b"\0")
    assert len(record) == 128
    block = b"COMNT" + b"".join(field(c, 64) for c in comments) if comments else b""
    return (b"\x1a" if eof else b"") + block + record


def with_sauce(data, *args, **kwargs):
    return data + sauce(len(data), *args, **kwargs)


def font(height, count, seed):
    """Glyphs whose rows are a pattern of the glyph, row and seed, so a test can name any of its bytes."""
    return bytes((g * seed + r * 29 + (g >> 3)) & 0xFF for g in range(count) for r in range(height))


def palette(n, seed):
    return bytes(c for i in range(n) for c in (i * 4 % 64, (63 - i * seed) % 64, i * 9 % 64))


def cells(width, rows, seed):
    """Cells of glyph then attribute: glyphs through the printable bytes, every attribute in turn."""
    out = bytearray()
    for i in range(width * rows):
        out += bytes((0x20 + (i * seed) % 0xDF, (i * 7 + seed) & 0xFF))
    return bytes(out)


# --- XBin -----------------------------------------------------------------------------------------

PALETTE, FONT, COMPRESS, NON_BLINK, CHARS_512 = 0x01, 0x02, 0x04, 0x08, 0x10


def xbin_header(width, height, font_height, flags):
    return b"XBIN\x1a" + struct.pack("<HHBB", width, height, font_height, flags)


def compress(data, width):
    """XBin's runs for cells of glyph and attribute, row by row: a run of one cell repeated, of one glyph
    or of one attribute where two or more cells share it, else cells as they are."""
    pairs = [(data[i], data[i + 1]) for i in range(0, len(data), 2)]
    out = bytearray()
    for start in range(0, len(pairs), width):
        row = pairs[start:start + width]
        i = 0
        while i < len(row):
            def same(key, j=i):
                n = 1
                while j + n < len(row) and n < 64 and key(row[j + n]) == key(row[j]):
                    n += 1
                return n
            both, glyph, attr = same(lambda p: p), same(lambda p: p[0]), same(lambda p: p[1])
            if both >= 2:
                out += bytes((0xC0 | both - 1, *row[i])); i += both
            elif glyph >= 3:
                out += bytes((0x40 | glyph - 1, row[i][0])) + bytes(p[1] for p in row[i:i + glyph]); i += glyph
            elif attr >= 3:
                out += bytes((0x80 | attr - 1, row[i][1])) + bytes(p[0] for p in row[i:i + attr]); i += attr
            else:
                n = 1
                while i + n < len(row) and n < 64 and same(lambda p: p, i + n) < 2:
                    n += 1
                out += bytes((n - 1,)) + bytes(b for p in row[i:i + n] for b in p); i += n
    return bytes(out)


def xbin_512_compressed():
    """20x3, 512 glyphs of 8 rows, non-blink, with a run of each kind, the last across two rows' ends."""
    runs = bytes((0x02, 0x41, 0x1F, 0x42, 0x2E, 0x43, 0x9C))     # 3 cells as they are
    runs += bytes((0x44, 0xDB, 0x01, 0x02, 0x03, 0x0C, 0x0D))    # glyph 0xDB, 5 attributes
    runs += bytes((0x89, 0x4E)) + b"Hello Worl"                 # attribute 0x4E, 10 glyphs
    runs += bytes((0xE9, 0xB0, 0x8A))                            # 42 x (0xB0, 0x8A): to the end exactly
    data = xbin_header(20, 3, 8, FONT | COMPRESS | NON_BLINK | CHARS_512) + font(8, 512, 3) + runs
    return with_sauce(data, XBIN, 0, (20, 3, 0, 0), title="Five hundred and twelve")


def good_files():
    files = {}
    # BIN: 160 columns in iCE colours, with every SAUCE field and two comment lines.
    wide = cells(160, 3, 5)
    files["wide-ice.bin"] = with_sauce(
        wide, BINARY_TEXT, 80, flags=ICE | LS9 | AR_LEGACY, font="IBM VGA", title="Wide harbour",
        author="Fixture maker", group="Test works", comments=("First comment line", "Second, padded"))
    # BIN of 80 columns spaced 8 and 9 pixels, the 8-pixel one in the VGA's 8x8 font.
    files["spaced-8.bin"] = with_sauce(cells(80, 2, 3), BINARY_TEXT, 40, flags=LS8 | AR_SQUARE,
                                       font="IBM VGA50 437")
    files["spaced-9.bin"] = with_sauce(cells(80, 2, 3), BINARY_TEXT, 40, flags=LS9)
    # BIN with no SAUCE at all: 160 columns, one row and a half.
    files["ragged-no-sauce.bin"] = cells(240, 1, 11)
    # XBin: its own palette and 8x14 font, not compressed, blinking.
    files["palette-font-8x14.xb"] = with_sauce(
        xbin_header(16, 4, 14, PALETTE | FONT) + palette(16, 5) + font(14, 256, 7) + cells(16, 4, 9),
        XBIN, 0, (16, 4, 0, 0))
    files["compressed-512.xb"] = xbin_512_compressed()
    # ADF: 64 EGA colours, an 8x16 font, three rows of 80.
    adf = b"\x01" + palette(64, 3) + font(16, 256, 5) + cells(80, 3, 13)
    files["piece.adf"] = with_sauce(adf, BINARY_TEXT, 40, title="An ADF")
    # IDF: 0..79 x 0..1, a run across the row's end, then its font and palette.
    idf_cells = cells(78, 1, 17) + bytes((0x01, 0x00, 0x05, 0x00, 0xB1, 0x1E)) + cells(77, 1, 19)
    idf = b"\x041.4" + struct.pack("<4H", 0, 0, 79, 1) + idf_cells + font(16, 256, 9) + palette(16, 7)
    files["piece.idf"] = with_sauce(idf, BINARY_TEXT, 40, flags=ICE)
    # Tundra: 24-bit colours, a move, every command; 40 columns by SAUCE.
    tnd = b"\x18TUNDRA24"
    tnd += b"\x02A" + struct.pack(">I", 0x00FF8000)                            # (0,0) 'A' orange
    tnd += b"\x04B" + struct.pack(">I", 0xAA102030)                            # (0,1) 'B' on 0x102030
    tnd += b"\x06C" + struct.pack(">II", 0x00123456, 0x00654321)               # (0,2) 'C'
    tnd += b"de"                                                               # (0,3), (0,4)
    tnd += b"\x01" + struct.pack(">II", 2, 38) + b"xyz"                        # (2,38) (2,39) then (3,0)
    files["truecolour.tnd"] = with_sauce(tnd, CHARACTER, TUNDRA, (40, 4, 0, 0))
    # PCBoard: colours, a clear, a column, tab and lines; a code it does not know drawn as it is.
    pcb = b"junk before the clear@CLS@@X1FWhite on blue\r\n@X0Ered@POS:10@@xc9at 10\r\n\tTab@USER@"
    files["piece.pcb"] = with_sauce(pcb, CHARACTER, PCBOARD, (80, 3, 0, 0))
    # Avatar: every command of Avatar/0 and the ones Avatar/0+ adds.
    avt = b"\x0c" + b"\x16\x01\x9fHi" + b"\x19\xdb\x05"                         # ^L, ^V^A (blink dropped), ^Y
    avt += b"\x16\x08\x03\x1f" + b"\x16\x02*"                                 # ^V^H 3,31; ^V^B
    avt += b"\x16\x04\x16\x05\x16\x05!"                                       # down, left, left
    avt += b"\x16\x0d\x2a\xb2\x02\x03"                                        # fill 2x3 with 0xB2
    avt += b"\x16\x0a\x01\x01\x01\x19\x50"                                    # a scroll, read past
    avt += b"\r\n\r\n\r\n" + b"\x16\x19\x02ab\x03" + b"\x16\x06\x16\x04Z"       # pattern x3, right, down
    avt += b"\r\nabcdef\x16\x05\x16\x05\x16\x05\x16\x0e"                      # back to 'd', delete it
    avt += b"\x16\x06\x16\x06\x16\x07"                                         # past "ef", clear to row end
    files["piece.avt"] = with_sauce(avt, CHARACTER, AVATAR, (80, 9, 0, 0))
    # ANSI of 160 columns: a row that fills both screens, then one that wraps at 160, not at 80.
    wide_ans = b"\x1b[0;44m" + b"=" * 160 + b"\x1b[1;33m" + bytes(range(0x41, 0x41 + 26)) * 7
    files["wide-160.ans"] = with_sauce(wide_ans, CHARACTER, ANSI, (160, 3, 0, 0), flags=LS9, title="Two screens")
    # ANSI in iCE colours: bright backgrounds by SGR 5, nothing blinking.
    files["ice.ans"] = with_sauce(b"\x1b[0;5;44;37mbright blue\x1b[0;5;41mbright red\x1b[0m", CHARACTER, ANSI,
                                  (80, 1, 0, 0), flags=ICE, title="Ice")
    # ANSI of 50 rows in the VGA's 8x8 font of code page 866 (a Cyrillic letter at 0x80), 8-pixel cells.
    rows50 = b"".join(b"\x1b[0;3%dm" % (1 + r % 7) + (b"%02d \x80\x8f\xa0" % r) + b"\r\n" for r in range(49))
    files["vga50-866.ans"] = with_sauce(rows50 + b"last", CHARACTER, ANSI, (80, 50, 0, 0), flags=LS8,
                                        font="IBM VGA50 866", title="Fifty rows")
    # ANSI drawn in the Amiga's Topaz 2+: a logo of slashes and underscores as Amiga art draws its
    # lines, and Latin-1 letters (0xE9, 0xFC), which the Amiga's fonts show where code page 437 has others.
    amiga = (b"\x1b[0;1;36m  ___ ____ ____ ____ ____\r\n"
             b" /   |    |    |    |    \\\r\n"
             b"/ \x1b[33mTopaz\x1b[36m  2+ |  Amiga  |   \\\r\n"
             b"\\____|____|____|____|____/\r\n"
             b"\x1b[0;37m caf\xe9 M\xfcller ~ `quoted' {braces} [brackets] #$%&@")
    files["amiga-topaz.ans"] = with_sauce(amiga, CHARACTER, ANSI, (80, 5, 0, 0), flags=LS8,
                                          font="Amiga Topaz 2+", title="Topaz")
    # ANSI in the 24-bit colours of modern editors: both forms, and the 256-colour palette.
    truecolour = (b"\x1b[1;255;128;0t\x1b[0;16;32;48tA"      # foreground, then background
                  b"\x1b[38;2;1;2;3;48;2;250;251;252mB"       # SGR 38/48 with 2
                  b"\x1b[38;5;196mC\x1b[0mD")                 # the palette's red, then the PC's grey
    files["truecolour.ans"] = with_sauce(truecolour, CHARACTER, ANSI, (80, 1, 0, 0), title="Millions")
    files.update(scene_files())
    files.update(home_screens())
    # BIN without SAUCE, 250 cells: not whole rows of 80, so 160 columns and a ragged last row.
    files["ragged-250-no-sauce.bin"] = cells(250, 1, 11)
    # XBin with no font of its own: 8-pixel cells all the same.
    files["no-font.xb"] = with_sauce(xbin_header(16, 2, 16, 0) + cells(16, 2, 3), XBIN, 0, (16, 2, 0, 0))
    # IDF whose header says 4 rows (y2 3) and whose runs fill 10: 6 rows drawn, then 4 of runs of blanks.
    drawn = cells(80, 6, 23)
    blanks = bytes((0x01, 0x00, 0xA0, 0x00, 0x20, 0x07)) * 2  # 2 x 160 blanks on black
    idf = b"\x041.4" + struct.pack("<4H", 0, 0, 79, 3) + drawn + blanks + font(16, 256, 9) + palette(16, 7)
    files["rows-past-header.idf"] = with_sauce(idf, BINARY_TEXT, 40, flags=ICE)
    return files


# Three columns by five rows a hex digit, a row's bits from the left: the soft font's glyphs.
HEX_ROWS = {"0": "75557", "1": "26227", "2": "71747", "3": "71317", "4": "55711", "5": "74717", "6": "74757",
            "7": "71111", "8": "75757", "9": "75717", "a": "25755", "b": "65656", "c": "34443", "d": "65556",
            "e": "74647", "f": "74644"}


def hex_font():
    """256 glyphs of 16 rows, each its code as two hex digits (rows 5-9) over a bar (row 12)."""
    out = bytearray()
    for g in range(256):
        high, low = HEX_ROWS["%x" % (g >> 4)], HEX_ROWS["%x" % (g & 15)]
        rows = [0] * 16
        for r in range(5):
            rows[5 + r] = int(high[r], 8) << 5 | int(low[r], 8) << 1
        rows[12] = 0x7E
        out += bytes(rows)
    return bytes(out)


def base64_of(data):
    import base64
    return base64.b64encode(data)


def sixel_runs(columns):
    """A band's columns of one colour as sixel characters, runs of four or more as repeats (!n)."""
    out, x = b"", 0
    while x < len(columns):
        n = 1
        while x + n < len(columns) and columns[x + n] == columns[x]:
            n += 1
        ch = bytes([0x3F + columns[x]])
        out += b"!%d" % n + ch if n >= 4 else ch * n
        x += n
    return out


def sixel_data(width, height, pixel, registers):
    """The data of a picture that `pixel(x, y)` draws (a register, or None where it draws nothing): each
    band of six rows a pass for each register it uses, the passes joined by $ and each band ended by -."""
    out = b""
    for top in range(0, height, 6):
        passes = []
        for reg in registers:
            columns = [sum(1 << i for i in range(6) if top + i < height and pixel(x, top + i) == reg)
                       for x in range(width)]
            while columns and columns[-1] == 0:
                columns.pop()
            if columns:
                passes.append(b"#%d" % reg + sixel_runs(columns))
        out += b"$".join(passes) + b"-"
    return out


def sixel_picture():
    """A landscape of 64x48 pixels (8x3 cells), every pixel drawn (P2 0): sky, a cloud, the sun, two hills;
    its colours by both introducers, RGB and HLS (DEC's hue: blue 0, red 120, green 240)."""
    import math

    def pixel(x, y):
        if (x - 46) ** 2 + (y - 14) ** 2 <= 81:
            return 2
        if ((x - 18) / 10) ** 2 + ((y - 10) / 4) ** 2 <= 1:
            return 5
        if y > 38 + 4 * math.cos(x / 7):
            return 3
        if y > 30 + 6 * math.sin(x / 9):
            return 4
        return 1
    colours = b"#1;2;30;50;90#2;1;180;60;100#3;2;10;60;20#4;1;240;25;60#5;2;100;100;100"
    return b"\x1bP0;0;0q\"1;1;64;48" + colours + sixel_data(64, 48, pixel, [1, 4, 3, 5, 2]) + b"\x1b\\"


def sixel_glass():
    """A pane of 48x12 pixels whose 0 bits leave what is behind it (P2 1): a red frame and stripes."""
    def pixel(x, y):
        return 6 if x < 2 or x >= 46 or y < 1 or y >= 11 or (x + y) % 8 < 2 else None
    return b"\x1bP0;1;0q\"1;1;48;12#6;2;100;20;20" + sixel_data(48, 12, pixel, [6]) + b"\x1b\\"


def scene_files():
    """ANSI as the scene's editors and BBS terminals drew it: each sequence and rule of the art-file mode
    in a file of its own, named for it, 80 columns by SAUCE."""
    files = {}
    bars = [b"\x1b[0;3%dm%02d " % (1 + r % 7, r) + b"\xdb" * (8 + 3 * r) for r in range(12)]
    # Lines ended by LF alone, as some editors saved them: 12 intact rows, not a staircase.
    files["bare-line-feeds.ans"] = with_sauce(b"\n".join(bars) + b"\x1b[0m", CHARACTER, ANSI, (80, 12, 0, 0),
                                              title="Bare line feeds")
    # A soft font in slot 43 through DCS, selected for the primary slot: each glyph its own number in hex.
    soft = hex_font()
    text = b"\x1bPCTerm:Font:43:" + base64_of(soft) + b"\x1b\\" + b"\x1b[0;43 D"
    text += b"\x1b[1;37;44m Soft font \x1b[0m\r\n" + bytes(range(0x41, 0x5B))
    files["dcs-soft-font.ans"] = with_sauce(text, CHARACTER, ANSI, (80, 2, 0, 0), title="Soft font")
    # The palette changed by OSC 4 (ANSI's red and bright blue, both forms of colour), one put back by
    # OSC 104, and a title string that is no one's to draw.
    text = b"\x1b]0;a title\x07\x1b]4;1;rgb:ff/80/00;12;#00c0ff\x1b\\\x1b]4;2;rgb:ff/ff/ff\x07\x1b]104;2\x07"
    text += b"\x1b[0;41m  orange  \x1b[0;1;34m  sky  \x1b[0;42m  green  \x1b[0m"
    files["osc-palette.ans"] = with_sauce(text, CHARACTER, ANSI, (80, 1, 0, 0), title="Palette")
    # A BBS menu: the scrolling region of the whole screen, 27 lines that scroll it, then the prompt
    # written on the screen's last row after the scroll; then a region of rows 2-4 that scrolls alone.
    menu = b"\x1b[1;25r\x1b[2J\x1b[0;1;36m"
    menu += b"".join(b" [%c] Menu entry %02d\r\n" % (0x41 + i, i) for i in range(27))
    menu += b"\x1b[25;1H\x1b[0;1;33mCommand: \x1b[0m"
    files["scrolled-menu.ans"] = with_sauce(menu, CHARACTER, ANSI, (80, 28, 0, 0), title="Menu")
    # The 256-colour palette's first 16: exact, no bright or blink bit.
    text = b"".join(b"\x1b[48;5;%dm %02d " % (n, n) for n in range(16)) + b"\x1b[0m\r\n"
    text += b"\x1b[38;5;9mbright red\x1b[31m dark red\x1b[48;5;15;30m on white \x1b[0m"
    files["palette-16-exact.ans"] = with_sauce(text, CHARACTER, ANSI, (80, 2, 0, 0), title="256 low")
    # The terminals' editing: EL 1 and 2, REP, ICH, DCH, IL, DL, the insert mode.
    text = b"\x1b[0;44mabcdefgh\x1b[1;4H\x1b[1K\r\nrow two erased\x1b[2K\r\n"
    text += b"\x1b[0m=\x1b[9b\r\nacdef\x1b[4;2H\x1b[@b\x1b[4;5H\x1b[2P\r\n"
    text += b"keep\r\ngone\r\nlast\x1b[6;1H\x1b[M\x1b[5;1H\x1b[Linserted\x1b[1;1H\x1b[4h>>\x1b[4l"
    files["cterm-edits.ans"] = with_sauce(text, CHARACTER, ANSI, (80, 7, 0, 0), title="Edits")
    # Strings of no one's drawing (APC, PM) and ANSI music by both introducers.
    text = b"\x1b_an application's\x1b\\\x1b^a privacy message\x1b\\"
    text += b"\x1b[MFT120O3L8CDEFG\x0eafter the music\x1b[|MBL4C\x0e."
    files["strings-and-music.ans"] = with_sauce(text, CHARACTER, ANSI, (80, 1, 0, 0), title="Strings")
    # An animation that changes its pace: 2400 bps, then 38400, then unlimited.
    text = b"\x1b[0;4*rslow \x1b[0;8*rfast \x1b[*rat once"
    files["speed-change.ans"] = with_sauce(text, CHARACTER, ANSI, (80, 1, 0, 0), title="Speeds")
    # Font number 40 (Topaz 2+) for the primary slot, iCE colours by CSI ?33h.
    text = b"\x1b[0;40 D\x1b[?33h\x1b[0;5;41;37m Amiga \x1b[0m"
    files["font-topaz-ice.ans"] = with_sauce(text, CHARACTER, ANSI, (80, 1, 0, 0), title="Topaz")
    # Sixel pictures between text: the landscape at the cursor (its data ending in -, so the text after it
    # starts on the row below it, in its first column); a clear pane over a row of text, which shows
    # through its stripes; and "hi" written over the landscape afterwards, which takes its cells there.
    text = b"\x1b[0;1;37mA picture in sixels, drawn by the generator\x1b[0m\r\n  " + sixel_picture()
    text += b"\x1b[0;36mbelow the picture, where its data left the cursor\x1b[0m\r\n"
    text += b"\x1b[0;1;33;44m" + b" behind the glass " * 3 + b"\x1b[0m"
    text += b"\x1b[6;4H" + sixel_glass()
    text += b"\x1b[3;5H\x1b[0;1;31mhi\x1b[7;1H\x1b[0mtext after the pictures"
    files["sixel-pictures.ans"] = with_sauce(text, CHARACTER, ANSI, (80, 7, 0, 0), title="Sixels")
    return files


# PETSCII's codes: colours by the colour's number, the cursor, reverse, clear and home.
PET_COLOURS = [0x90, 0x05, 0x1C, 0x9F, 0x9C, 0x1E, 0x1F, 0x9E, 0x81, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0x9B]
PET_DOWN, PET_UP, PET_RIGHT, PET_LEFT = b"\x11", b"\x91", b"\x1d", b"\x9d"
PET_REVERSE, PET_PLAIN, PET_HOME, PET_CLEAR = b"\x12", b"\x92", b"\x13", b"\x93"
PET_DELETE, PET_INSERT, PET_RETURN = b"\x14", b"\x94", b"\x0d"
# ATASCII's: the cursor, clear, the end of a line, ESC, tab, and the editor's deletes and inserts.
ATA_UP, ATA_DOWN, ATA_LEFT, ATA_RIGHT = b"\x1c", b"\x1d", b"\x1e", b"\x1f"
ATA_CLEAR, ATA_BACKSPACE, ATA_TAB, ATA_EOL, ATA_ESC = b"\x7d", b"\x7e", b"\x7f", b"\x9b", b"\x1b"
ATA_DELETE_CHAR, ATA_INSERT_CHAR = b"\xfe", b"\xff"


def pet_colour(n):
    return bytes([PET_COLOURS[n]])


def petscii_screen():
    """A C64 screen: junk the clear takes, a title placed by cursor moves, a bar of the 16 colours in
    reversed spaces, a box of the graphics set's lines around text, suits, a delete and an insert."""
    seq = b"JUNK" + PET_CLEAR
    seq += PET_DOWN + PET_RIGHT * 11 + pet_colour(7) + b"PETSCII SCREEN"        # row 1, column 11
    seq += PET_HOME + PET_DOWN * 3 + PET_RIGHT * 4                              # row 3, column 4
    for n in range(16):
        seq += pet_colour(n) + PET_REVERSE + b"  " + PET_PLAIN
    seq += PET_HOME + PET_DOWN * 5 + PET_RIGHT * 2 + pet_colour(14)             # a box at row 5
    seq += b"\xb0" + b"\xc0" * 34 + b"\xae"
    for r in range(3):
        seq += PET_RETURN + PET_RIGHT * 2 + b"\xdd" + PET_RIGHT * 34 + b"\xdd"
    seq += PET_RETURN + PET_RIGHT * 2 + b"\xad" + b"\xc0" * 34 + b"\xbd"
    seq += PET_UP * 3 + PET_LEFT * 34 + pet_colour(13) + b"READY."             # row 6, inside
    seq += PET_DOWN + PET_LEFT * 6 + pet_colour(1) + b"ABX" + PET_DELETE + b"C"  # ABC
    seq += PET_LEFT * 2 + PET_INSERT + b"-"                                     # A-BC
    seq += PET_DOWN + PET_LEFT * 2 + pet_colour(2) + b"\x73 " + pet_colour(8) + b"\x7a "
    seq += pet_colour(5) + b"\x78 " + pet_colour(3) + b"\x61"                   # the suits
    seq += PET_HOME + PET_DOWN * 12
    for r in range(6):                                                          # a chequered field
        seq += pet_colour(r + 9) + PET_RIGHT * (2 + r) + b"\xa6" * 20 + PET_REVERSE + b"\xa6" * 6 + PET_RETURN
    seq += PET_DOWN * 4 + pet_colour(15) + b"THE LAST ROW" + PET_REVERSE + pet_colour(10) + b" 24 "
    return seq


def atascii_screen():
    """An Atari screen: junk the clear takes, an inverted title, a box of the graphics characters placed
    by moves and the ends of lines, the suits, tabs, escaped codes drawn as glyphs, the editor's edits."""
    inverse = lambda text: bytes(b | 0x80 for b in text)
    ata = b"junk" + ATA_CLEAR
    ata += ATA_EOL + b"\x7f" + b" " * 6 + inverse(b" ATASCII SCREEN ")        # a tab stop at 8, then 14
    ata += ATA_EOL * 2 + b"  " + b"\x11" + b"\x12" * 34 + b"\x05" + ATA_EOL      # a box from row 3
    for r in range(3):
        ata += b"  " + b"\x7c" + ATA_RIGHT * 34 + b"\x7c" + ATA_EOL
    ata += b"  " + b"\x1a" + b"\x12" * 34 + b"\x03" + ATA_EOL
    ata += ATA_UP * 4 + ATA_RIGHT * 4 + b"READY"                                # row 4, inside
    ata += ATA_DOWN + ATA_LEFT * 5 + b"abX" + ATA_BACKSPACE + b"c"             # abc
    ata += ATA_LEFT * 2 + ATA_INSERT_CHAR + b"-" + ATA_RIGHT + ATA_DELETE_CHAR  # a-b
    ata += ATA_DOWN + ATA_LEFT * 4 + b"\x00 \x60 \x10 \x7b"                     # the suits
    ata += ATA_ESC + ATA_UP + ATA_ESC + ATA_CLEAR + ATA_ESC + ATA_EOL          # glyphs, not moves
    ata += ATA_EOL * 4
    for r in range(6):                                                          # triangles, each row
        ata += b" " * (2 + r) + b"\x08\x0a" * 8 + inverse(b"\x08\x0a" * 3) + ATA_EOL
    ata += ATA_EOL * 2 + b"the last row" + ATA_TAB + inverse(b" 23 ")
    ata += ATA_DOWN * 3 + ATA_UP                                                # wraps to the top's row
    return ata


def home_screens():
    return {"screen.seq": petscii_screen(), "screen.ata": atascii_screen()}


def bad_files():
    files = {}
    image = cells(8, 2, 3)
    files["xbin-width-0.xb"] = xbin_header(0, 2, 16, 0) + image
    files["xbin-width-65535.xb"] = xbin_header(65535, 2, 16, 0) + image
    files["xbin-cells-past-the-cap.xb"] = xbin_header(4096, 1025, 16, 0) + image
    files["xbin-font-height-0.xb"] = xbin_header(8, 2, 0, FONT) + image
    files["xbin-font-height-33.xb"] = xbin_header(8, 2, 33, FONT) + font(33, 256, 1) + image
    files["xbin-cut-inside-its-header.xb"] = xbin_header(8, 2, 16, 0)[:9]
    files["xbin-cut-inside-its-font.xb"] = xbin_header(8, 2, 16, FONT) + font(16, 256, 1)[:1000]
    files["xbin-header-claims-more-rows-than-the-file-holds.xb"] = xbin_header(8, 5, 16, 0) + image
    files["xbin-compressed-runs-past-the-end-of-the-file.xb"] = (
        xbin_header(8, 2, 16, COMPRESS) + bytes((0xC1, 0x41, 0x1E, 0x07, 0x61, 0x1F, 0x62)))
    files["xbin-compressed-run-past-the-end-of-the-image.xb"] = (
        xbin_header(8, 2, 16, COMPRESS) + bytes((0xD3, 0x58, 0x2C)) + b"tail")
    files["xbin-palette-above-63.xb"] = xbin_header(8, 2, 16, PALETTE) + b"\x40\xff\x3f" * 16 + image
    files["sauce-nonsense-sizes.bin"] = image + sauce(99999, CHARACTER, ANSI, (65535, 65535, 0, 0), flags=0x1E,
                                                     count=200)
    files["sauce-comment-count-3-block-of-2.bin"] = with_sauce(image, BINARY_TEXT, 4, comments=("one", "two"),
                                                               count=3)
    files["sauce-without-end-of-file-byte.bin"] = with_sauce(image, BINARY_TEXT, 4, eof=False)
    files["bin-odd-byte-count.bin"] = image + b"\x41"
    files["adf-cut-inside-its-font.adf"] = b"\x01" + palette(64, 3) + font(16, 256, 5)[:2000]
    files["idf-shorter-than-its-font-and-palette.idf"] = b"\x041.4" + struct.pack("<4H", 0, 0, 79, 0) + image
    files["idf-right-column-left-of-the-left.idf"] = (b"\x041.4" + struct.pack("<4H", 40, 0, 39, 0) + image +
                                                      font(16, 256, 1) + palette(16, 1))
    files["idf-run-cut-short.idf"] = (b"\x041.4" + struct.pack("<4H", 0, 0, 79, 0) + image + b"\x01\x00\x05" +
                                      font(16, 256, 1) + palette(16, 1))
    files["tundra-cut-inside-a-command.tnd"] = b"\x18TUNDRA24ab\x06c\x00\x11\x22"
    files["tundra-move-past-the-cap.tnd"] = b"\x18TUNDRA24top" + b"\x01" + struct.pack(">II", 60000, 0) + b"far"
    files["pcboard-end-of-file-byte-inside.pcb"] = b"@X0Ashown\x1anot shown"
    files["avatar-cut-inside-a-command.avt"] = b"shown\x16\x08\x05"
    files["avatar-no-such-command.avt"] = b"a\x16\x30b"
    return files


def xbin_of_menu():
    menu = open(os.path.join(ROOT, "content", "viewer", "menu.bin"), "rb").read()[:4000]  # its cells, no SAUCE
    return {"menu.xb": xbin_header(80, 25, 16, 0) + menu,
            "menu-compressed.xb": xbin_header(80, 25, 16, COMPRESS) + compress(menu, 80)}


# The fuzz target each file seeds, by its name.
def target_of(name):
    if name.startswith("sauce-"):
        return "art_sauce"
    if name.endswith(".ans"):
        return "ansi_art"  # the console's art-file mode, which ANSI is read through
    return "art_" + {"bin": "bin", "xb": "xbin", "adf": "adf", "idf": "idf", "tnd": "tundra",
                     "pcb": "pcboard", "avt": "avatar",
                     "seq": "petscii", "ata": "atascii"}[name.rsplit(".", 1)[1]]


def drive_seeds():
    """Archives and paths for the drive's fuzz targets, every byte fixed (dates, owners, modes)."""
    import io
    import tarfile
    import zipfile

    members = [("pack/one.ans", b"\x1b[1;33mONE\x1b[0m"), ("pack/deep/two.bin", b"T\x07W\x07O\x07"),
               ("three.txt", b"three")]

    def zip_of(compression):
        out = io.BytesIO()
        with zipfile.ZipFile(out, "w", compression) as z:
            for name, data in members:
                info = zipfile.ZipInfo(name, date_time=(1994, 5, 17, 0, 0, 0))
                info.compress_type = compression
                info.external_attr = 0o644 << 16
                z.writestr(info, data)
        return out.getvalue()

    def tar_of(entries):
        out = io.BytesIO()
        with tarfile.open(fileobj=out, mode="w", format=tarfile.USTAR_FORMAT) as t:
            for name, data in entries:
                info = tarfile.TarInfo(name)
                info.size, info.mtime, info.mode, info.uname, info.gname = len(data), 769132800, 0o644, "", ""
                t.addfile(info, io.BytesIO(data))
        return out.getvalue()

    def xz_asking(dictionary_code):
        """The tar in xz with its LZMA2 block asking for another dictionary (6 bits: 40 is 4 GiB), the
        block header's CRC32 made again. That sum covers the dictionary's byte, so the fuzzer's
        mutations alone never make a stream that asks past the cap and passes liblzma's check: the seed
        is one, and its neighbours (other sizes, other headers) are a byte away."""
        import struct
        import zlib
        xz = bytearray(lzma.compress(tar_of(members), format=lzma.FORMAT_XZ, check=lzma.CHECK_CRC32))
        block = 12
        size = (xz[block] + 1) * 4
        at = block + 2
        for bit in (0x40, 0x80):  # the sizes the header may hold, multibyte integers
            if xz[block + 1] & bit:
                while xz[at] & 0x80:
                    at += 1
                at += 1
        xz[at + 2] = dictionary_code
        xz[block + size - 4:block + size] = struct.pack("<I", zlib.crc32(bytes(xz[block:block + size - 4])))
        return bytes(xz)

    import lzma
    stored = zip_of(zipfile.ZIP_STORED)
    seeds = {
        "archive/nested.tar.xz": lzma.compress(tar_of(members), format=lzma.FORMAT_XZ, check=lzma.CHECK_CRC32),
        "archive/nested.tar.lzma": lzma.compress(tar_of(members), format=lzma.FORMAT_ALONE),
        "archive/dictionary-4-gib.tar.xz": xz_asking(40),
        "archive/nested-stored.zip": stored,
        "archive/nested-deflated.zip": zip_of(zipfile.ZIP_DEFLATED),
        "archive/nested.tar": tar_of(members),
        "archive/climbing.tar": tar_of([("../out.ans", b"out"), ("/abs.ans", b"abs"), ("ok/../../x", b"x")]),
        "archive/cut-short.zip": stored[: len(stored) // 2],
        "dos_paths/paths.txt": b"TOP.BIN\nart\\INSIDE.ANS\n..\\top.bin\n\\art\\..\\top.bin\n*.*\nART\\*.*\n"
                               b"C:\\ART\\INSIDE.ANS\nart/inside.ans\n..\n.\\.\\top.bin\n",
    }
    return {os.path.join("fuzz/corpus", name): data for name, data in seeds.items()}


def picture_seeds():
    """Small pictures for the player's picture fuzz target, written here byte by byte: a PNG (its
    chunks and CRCs by zlib), a GIF (one LZW block by hand) and the start of a JPEG (its markers only:
    the dictionary holds the rest)."""
    import struct
    import zlib

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    rows = b"".join(b"\x00" + bytes([255, 0, 0, 0, 0, 255]) for _ in range(2))  # 2x2, filter 0
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 2, 2, 8, 2, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
    # 1x1, a global table of two colours, the pixel index 0: LZW codes clear (4), 0, end (5) in 3 bits.
    gif = (b"GIF89a" + struct.pack("<HH", 1, 1) + b"\x80\x00\x00" + b"\xff\x00\x00\x00\x00\xff" +
           b"\x2c" + struct.pack("<HHHH", 0, 0, 1, 1) + b"\x00" + b"\x02\x02\x44\x01\x00" + b"\x3b")
    jpeg = b"\xff\xd8\xff\xe0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00\xff\xd9"
    return {"fuzz/corpus/play_picture/two-by-two.png": png, "fuzz/corpus/play_picture/one.gif": gif,
            "fuzz/corpus/play_picture/markers.jpg": jpeg}


def outputs():
    good, bad = good_files(), bad_files()
    out = {}
    for folder, files in (("tests/data/art", good), ("tests/data/art-bad", bad)):
        for name, data in files.items():
            out[os.path.join(folder, name)] = data
            out[os.path.join("fuzz/corpus", target_of(name), name)] = data
    for name in ("wide-ice.bin", "spaced-8.bin"):
        out[os.path.join("fuzz/corpus/art_sauce", name)] = good[name]
    for name, data in xbin_of_menu().items():
        out[os.path.join("bench/data", name)] = data
    out.update(drive_seeds())
    out.update(picture_seeds())
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--check", action="store_true", help="only compare the files written with what is made")
    args = ap.parse_args()
    differ = []
    for rel, data in sorted(outputs().items()):
        path = os.path.join(ROOT, rel)
        if args.check:
            if not os.path.exists(path) or open(path, "rb").read() != data:
                differ.append(rel)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    if differ:
        sys.exit("fixtures.py: these differ from what the generator makes (run it to write them):\n  " +
                 "\n  ".join(differ))


if __name__ == "__main__":
    main()
