"""Fish over a reef, a flat poster drawn by hand in drawn/18-reef.txt, as Tidepool makes them: the water
in flat bands with shafts of light, an angelfish, a school and a clownfish over a reef of corals."""

import drawn
from piecekit import simple


def build():
    return simple(drawn.canvas("18-reef"))
