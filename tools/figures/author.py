#!/usr/bin/env python3
"""Builds designed level figures from the readable descriptions in designs.py.

A description is a list of strokes in any units: straight polylines (every vertex a corner), circular
arcs and bulged lines (their ends are corners), optionally mirrored about x = 0. Strokes that meet at a
point share a corner there; a straight edge with a corner lying on it is split at that corner. The
figure is centred, scaled to fill the board, written as a level file in the shipped style, and given
its hint route by the level tool ("oneline-levels solve FILE --hint").

    tools/figures/author.py --tool build/rel/oneline-levels --out levels/figures [NAME...]
    tools/figures/author.py --tool build/rel/oneline-levels --out levels/figures --check
"""
import argparse
import json
import math
import os
import subprocess
import sys
import tempfile

# The box the figure is fitted into, in world units at cameraSize 10 (the play area is x in
# [-4.5, 4.5], y in [-6, 6]; the free board runs from y = -5.4 to 6.9). Centred a little high, where
# the free board's middle is.
FIT_HALF_WIDTH = 4.2
FIT_HALF_HEIGHT = 5.2
FIT_CENTRE_Y = 0.3
ARC_STEP_DEGREES = 6.0  # a curve turns at most 8 degrees between neighbouring segments
SNAP = 0.15  # design units within which a stroke's end joins another stroke

STYLE = {
    "edgeMidpointOffset": 0.5,
    "edgeJumpDistance": 0.8,
    "edgeOffset": 0.0,
    "cornerRadius": 0.0,
    "edgeRadius": 0.22,
    "levelLineWidth": 0.4,
    "drawLineWidth": 0.5,
    "cameraSize": 10.0,
    "cameraSizeComp": 9.5,
    "levelLineGradient": "#D9D9D9",
    "drawLineGradient": "#4FA3FF",
    "completeLineGradient": "#3DD68C",
    "failLineGradient": "#FF4B4B",
}


# ---- strokes -------------------------------------------------------------------------------------

class Stroke:
    def __init__(self, points, curved):
        self.points = [tuple(map(float, p)) for p in points]
        self.curved = curved

    def mirrored(self):
        return Stroke([(-x, y) for x, y in self.points], self.curved)


def line(*points):
    """A straight polyline through the points; every point is a corner."""
    return [Stroke([a, b], False) for a, b in zip(points, points[1:])]


def loop(*points):
    """A closed straight polygon."""
    return line(*points, points[0])


def arc(centre, radius, start, end, ry=None):
    """A circular (or, with ry, elliptical) arc from angle `start` to `end` in degrees, counter-clockwise
    when end > start. Its two ends are corners."""
    ry = radius if ry is None else ry
    sweep = end - start
    steps = max(2, int(math.ceil(abs(sweep) / ARC_STEP_DEGREES)))
    pts = []
    for k in range(steps + 1):
        a = math.radians(start + sweep * k / steps)
        pts.append((centre[0] + radius * math.cos(a), centre[1] + ry * math.sin(a)))
    return [Stroke(pts, True)]


def circle(centre, radius, at, ry=None):
    """A whole circle (ellipse with ry) cut into arcs at the angles `at` (degrees), each a corner."""
    at = sorted(at)
    out = []
    for a, b in zip(at, at[1:] + [at[0] + 360]):
        out += arc(centre, radius, a, b, ry)
    return out


def bulge(a, b, height):
    """A circular arc from a to b whose middle stands `height` to the left of the line a->b (negative:
    to the right)."""
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay
    chord = math.hypot(dx, dy)
    if abs(height) < 1e-9:
        return line(a, b)
    r = (chord * chord / 4 + height * height) / (2 * abs(height))
    nx, ny = -dy / chord, dx / chord  # left of a->b
    mx, my = (ax + bx) / 2, (ay + by) / 2
    top = (mx + nx * height, my + ny * height)
    off = height - math.copysign(r, height)
    c = (mx + nx * off, my + ny * off)
    a0 = math.degrees(math.atan2(ay - c[1], ax - c[0]))
    sweep = math.degrees(math.atan2(by - c[1], bx - c[0])) - a0
    best = None
    for s in (sweep, sweep + 360, sweep - 360):
        if abs(s) >= 360:
            continue
        m = math.radians(a0 + s / 2)
        d = math.dist((c[0] + r * math.cos(m), c[1] + r * math.sin(m)), top)
        if best is None or d < best[0]:
            best = (d, s)
    strokes = arc(c, r, a0, a0 + best[1])
    strokes[0].points[0], strokes[0].points[-1] = (float(ax), float(ay)), (float(bx), float(by))
    return strokes


def meeting_angles(c1, r1, c2, r2):
    """Where two circles meet: the angles (degrees) of the two meeting points on the first circle and on
    the second, for cutting both circles there."""
    d = math.dist(c1, c2)
    a = (r1 * r1 - r2 * r2 + d * d) / (2 * d)
    h = math.sqrt(max(0.0, r1 * r1 - a * a))
    ux, uy = (c2[0] - c1[0]) / d, (c2[1] - c1[1]) / d
    mx, my = c1[0] + ux * a, c1[1] + uy * a
    points = [(mx - uy * h, my + ux * h), (mx + uy * h, my - ux * h)]
    on1 = [math.degrees(math.atan2(y - c1[1], x - c1[0])) for x, y in points]
    on2 = [math.degrees(math.atan2(y - c2[1], x - c2[0])) for x, y in points]
    return on1, on2


def mirror(strokes):
    """The strokes and their mirror images about x = 0."""
    return strokes + [s.mirrored() for s in strokes]


# ---- building --------------------------------------------------------------------------------------

def _key(p, scale):
    return (round(p[0] / scale), round(p[1] / scale))


def build(strokes):
    """Corners and edges from the strokes: shared ends merged, straight edges split at corners on them,
    duplicate edges dropped."""
    strokes = [s for s in strokes if math.dist(s.points[0], s.points[-1]) > 1e-9 or s.curved]
    grid = 1e-4
    corners = []
    index = {}

    def corner(p):
        k = _key(p, grid)
        if k not in index:
            index[k] = len(corners)
            corners.append(p)
        return index[k]

    # An end that lands on (or within SNAP of) another stroke joins it there: the other stroke gets a
    # corner at that point.
    ends = []
    for s in strokes:
        for k in (0, -1):
            ends.append((s, k))
    for s, k in ends:
        p = s.points[k]
        for t in strokes:
            if t is s and len(t.points) <= 2:
                continue
            best = None
            for n, (a, b) in enumerate(zip(t.points, t.points[1:])):
                d = _dist_to_segment(p, a, b)
                if best is None or d < best[0]:
                    best = (d, n, a, b)
            if best is None or best[0] > SNAP:
                continue
            d, n, a, b = best
            tt = min(1, max(0, _project(p, a, b)))
            q = (a[0] + (b[0] - a[0]) * tt, a[1] + (b[1] - a[1]) * tt)
            if min(math.dist(q, t.points[0]), math.dist(q, t.points[-1])) <= SNAP:
                q = min((t.points[0], t.points[-1]), key=lambda e: math.dist(q, e))
                s.points[k] = q
                continue
            if not t.curved:
                s.points[k] = q
                continue
            # snap to the nearer of the segment's points, or put a new one in
            near = a if math.dist(q, a) <= math.dist(q, b) else b
            if math.dist(q, near) < 0.3 * math.dist(a, b):
                q = near
            else:
                t.points.insert(n + 1, q)
            s.points[k] = q
    for s in strokes:
        corner(s.points[0])
        corner(s.points[-1])
    # curved strokes are cut at corners that lie on their points
    cut = []
    for s in strokes:
        if not s.curved:
            cut.append(s)
            continue
        piece = [s.points[0]]
        for p in s.points[1:-1]:
            piece.append(p)
            if _key(p, grid) in index:
                cut.append(Stroke(piece, True))
                piece = [p]
        piece.append(s.points[-1])
        cut.append(Stroke(piece, True))
    strokes = cut
    # split straight edges at corners lying inside them
    split = []
    for s in strokes:
        if s.curved:
            split.append(s)
            continue
        a, b = s.points
        inside = []
        for c in corners:
            t = _project(c, a, b)
            if 1e-6 < t < 1 - 1e-6 and _dist_to_segment(c, a, b) < 1e-4:
                inside.append((t, c))
        inside.sort()
        chain = [a] + [c for _, c in inside] + [b]
        split += [Stroke([p, q], False) for p, q in zip(chain, chain[1:])]
    edges = []
    seen = set()
    for s in split:
        i, j = corner(s.points[0]), corner(s.points[-1])
        sig = tuple(_key(p, 1e-3) for p in s.points)
        if sig in seen or tuple(reversed(sig)) in seen:
            continue
        seen.add(sig)
        edges.append((i, j, s.points, s.curved))
    return corners, edges


def _project(p, a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    l2 = dx * dx + dy * dy
    return ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / l2 if l2 else 0


def _dist_to_segment(p, a, b):
    t = min(1, max(0, _project(p, a, b)))
    return math.dist(p, (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t))


def _crossing(edges):
    for n, (i, j, p, _) in enumerate(edges):
        for (k, l, q, _) in edges[n + 1:]:
            if {i, j} & {k, l}:
                continue
            for a, b in zip(p, p[1:]):
                for c, d in zip(q, q[1:]):
                    if _segments_cross(a, b, c, d):
                        return True
    return False


def _segments_cross(a, b, c, d):
    def orient(p, q, r):
        return (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0])
    return orient(a, b, c) * orient(a, b, d) < 0 and orient(c, d, a) * orient(c, d, b) < 0


def level_json(name, strokes):
    corners, edges = build(strokes)
    xs = [x for _, _, pts, _ in edges for x, _ in pts]
    ys = [y for _, _, pts, _ in edges for _, y in pts]
    cx, cy = (min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2
    w, h = max(xs) - min(xs), max(ys) - min(ys)
    k = min(2 * FIT_HALF_WIDTH / w if w else 1e9, 2 * FIT_HALF_HEIGHT / h if h else 1e9)

    def fit(p):
        return [round((p[0] - cx) * k, 4), round((p[1] - cy) * k + FIT_CENTRE_Y, 4)]

    spline = any(c for *_, c in edges)
    level = {"name": name, "useSpline": spline}
    if _crossing(edges):
        level["crossings"] = True
    level.update(STYLE)
    level["corners"] = [{"position": fit(c), "radius": 0.5} for c in corners]
    key = "spline" if spline else "points"
    level["paths"] = [{"corners": [i, j], key: [fit(p) for p in pts]} for i, j, pts, _ in edges]
    return level


def write_level(path, level):
    """Written as the shipped levels are: short arrays on one line."""
    def dump(v, indent):
        pad = " " * indent
        if isinstance(v, dict):
            inner = ",\n".join(f'{pad}  {json.dumps(k)}: {dump(x, indent + 2)}' for k, x in v.items())
            return "{\n" + inner + "\n" + pad + "}"
        if isinstance(v, list) and v and isinstance(v[0], (dict, list)):
            one = json.dumps(v)
            if len(one) <= 100:
                return one
            return "[\n" + ",\n".join(pad + "  " + dump(x, indent + 2) for x in v) + "\n" + pad + "]"
        return json.dumps(v)
    with open(path, "w") as f:
        f.write(dump(level, 0) + "\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    sys.path.insert(0, here)
    import designs
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--tool", required=True, help="the oneline-levels program")
    ap.add_argument("--out", required=True, help="folder for the level files")
    ap.add_argument("--check", action="store_true",
                    help="write nothing; exit 1 when a file in --out differs from what its design makes")
    ap.add_argument("names", nargs="*", help="only these figures (default: every design)")
    args = ap.parse_args()
    if args.check:
        with tempfile.TemporaryDirectory() as scratch:
            made = write_figures(designs.DESIGNS, args.tool, scratch)
            stale = [n for n in sorted(designs.DESIGNS) if not same_file(os.path.join(scratch, n + ".json"),
                                                                          os.path.join(args.out, n + ".json"))]
        for n in stale:
            print(f"{os.path.join(args.out, n + '.json')}: differs from its design in designs.py (run author.py)")
        print(f"{made - len(stale)} of {len(designs.DESIGNS)} figures in {args.out} match their designs")
        sys.exit(1 if stale or made < len(designs.DESIGNS) else 0)
    chosen = designs.DESIGNS
    if args.names:
        unknown = set(args.names) - set(chosen)
        if unknown:
            sys.exit("author.py: no design named " + ", ".join(sorted(unknown)))
        chosen = {n: chosen[n] for n in args.names}
    made = write_figures(chosen, args.tool, args.out)
    print(f"{made} of {len(chosen)} figures written to {args.out}")
    sys.exit(0 if made == len(chosen) else 1)


def write_figures(chosen, tool, folder):
    """Writes each design as a level file with its hint; returns how many have a one-stroke route."""
    made = 0
    for name, strokes in chosen.items():
        path = os.path.join(folder, name + ".json")
        write_level(path, level_json(name, strokes))
        run = subprocess.run([tool, "solve", path, "--hint"], capture_output=True, text=True)
        if run.returncode != 0:
            print(f"{path}: no one-stroke route: {run.stdout.strip()} {run.stderr.strip()}")
            continue
        os.chmod(path, 0o644)  # shipped data, readable by everyone
        made += 1
    return made


def same_file(a, b):
    try:
        with open(a, "rb") as x, open(b, "rb") as y:
            return x.read() == y.read()
    except OSError:
        return False


if __name__ == "__main__":
    main()
