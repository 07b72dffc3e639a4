"""The collection: six artists (invented tags) and their nineteen pieces, in catalogue order, and what
each piece's SAUCE record says of it."""

import sauce

WIDTH = 48
GROUP = "VKQ"          # the group the viewer's credit names
DATE = "19931120"      # the pack's release
# SAUCE titles where a description is longer than the record's 35 characters.
SHORT_TITLES = {"12-cat": "Black cat on a windowsill"}

# (artist, [(file stem, code, description), ...]); group sizes 6, 2, 2, 2, 3, 4.
GROUPS = [
    ("Nightjar", [
        ("01-harbour", "HARBOUR", "Fishing harbour at sunset"),
        ("02-lake", "LAKE", "Mountain lake under a cold dawn"),
        ("03-city", "NIGHTCTY", "City at night, lit windows and moon"),
        ("04-lighthouse", "BEACON", "Lighthouse on the cliffs by night"),
        ("05-desert", "DUNES", "Desert dunes at dusk, a caravan"),
        ("06-forest", "FOREST", "Pine forest in the morning mist"),
    ]),
    ("Copperfox", [
        ("07-duskwave", "DUSKWAVE", "The Duskwave logo at dusk, dripping"),
        ("08-foxden", "FOXDEN", "Foxden board logo, chrome on blue"),
    ]),
    ("Sable", [
        ("09-skull", "SKULL", "Skull and a candle in the dark"),
        ("10-dragon", "WYRM", "Green dragon breathing fire"),
    ]),
    ("Quill", [
        ("11-portrait", "PORTRAIT", "Portrait of a woman with red hair"),
        ("12-cat", "CAT", "Black cat on a windowsill, moonlight"),
    ]),
    ("Mosfet", [
        ("13-orrery", "ORRERY", "Brass orrery, drawn as a blueprint"),
        ("14-station", "STATION", "Orbital station over a blue world"),
        ("15-robot", "ROBOT", "Tin robot with a blinking antenna"),
    ]),
    ("Tidepool", [
        ("16-teapot", "TEAPOT", "Still life: teapot, cup and lemon"),
        ("17-cassette", "CASSETTE", "Mix tape cassette, side A"),
        ("18-reef", "REEF", "Fish over a reef, a flat poster"),
        ("19-swell", "SWELL", "A wave breaking, drawn in ASCII"),
    ]),
]


def header(artist):
    words = "ANSI art by " + artist
    dashes = WIDTH - len(words) - 2
    left = dashes // 2
    return "-" * left + " " + words + " " + "-" * (dashes - left)


def entry(code, description):
    assert len(code) <= 8 and len(description) <= 37, (code, description)
    return (code.ljust(9) + ": " + description).ljust(WIDTH)


def lines():
    out = []
    for artist, pieces in GROUPS:
        out.append(header(artist))
        out.extend(entry(code, desc) for _, code, desc in pieces)
    return out


def stems():
    return [stem for _, pieces in GROUPS for stem, _, _ in pieces]


def artist(stem):
    return next(a for a, pieces in GROUPS for s, _, _ in pieces if s == stem)


def record(stem, rows):
    """The SAUCE record of a piece: its description for a title, its artist, the group, the date."""
    desc = next(d for _, pieces in GROUPS for s, _, d in pieces if s == stem)
    return sauce.ansi_record(SHORT_TITLES.get(stem, desc), artist(stem), GROUP, DATE, rows)
