"""Shared pieces of the advert screens: a few text and ornament helpers (the BRIMVALE logo itself is
drawn by hand, in drawn/brimvale.txt).

Everything draws into the art generator's Canvas and Pixels layers; nothing here writes bytes.
"""


def centre(cv, y, s, fg, x0=0, x1=79, bg=None):
    """Writes s centred between columns x0 and x1 (inclusive); returns its first column."""
    data = s.encode("cp437") if isinstance(s, str) else s
    x = x0 + (x1 - x0 + 1 - len(data)) // 2
    cv.text(x, y, data, fg, bg)
    return x


def rule(cv, y, x0, x1, colours, ch=0xC4, bg=None):
    """A horizontal line that brightens from both ends towards the middle through colours."""
    n = x1 - x0 + 1
    for i in range(n):
        d = min(i, n - 1 - i) / max(1.0, (n - 1) / 2.0)
        c = colours[min(len(colours) - 1, int(d * len(colours)))]
        cv.put(x0 + i, y, ch, c, bg)
