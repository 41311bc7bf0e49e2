"""The designed figures, one readable description each (see author.py for the strokes).

Units are free: every figure is centred and scaled to fill the board. Coordinates here run roughly
x in [-5, 5], y in [-6, 6]; details closer than about 1.3 units end up too close to read.
"""
import math

from author import arc, bulge, circle, line, loop, meeting_angles, mirror

D = {}


def figure(name):
    def add(fn):
        D[name] = fn()
        return fn
    return add


# ---- animals -----------------------------------------------------------------------------------

@figure("cat")
def _():
    head = loop((-3.5, -3), (3.5, -3), (4, 1.5), (3, 5), (1.3, 2.5), (-1.3, 2.5), (-3, 5), (-4, 1.5))
    nose = loop((-1, 0), (1, 0), (0, -1.2))
    return head + nose + line((0, -1.2), (0, -3))


@figure("fox")
def _():
    face = loop((0, -5), (4, 0), (4.5, 5), (1.8, 2.2), (-1.8, 2.2), (-4.5, 5), (-4, 0))
    return face + line((-4, 0), (0, -1.5), (4, 0))


@figure("butterfly-wide")
def _():
    half = line((0, 0), (-4, 4.5), (-5.5, 2), (-3.5, 0), (-5, -2.5), (-2, -4), (0, 0))
    return mirror(half) + line((-3.5, 0), (3.5, 0))


# ---- buildings ---------------------------------------------------------------------------------

@figure("pyramid")
def _():
    return loop((-5, -3), (5, -3), (0, 4)) + line((0, 4), (1.5, -3))


@figure("igloo")
def _():
    dome = bulge((-5, -3), (5, -3), 5)
    door = bulge((-1.5, -3), (1.5, -3), 2)
    return dome + door + line((-5, -3), (-1.5, -3), (1.5, -3), (5, -3))


# ---- tools and things --------------------------------------------------------------------------

@figure("magnifier")
def _():
    lens = circle((-1, 1.5), 3.3, [-45, 135])
    handle = line((1.33, -0.83), (4.5, -4.5))
    return lens + handle


@figure("clock")
def _():
    face = circle((0, 0), 4.5, [-90, 90, 180])
    return face + line((0, 4.5), (0, 0), (2.6, -1.5))


def mirror_bells():
    return bulge((1.5, 5.3), (4.6, 3), 1.2) + line((1.5, 5.3), (2.83, 2.83)) + line((4.6, 3), (2.83, 2.83))


@figure("book")
def _():
    left = bulge((0, -3), (-5, -3), -0.8) + line((-5, -3), (-5, 4)) + bulge((-5, 4), (0, 4), 0.8)
    right = bulge((5, -3), (0, -3), -0.8) + line((5, -3), (5, 4)) + bulge((0, 4), (5, 4), 0.8)
    return left + right + line((0, -3), (0, 4))


@figure("mug")
def _():
    body = loop((-3, -4), (2, -4), (2, -1.5), (2, 2), (2, 4), (-3, 4))
    handle = bulge((2, 2), (2, -1.5), 2.2)
    return body + handle


# ---- nature ------------------------------------------------------------------------------------

@figure("leaf")
def _():
    return bulge((0, -3), (0, 5), 3) + bulge((0, 5), (0, -3), 3) + line((0, -3), (0, 5)) + line((0, -3), (0, -6))


@figure("apple")
def _():
    body = bulge((0, 2), (0, -4.5), 4.2) + bulge((0, -4.5), (0, 2), 4.2)
    stem = line((0, 2), (0.6, 4.5))
    leaf = bulge((0.6, 4.5), (3.2, 5), -0.8) + bulge((3.2, 5), (0.6, 4.5), -0.8)
    return body + stem + leaf


@figure("sun")
def _():
    pts = [(2.5 * math.cos(math.radians(a)), 2.5 * math.sin(math.radians(a))) for a in range(0, 360, 45)]
    tips = [(5 * math.cos(math.radians(a + 22.5)), 5 * math.sin(math.radians(a + 22.5))) for a in range(0, 360, 45)]
    ring = []
    for k in range(8):
        ring += line(pts[k], tips[k], pts[(k + 1) % 8])
    return ring + loop(*pts)


# ---- symbols -----------------------------------------------------------------------------------

@figure("target")
def _():
    return circle((0, 0), 5, [90, 270]) + circle((0, 0), 2.5, [90, 270]) + line((0, 5), (0, 2.5))


@figure("lightning")
def _():
    return loop((1, 6), (-3, -0.5), (-0.5, -0.5), (-1.5, -6), (3, 1), (0.5, 1))


@figure("check-box")
def _():
    return loop((-4.5, -4.5), (4.5, -4.5), (4.5, 4.5), (-4.5, 4.5)) + line((-2.8, 0), (-0.6, -2.5), (4.5, 4.5))


@figure("recycle-triangle")
def _():
    return loop((0, 5), (5, -3.5), (-5, -3.5)) + loop((0, 1.5), (2, -2), (-2, -2)) + line((0, 5), (0, 1.5))


# ---- letters and numbers -----------------------------------------------------------------------

@figure("letter-p")
def _():
    return line((-2.5, -6), (-2.5, 0), (-2.5, 6), (0.5, 6)) + bulge((0.5, 6), (0.5, 0), 3) + line((0.5, 0), (-2.5, 0))


@figure("letter-m")
def _():
    return line((-4.5, -5.5), (-4.5, 5.5), (0, -1), (4.5, 5.5), (4.5, -5.5))


@figure("letter-w")
def _():
    return line((-5, 5.5), (-3, -5.5), (0, 2), (3, -5.5), (5, 5.5))


@figure("letter-g")
def _():
    return arc((0, 0), 5, 40, 360) + line((5, 0), (1, 0))


@figure("number-5")
def _():
    return line((3.5, 6), (-3, 6), (-3.5, 1)) + bulge((-3.5, 1), (-3.5, -5.5), 4.5)


# ---- geometric patterns ------------------------------------------------------------------------

def _ring(n, r, start=90, cx=0.0, cy=0.0):
    return [(cx + r * math.cos(math.radians(start + 360 * k / n)), cy + r * math.sin(math.radians(start + 360 * k / n)))
            for k in range(n)]


@figure("heptagram")
def _():
    p = _ring(7, 5)
    return loop(*[p[(2 * k) % 7] for k in range(7)])


@figure("octagram")
def _():
    p = _ring(8, 5)
    return loop(*[p[(3 * k) % 8] for k in range(8)])


@figure("nested-squares")
def _():
    return loop((-5, -5), (0, -5), (5, -5), (5, 0), (5, 5), (0, 5), (-5, 5), (-5, 0)) + \
        loop((0, -5), (5, 0), (0, 5), (-5, 0))


@figure("hexagon-triangle")
def _():
    p = _ring(6, 5)
    return loop(*p) + loop(p[0], p[2], p[4])


@figure("zigzag-band")
def _():
    top = [(-5 + 2.5 * k, 2 if k % 2 == 0 else -2) for k in range(5)]
    return line(*top) + line((-5, 2), (0, 2), (5, 2)) + line((-2.5, -2), (2.5, -2))


@figure("chevrons")
def _():
    return loop((-5, 2), (0, 5), (5, 2), (5, 0), (0, 3), (-5, 0)) + line((-5, 0), (-5, -3), (0, 0), (5, -3), (5, 0))


@figure("pyramid-3d")
def _():
    return loop((-5, -3), (2, -4.5), (5, -1.5), (0, 5)) + line((2, -4.5), (0, 5))


@figure("arrow-double")
def _():
    return loop((-6, 0), (-3, 3), (-3, 1.2), (3, 1.2), (3, 3), (6, 0), (3, -3), (3, -1.2), (-3, -1.2), (-3, -3)) + \
        line((-3, 1.2), (-3, -1.2))


@figure("envelope-open")
def _():
    return loop((-5, -3.5), (5, -3.5), (5, 2), (0, 5.5), (-5, 2)) + line((-5, 2), (0, -1), (5, 2)) + \
        line((5, 2), (-5, 2))


def _star(n, step, r=5.0):
    p = _ring(n, r)
    out, seen = [], set()
    for k in range(n):
        a, b = k, (k + step) % n
        if (b, a) not in seen:
            seen.add((a, b))
            out += line(p[a], p[b])
    return out


@figure("hexagon-hexagram")
def _():
    return loop(*_ring(6, 5)) + _star(6, 2)


@figure("heptagon-star")
def _():
    return loop(*_ring(7, 5)) + _star(7, 2)


@figure("octagon-two-squares")
def _():
    p = _ring(8, 5, 22.5)
    return loop(*p) + loop(*p[0::2]) + loop(*p[1::2])


@figure("nonagon-triangles")
def _():
    p = _ring(9, 5)
    return loop(*p) + loop(p[0], p[3], p[6]) + loop(p[1], p[4], p[7]) + loop(p[2], p[5], p[8])


@figure("enneagram")
def _():
    return _star(9, 2)


@figure("decagon-star")
def _():
    return loop(*_ring(10, 5)) + _star(10, 3)


@figure("decagram")
def _():
    return _star(10, 3)


@figure("circle-triangle")
def _():
    return circle((0, 0), 5, [90, 210, 330]) + loop(*_ring(3, 5))


@figure("circle-square")
def _():
    return circle((0, 0), 5, [0, 90, 180, 270]) + loop(*_ring(4, 5, 0))


@figure("square-spiral")
def _():
    return line((0, 0), (1, 0), (1, 1), (-1, 1), (-1, -1), (2, -1), (2, 2), (-2, 2), (-2, -2), (3, -2), (3, 3),
                (-3, 3), (-3, -3), (3, -3))


@figure("saw-teeth")
def _():
    return line((-6, -2), (-6, 2), (-3, -2), (-3, 2), (0, -2), (0, 2), (3, -2), (3, 2), (6, -2)) + \
        line((-6, -2), (-3, -2), (0, -2), (3, -2), (6, -2))


@figure("nested-squares-three")
def _():
    return loop((-5, -5), (0, -5), (5, -5), (5, 0), (5, 5), (0, 5), (-5, 5), (-5, 0)) + \
        loop((0, -5), (2.5, -2.5), (5, 0), (2.5, 2.5), (0, 5), (-2.5, 2.5), (-5, 0), (-2.5, -2.5)) + \
        loop((-2.5, -2.5), (2.5, -2.5), (2.5, 2.5), (-2.5, 2.5))


@figure("domino")
def _():
    return loop((-2.8, -5.5), (2.8, -5.5), (2.8, 0), (2.8, 5.5), (-2.8, 5.5), (-2.8, 0)) + line((-2.8, 0), (2.8, 0))


@figure("hexagon-halved")
def _():
    p = _ring(6, 5, 0)
    return loop(*p) + line(p[0], p[3])


@figure("octagon-halved")
def _():
    p = _ring(8, 5, 22.5)
    return loop(*p) + line(p[1], p[6])


@figure("bullseye")
def _():
    return circle((0, 0), 5.5, [90, 270]) + circle((0, 0), 3.5, [90, 270]) + circle((0, 0), 1.5, [90, 270]) + \
        line((0, 5.5), (0, 3.5), (0, 1.5))


@figure("pinwheel")
def _():
    out = []
    for k in range(4):
        import math
        a = math.radians(90 * k)
        tip = (5 * math.cos(a), 5 * math.sin(a))
        side = (3.2 * math.cos(a + math.radians(50)), 3.2 * math.sin(a + math.radians(50)))
        out += loop((0, 0), tip, side)
    return out


def _petals(n, length, width, start=90):
    out = []
    for k in range(n):
        a = math.radians(start + 360 * k / n)
        tip = (length * math.cos(a), length * math.sin(a))
        out += bulge((0, 0), tip, -width) + bulge(tip, (0, 0), -width)
    return out


@figure("clover")
def _():
    return _petals(3, 5, 1.1, 90)


@figure("four-petals")
def _():
    return _petals(4, 5, 0.75, 45)


@figure("letter-u")
def _():
    return line((-3.5, 5.5), (-3.5, -1.5)) + bulge((-3.5, -1.5), (3.5, -1.5), -3.5) + line((3.5, -1.5), (3.5, 5.5))


@figure("letter-n")
def _():
    return line((-3.5, -5.5), (-3.5, 5.5), (3.5, -5.5), (3.5, 5.5))


@figure("letter-v")
def _():
    return line((-4, 5.5), (0, -5.5), (4, 5.5))


@figure("letter-l")
def _():
    return line((-3, 5.5), (-3, -5.5), (3.5, -5.5))


@figure("letter-c")
def _():
    return arc((0, 0), 5, 45, 315)


@figure("number-7")
def _():
    return line((-3.5, 5.5), (3.5, 5.5), (-1, -5.5))


@figure("circle-divided")
def _():
    return circle((0, 0), 5, [90, 270]) + line((0, 5), (0, -5))


@figure("traffic-cone")
def _():
    return loop((-4.5, -5.5), (4.5, -5.5), (4.5, -4), (-4.5, -4)) + line((-3, -4), (0, 5), (3, -4))


@figure("popsicle")
def _():
    top = line((-2.5, -2), (-2.5, 3)) + bulge((-2.5, 3), (2.5, 3), 2.5) + line((2.5, 3), (2.5, -2))
    return top + line((-2.5, -2), (2.5, -2)) + line((-0.7, -2), (-0.7, -5.5), (0.7, -5.5), (0.7, -2))


@figure("battery")
def _():
    return loop((-2.8, -5.5), (2.8, -5.5), (2.8, 4.5), (-2.8, 4.5)) + line((-1.2, 4.5), (-1.2, 6), (1.2, 6), (1.2, 4.5))


@figure("bucket")
def _():
    return loop((-3.5, 2), (3.5, 2), (2.5, -5), (-2.5, -5)) + bulge((-3.5, 2), (3.5, 2), 3.5)


@figure("signpost")
def _():
    return loop((-4.5, 1), (4.5, 1), (4.5, 5), (-4.5, 5)) + line((0, 1), (0, -6))


@figure("pennant")
def _():
    return line((-3, -6), (-3, 2), (-3, 5.5), (4, 3.75), (-3, 2))


# ---- vehicles, buildings, animals and more things ----------------------------------------------

def _wheel(x, y, r=1.2):
    """A wheel that the line y crosses a little above its middle, cut where it crosses."""
    d = r / 2
    return circle((x, y - d), r, [30, 150])


@figure("car")
def _():
    body = loop((-5.5, -1), (5.5, -1), (5.5, 1), (2.5, 1.5), (1.2, 3.5), (-2.5, 3.5), (-3.8, 1.3), (-5.5, 1))
    return body + line((-3.8, 1.3), (2.5, 1.5)) + _wheel(-2.7, -1) + _wheel(2.7, -1)


@figure("bus")
def _():
    body = loop((-5.5, -2), (5.5, -2), (5.5, 3.5), (-5.5, 3.5))
    return body + line((-5.5, 1), (5.5, 1)) + _wheel(-2.8, -2) + _wheel(2.8, -2)


@figure("truck")
def _():
    outline = loop((-5, -2), (5, -2), (5, 0.5), (4, 2.8), (0, 2.8), (0, 4.8), (-5, 4.8))
    return outline + line((0, 2.8), (0, -2)) + _wheel(-2.5, -2, 1) + _wheel(2.5, -2, 1)


@figure("plane")
def _():
    half = line((0, 6), (-0.9, 4.5), (-0.9, 1.5), (-5.5, -0.3), (-5.5, -2), (-0.9, -0.8), (-0.9, -3.8),
                (-2.5, -5.5), (0, -5.5))
    return mirror(half) + line((-0.9, 1.5), (0.9, 1.5))


@figure("submarine")
def _():
    hull = bulge((-5, 0), (5, 0), 2.2) + bulge((5, 0), (-5, 0), 2.2)
    return hull + line((-1.5, 2.03), (-1.2, 4), (1.2, 4), (1.5, 2.03))


@figure("ship")
def _():
    hull = loop((-5.5, 0), (5.5, 0), (3.8, -2.5), (-3.8, -2.5))
    return hull + line((-3, 0), (-3, 2), (-1, 2), (-1, 4.5), (0.8, 4.5), (0.8, 2), (2.5, 2), (2.5, 0))


@figure("hot-air-balloon")
def _():
    envelope = bulge((-1.8, -1.5), (1.8, -1.5), 5.5)
    basket = loop((-1.2, -4), (1.2, -4), (1.2, -5.5), (-1.2, -5.5))
    return envelope + line((-1.8, -1.5), (-1.2, -4)) + line((1.8, -1.5), (1.2, -4)) + basket


@figure("chapel")
def _():
    house = loop((-4, -5), (4, -5), (4, 0), (0, 3), (-4, 0))
    spire = loop((0, 3), (1, 4.4), (0, 6.5), (-1, 4.4))
    return house + spire + line((-1.2, -5), (-1.2, -2), (1.2, -2), (1.2, -5))


@figure("lighthouse")
def _():
    tower = loop((-2.2, -5.5), (2.2, -5.5), (1.4, 2), (-1.4, 2))
    return tower + line((-1.4, 2), (-1.4, 3.8), (0, 5.5), (1.4, 3.8), (1.4, 2))


@figure("castle-tower")
def _():
    outline = loop((-3.5, -5.5), (3.5, -5.5), (3.5, 4.5), (2, 4.5), (2, 3), (0.75, 3), (0.75, 4.5), (-0.75, 4.5),
                   (-0.75, 3), (-2, 3), (-2, 4.5), (-3.5, 4.5))
    return outline + bulge((-1.2, -5.5), (1.2, -5.5), 2)


@figure("cottage")
def _():
    house = loop((-4, -5), (4, -5), (4, 1), (0, 5), (-4, 1))
    return house + line((1.5, 3.5), (1.5, 5.5), (3, 5.5), (3, 2))


@figure("owl")
def _():
    body = circle((0, -1), 4, [90, 270], ry=4.5)
    eyes = circle((-1.1, 0.8), 1.35, [-35.35, 35.35]) + circle((1.1, 0.8), 1.35, [144.65, 215.35])
    beak = loop((0, 0.02), (-0.6, -2.5), (0.6, -2.5))
    return body + eyes + beak + line((0, 1.58), (0, 3.5))


def _ears_on(head_c, head_r, ear_c, ear_r):
    head_at, ear_at = [], []
    for c in ear_c:
        on_head, on_ear = meeting_angles(head_c, head_r, c, ear_r)
        head_at += on_head
        ear_at.append(on_ear)
    out = circle(head_c, head_r, head_at + [270])
    for c, at in zip(ear_c, ear_at):
        out += circle(c, ear_r, at)
    return out


@figure("bear-face")
def _():
    return _ears_on((0, -0.8), 4, [(-3.2, 3.2), (3.2, 3.2)], 1.7)


@figure("mouse-face")
def _():
    return _ears_on((0, -1.5), 3.2, [(-3, 2.3), (3, 2.3)], 2.3)


@figure("whale")
def _():
    body = bulge((-5, 0), (3, 0), 3.5) + bulge((3, 0), (-5, 0), 1.8)
    tail = loop((3, 0), (5, 2), (5.5, -1.5))
    return body + tail + line((-2.4, 5.8), (-1, 3.5), (0.4, 5.8))


@figure("rabbit")
def _():
    head = circle((0, -2), 3.3, [90, 270])
    ears = bulge((0, 1.3), (-2.9, 5.9), 0.45) + bulge((-2.9, 5.9), (0, 1.3), 0.45) + \
        bulge((0, 1.3), (2.9, 5.9), -0.45) + bulge((2.9, 5.9), (0, 1.3), -0.45)
    return head + ears


@figure("hammer")
def _():
    head = loop((-4, 3), (3, 3), (4.5, 4.5), (4.5, 6), (-4, 6))
    return head + line((-0.8, 3), (-0.8, -6), (0.8, -6), (0.8, 3))


@figure("key")
def _():
    bow = circle((-3, 0), 2.2, [-30, 30])
    return bow + line((-1.095, 1.1), (5, 1.1), (5, -2.6), (3.5, -2.6), (3.5, -1.1), (-1.095, -1.1))


@figure("umbrella")
def _():
    canopy = bulge((-5, 0), (5, 0), 4.5)
    rim = bulge((-5, 0), (-2.5, 0), 0.7) + bulge((-2.5, 0), (0, 0), 0.7) + bulge((0, 0), (2.5, 0), 0.7) + \
        bulge((2.5, 0), (5, 0), 0.7)
    return canopy + rim + line((0, 0), (0, -5.2), (-2, -5.2), (-2, -3.4))


@figure("padlock")
def _():
    body = loop((-4, -5), (4, -5), (4, 0.5), (-4, 0.5))
    shackle = line((-2.2, 0.5), (-2.2, 2.5)) + bulge((-2.2, 2.5), (2.2, 2.5), 2.2) + line((2.2, 2.5), (2.2, 0.5))
    return body + shackle


@figure("glasses")
def _():
    return circle((-3.2, 0), 2.3, [0, 180]) + circle((3.2, 0), 2.3, [0, 180]) + line((-0.9, 0), (0.9, 0))


@figure("top-hat")
def _():
    crown = loop((-2.8, -2.5), (2.8, -2.5), (2.3, 4.5), (-2.3, 4.5))
    return crown + loop((-5, -2.5), (5, -2.5), (5, -4), (-5, -4))


@figure("table-lamp")
def _():
    shade = loop((-2, 4), (2, 4), (3.5, 0.5), (-3.5, 0.5))
    return shade + line((0, 0.5), (0, -4.5)) + loop((-2.5, -4.5), (2.5, -4.5), (2.5, -6), (-2.5, -6))


@figure("cherries")
def _():
    fruit = circle((-2.5, -3), 1.8, [70, 250]) + circle((2.5, -3), 1.8, [110, 290])
    stems = bulge((-1.884, -1.309), (1, 5), 1) + bulge((1.884, -1.309), (1, 5), -1)
    return fruit + stems + bulge((1, 5), (3.4, 6.4), 0.6) + bulge((3.4, 6.4), (1, 5), 0.6)


@figure("mountains")
def _():
    outline = loop((-5, -3), (5, -3), (3, 1.5), (1.4, -0.3), (-1.2, 4.5))
    return outline + line((-2.21, 2.5), (-1.2, 1.3), (-0.12, 2.5))


@figure("pine-tree")
def _():
    half = line((0, 6), (-2.8, 3), (-1.2, 3), (-4, 0), (-2.2, 0), (-5, -3), (-1, -3), (-1, -5.5))
    return mirror(half) + line((-1, -3), (1, -3)) + line((-1, -5.5), (1, -5.5))


@figure("cactus")
def _():
    half = line((0, 6), (-1.2, 5), (-1.2, 0), (-2.6, 0), (-2.6, 3), (-4, 3), (-4, -1.4), (-1.2, -1.4), (-1.2, -5.5))
    return mirror(half) + line((-1.2, -5.5), (1.2, -5.5))


@figure("tulip")
def _():
    head = line((-3, 5), (-1.5, 3.2), (0, 5), (1.5, 3.2), (3, 5)) + bulge((3, 5), (-3, 5), 4)
    leaf = bulge((0, -4), (-3.5, -1.5), -0.6) + bulge((-3.5, -1.5), (0, -4), -0.6)
    return head + line((0, 1), (0, -6)) + leaf


@figure("music-note")
def _():
    head = circle((-1.5, -4.5), 1.5, [30, 210])
    return head + line((-0.2, -3.75), (-0.2, 5), (2.8, 3.5), (2.8, 1.8))


DESIGNS = D
