#!/usr/bin/env python3
"""Writes pc/code_pages.inc: the upper half (0x80-0xFF) of each DOS code page whose fonts the PC carries,
as the Unicode character each byte shows, from Python's own codecs. The lower half is the same in all of
them (ASCII, and the PC's graphic glyphs for the control bytes), so pc/code_pages.cpp takes it from code
page 437. A byte a code page leaves undefined is 0.

    python3 tools/fontgen/code_pages.py > pc/code_pages.inc
"""
import sys

CODE_PAGES = [850, 857, 865, 866]


def upper_half(number):
    codec = f"cp{number}"
    for b in range(0x20, 0x7F):
        if bytes([b]).decode(codec) != chr(b):
            sys.exit(f"code_pages.py: {codec} is not ASCII at 0x{b:02X}")
    points = []
    for b in range(0x80, 0x100):
        try:
            points.append(ord(bytes([b]).decode(codec)))
        except UnicodeDecodeError:
            points.append(0)
    return points


def main():
    out = sys.stdout
    out.write("// Written by tools/fontgen/code_pages.py from Python's codecs: do not edit by hand.\n")
    out.write("// Each code page's bytes 0x80-0xFF as the Unicode characters they show; 0 where it has none.\n")
    for number in CODE_PAGES:
        points = upper_half(number)
        out.write(f"\ninline constexpr std::array<char32_t, 128> upper_half_{number} = {{\n")
        for row in range(0, 128, 8):
            cells = ", ".join(f"0x{p:04X}" for p in points[row:row + 8])
            out.write(f"    {cells},  // 0x{0x80 + row:02X}\n")
        out.write("};\n")


if __name__ == "__main__":
    main()
