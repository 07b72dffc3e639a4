"""Fish over a reef, a flat poster drawn by hand in drawn/18-reef.txt, as Tidepool makes them: the water
deepening from the surface to the seabed, shafts of light, no two fish alike."""

import drawn
from piecekit import simple


def build():
    return simple(drawn.canvas("18-reef"))
