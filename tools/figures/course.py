#!/usr/bin/env python3
"""Orders the figures of levels/figures into the course of levels/catalogue.json.

    tools/figures/course.py --tool build/rel/oneline-levels [--levels levels] [--count 150]

Designed figures (every file not named gen*) come first, easiest first by the grade the level tool
gives; generated figures that are mirror-symmetric and without dangling tails fill in among the last
third, only as many as the designed figures leave room for. Along the way: levels 1-3 are the
simplest figures; from level 4 on every ten levels in a row hold at least five with exactly two odd
corners; no letter or number follows another while other figures are at hand; at most four plain
loops come among the first 27; the first curves arrive at level 6, the first crossing figure at 10,
the first corner passed twice at 14 and the first hard level at 18 (then every tenth level, or as
soon after as a figure fits). A hard level is a figure with two odd corners, graded above everything
since the hard level before and the most difficult of the next few by grade. No figure falls below
60% of the median edge count of the ten before it. Check the result with "oneline-levels course".
"""
import argparse
import json
import os
import re
import subprocess
import sys

FIRST_CURVE, FIRST_CROSSING, FIRST_TWICE, FIRST_HARD = 6, 10, 14, 18  # levels, counted from 1
HARD_EVERY = 10
OPENING, OPENING_LOOPS = 27, 4
HARD_LOOK_AHEAD = 14
SPREAD = 6
SPARE_GENERATED = 5  # in case a designed figure finds no place

COLOURS = [("#FF6B6B", "#FFD93D"), ("#4FACFE", "#00F2FE"), ("#43E97B", "#38F9D7"), ("#FA709A", "#FEE140"),
           ("#A18CD1", "#FBC2EB"), ("#F6D365", "#FDA085"), ("#5EE7DF", "#B490CA"), ("#FF9A9E", "#FECFEF"),
           ("#667EEA", "#764BA2"), ("#F093FB", "#F5576C")]

STATS = re.compile(r"edges (\d+), corners (\d+), odd corners (\d+), valid starts (\d+), difficulty ([\d.]+), "
                   r"grade ([\d.]+)")


def describe(tool, path):
    with open(path) as f:
        level = json.load(f)
    run = subprocess.run([tool, "stats", path], capture_output=True, text=True)
    m = STATS.search(run.stdout)
    if not m:
        sys.exit(f"course.py: no stats for {path}: {run.stdout}{run.stderr}")
    edges, corners, odd = int(m.group(1)), int(m.group(2)), int(m.group(3))
    degree = [0] * corners
    for p in level["paths"]:
        degree[p["corners"][0]] += 1
        degree[p["corners"][1]] += 1
    valid = subprocess.run([tool, "validate", path], capture_output=True, text=True).returncode == 0
    key = "spline" if level.get("useSpline") else "points"
    curved = any(len(p.get(key, p.get("points", []))) > 2 for p in level["paths"])
    return {
        "file": os.path.basename(path), "edges": edges, "odd": odd, "difficulty": float(m.group(5)),
        "grade": float(m.group(6)), "generated": os.path.basename(path).startswith("gen"),
        "loop": all(d == 2 for d in degree), "tail": 1 in degree, "twice": any(d >= 4 for d in degree),
        "curve": curved, "crossing": level.get("crossings", False) and crosses(level, key), "valid": valid,
        "symmetric": symmetric(level, key),
    }


def symmetric(level, key, tolerance=0.05):
    """Its own mirror image about the vertical line through the middle of its corners (as the level
    tool's course check sees it): every corner and every edge's middle point has a mirror."""
    xs = [c["position"][0] for c in level["corners"]]
    axis = (min(xs) + max(xs)) / 2

    def near(p, q, t):
        return abs(p[0] - q[0]) <= t and abs(p[1] - q[1]) <= t
    corners = [c["position"] for c in level["corners"]]
    image = []
    for p in corners:
        m = [2 * axis - p[0], p[1]]
        j = next((j for j, q in enumerate(corners) if near(m, q, tolerance)), None)
        if j is None:
            return False
        image.append(j)
    for e in level["paths"]:
        pts = e.get(key, e.get("points"))
        mid = pts[len(pts) // 2]
        m = [2 * axis - mid[0], mid[1]]
        ends = {image[e["corners"][0]], image[e["corners"][1]]}
        if not any(set(f["corners"]) == ends and any(near(m, q, 3 * tolerance) for q in f.get(key, f.get("points")))
                   for f in level["paths"]):
            return False
    return True


def crosses(level, key):
    def orient(p, q, r):
        return (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0])
    paths = level["paths"]
    for i, a in enumerate(paths):
        for b in paths[i + 1:]:
            if set(a["corners"]) & set(b["corners"]):
                continue
            pa, pb = a.get(key, a.get("points")), b.get(key, b.get("points"))
            for p, q in zip(pa, pa[1:]):
                for r, s in zip(pb, pb[1:]):
                    if orient(p, q, r) * orient(p, q, s) < 0 and orient(r, s, p) * orient(r, s, q) < 0:
                        return True
    return False


def glyph(f):
    return f["file"].startswith(("letter-", "number-"))


def allowed(f, level, placed):
    """Whether figure f may stand at `level` (from 1) after the figures `placed`."""
    if f["curve"] and level < FIRST_CURVE or f["crossing"] and level < FIRST_CROSSING:
        return False
    if f["twice"] and level < FIRST_TWICE:
        return False
    for first, feature in ((FIRST_CURVE, "curve"), (FIRST_CROSSING, "crossing"), (FIRST_TWICE, "twice")):
        if level == first and not f[feature]:
            return False
    if level <= OPENING and f["loop"] and sum(p["loop"] for p in placed) >= OPENING_LOOPS:
        return False
    # after the first three, a plain loop in the opening only as the first crossing figure
    if 3 < level <= OPENING and f["loop"] and not (level == FIRST_CROSSING and f["crossing"]):
        return False
    # every ten levels in a row from level 4 on hold at least five with exactly two odd corners
    if level >= 4 and f["odd"] != 2:
        start = max(4, level - 9)
        have = sum(p["odd"] == 2 for p in placed[start - 1:])
        if have + (start + 9 - level) < 5:
            return False
    # the level before a new idea has two odd corners, so the new idea itself is free to have none
    if level + 1 in (FIRST_CURVE, FIRST_CROSSING, FIRST_TWICE) and f["odd"] != 2:
        return False
    if len(placed) >= 10:
        before = sorted(p["edges"] for p in placed[-10:])
        if f["edges"] < 0.6 * (before[4] + before[5]) / 2:
            return False
    return True


def order(figures, count):
    designed = sorted((f for f in figures if not f["generated"]), key=lambda f: f["grade"])
    # about as many generated figures as the designed ones leave room for, the hardest of them
    needed = max(0, count - len(designed)) + SPARE_GENERATED
    generated = sorted((f for f in figures if f["generated"]), key=lambda f: f["grade"])
    generated = generated[max(0, len(generated) - needed):] if needed else []
    first_generated = count - count // 3 + 1
    placed, hard = [], []
    since_hard = 0.0
    next_hard = FIRST_HARD
    for level in range(1, count + 1):
        pool = designed + (generated if level >= first_generated else [])
        pool.sort(key=lambda f: f["grade"])
        choice = None
        is_hard = False
        if level >= next_hard:
            fits = [f for f in pool if f["odd"] == 2 and f["grade"] >= since_hard and allowed(f, level, placed)]
            fits = fits[:HARD_LOOK_AHEAD]
            if fits:  # else the hard level waits for a figure that makes one
                choice = max(fits, key=lambda f: (f["difficulty"], -f["grade"]))
                is_hard = True
                next_hard = level + HARD_EVERY
        if choice is None:
            fits = [f for f in pool if allowed(f, level, placed)]
            # letters and numbers take turns with other figures
            if placed and glyph(placed[-1]) and any(not glyph(f) for f in fits[:SPREAD]):
                fits = [f for f in fits if not glyph(f)]
            choice = fits[0] if fits else None
            # figures with no odd corner take their turn while there is room, so they do not pile up
            even = [f for f in fits[:SPREAD] if f["odd"] != 2]
            if even and sum(p["odd"] == 2 for p in placed[-9:]) >= 6:
                choice = even[0]
        if choice is None:
            left = " ".join(f"{f['file']}:{f['odd']}:{f['edges']}" for f in pool)
            sys.exit(f"course.py: no figure fits level {level}; left: {left}")
        (designed if choice in designed else generated).remove(choice)
        placed.append(choice)
        hard.append(is_hard)
        since_hard = 0.0 if is_hard else max(since_hard, choice["grade"])
    return placed, hard


def entry(f, hard, index):
    start, end = COLOURS[index % len(COLOURS)]
    time = min(80.0, 30.0 + 5 * round(f["edges"] * 1.5 / 5))
    return {"drawLineColor": {"alphaKeys": [{"alpha": 1.0, "time": 0.0}, {"alpha": 1.0, "time": 1.0}],
                              "colorKeys": [{"color": start, "time": 0.0}, {"color": end, "time": 1.0}]},
            "isHardLevel": hard, "level": "figures/" + f["file"], "lvlTime": min(90.0, time + (15 if hard else 0))}


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--tool", required=True)
    ap.add_argument("--levels", default="levels")
    ap.add_argument("--count", type=int, default=150)
    args = ap.parse_args()
    folder = os.path.join(args.levels, "figures")
    figures = [describe(args.tool, os.path.join(folder, n)) for n in sorted(os.listdir(folder)) if n.endswith(".json")]
    usable = [f for f in figures if f["valid"] and not (f["generated"] and (f["tail"] or not f["symmetric"]))]
    placed, hard = order(usable, args.count)
    text = "{\n  \"levels\": [\n" + ",\n".join(
        "    " + json.dumps(entry(f, h, i), separators=(",", ":")) for i, (f, h) in enumerate(zip(placed, hard))) + \
        "\n  ]\n}\n"
    with open(os.path.join(args.levels, "catalogue.json"), "w") as out:
        out.write(text)
    unused = sorted(f["file"] for f in figures if f not in placed)
    print(f"{len(placed)} levels; {len(unused)} figures left out: {' '.join(unused)}")


if __name__ == "__main__":
    main()
