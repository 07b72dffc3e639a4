#!/usr/bin/env python3
"""Writes pc/code_pages.inc: the upper half (0x80-0xFF) of each code page whose fonts the PC carries, as
the Unicode character each byte shows, from Python's own codecs. The lower half is the same in all of
them (ASCII, and the PC's graphic glyphs for the control bytes), so pc/code_pages.cpp takes it from code
page 437. A byte a code page leaves undefined, or gives a control character (the C1 controls 0x80-0x9F
of the ISO 8859 sets), is 0.

Beside DOS's code pages are the character sets the BBS terminals numbered their fonts by, under the
numbers IBM gave them: 819 (ISO 8859-1), 912 (8859-2), 914 (8859-4), 813 (8859-7), 915 (8859-5), 916 (8859-8),
920 (8859-9), 923 (8859-15), 878 (KOI8-R), 1168 (KOI8-U) and 1251 (the Cyrillic Windows set). Code page
872 is 855 with the euro sign at 0xCF, which Python has no codec for. Code page 864 (Arabic) is not
here: its lower half is not ASCII (0x25 is the Arabic percent sign).

    python3 tools/fontgen/code_pages.py > pc/code_pages.inc
"""
import sys

CODE_PAGES = [
    (720, "cp720"), (737, "cp737"), (775, "cp775"), (813, "iso8859_7"), (819, "latin_1"), (850, "cp850"),
    (852, "cp852"), (855, "cp855"), (857, "cp857"), (858, "cp858"), (860, "cp860"), (861, "cp861"),
    (862, "cp862"), (863, "cp863"), (865, "cp865"), (866, "cp866"), (869, "cp869"),
    (872, "cp855"), (878, "koi8_r"), (912, "iso8859_2"), (914, "iso8859_4"), (915, "iso8859_5"), (916, "iso8859_8"),
    (920, "iso8859_9"), (923, "iso8859_15"), (1168, "koi8_u"), (1251, "cp1251"),
]
# Bytes where a code page differs from the codec it is written from.
CHANGES = {872: {0xCF: 0x20AC}}


def upper_half(number, codec):
    for b in range(0x20, 0x7F):
        if bytes([b]).decode(codec) != chr(b):
            sys.exit(f"code_pages.py: {codec} is not ASCII at 0x{b:02X}")
    points = []
    for b in range(0x80, 0x100):
        try:
            c = ord(bytes([b]).decode(codec))
            points.append(0 if c < 0x20 or 0x7F <= c < 0xA0 else c)
        except UnicodeDecodeError:
            points.append(0)
    for b, c in CHANGES.get(number, {}).items():
        points[b - 0x80] = c
    return points


def main():
    out = sys.stdout
    out.write("// Written by tools/fontgen/code_pages.py from Python's codecs: do not edit by hand.\n")
    out.write("// Each code page's bytes 0x80-0xFF as the Unicode characters they show; 0 where it has none.\n")
    for number, codec in CODE_PAGES:
        points = upper_half(number, codec)
        out.write(f"\ninline constexpr std::array<char32_t, 128> upper_half_{number} = {{\n")
        for row in range(0, 128, 8):
            cells = ", ".join(f"0x{p:04X}" for p in points[row:row + 8])
            out.write(f"    {cells},  // 0x{0x80 + row:02X}\n")
        out.write("};\n")
    out.write("\nstruct UpperHalf {\n    int number;\n    const std::array<char32_t, 128>* characters;\n};\n")
    out.write(f"inline constexpr std::array<UpperHalf, {len(CODE_PAGES)}> upper_halves = {{{{\n")
    for number, _ in CODE_PAGES:
        out.write(f"    {{{number}, &upper_half_{number}}},\n")
    out.write("}};\n")


if __name__ == "__main__":
    main()
