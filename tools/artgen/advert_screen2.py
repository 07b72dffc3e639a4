from canvas import Canvas
def build():
    cv = Canvas()
    cv.text(0, 0, "x", 7)
    return cv
