#!/usr/bin/env bash
# The desktop window's frames at 1080x1920 under a virtual display: the game runs a scripted stretch
# of play (bench/window-play.json: the splash, the consent form, level 1 traced and celebrated,
# Continue, the settings, the shop) with --frame-log, and beside it, in the same
# run, tools/window-baseline/bare-window clears and presents a window of the same size. Prints the
# goals: p95 of draw+present within 2x the bare pair's, no frame over 8 ms after the first, the
# first frame within 3x.
#
# usage: bench/window-frames.sh [BUILD_DIR]   (a Release build, default build/rel; needs xvfb-run)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [[ "${1:-}" == -h || "${1:-}" == --help ]]; then
  cat <<'TEXT'
usage: bench/window-frames.sh [BUILD_DIR]
Runs the game in a 1080x1920 window under a virtual display through a scripted stretch of play
(bench/window-play.json) with --frame-log, beside tools/window-baseline/bare-window clearing and
presenting a window of the same size in the same run, and prints the goals: p95 of draw+present
within 2x the bare pair's, no frame over 8 ms after the first, the first frame within 3x.
BUILD_DIR is a Release build (default build/rel). Needs xvfb-run.
TEXT
  exit 0
fi
build=${1:-$root/build/rel}
for b in "$build/oneline" "$build/tools/window-baseline/bare-window"; do
  [[ -x $b ]] || { echo "window-frames: $b is missing: build $build first" >&2; exit 1; }
done
command -v xvfb-run >/dev/null || { echo "window-frames: xvfb-run is missing (apt-get install xvfb)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy
screen="-screen 0 1088x1928x24"
xvfb-run -a -s "$screen" "$build/oneline" --window 1080x1920 --data-dir "$work/data" --quiet \
  --script "$root/bench/window-play.json" --frame-log "$work/game.jsonl"
# The game draws in software into the window's surface, shown without GL, by itself under a display
# whose GL runs on the processor (as Xvfb's does); the bare window is told to do the same.
SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 xvfb-run -a -s "$screen" "$build/tools/window-baseline/bare-window" --window 1080x1920 --frames 600 \
  --frame-log "$work/bare.jsonl" 2>/dev/null
python3 - "$work/game.jsonl" "$work/bare.jsonl" "$(nproc)" <<'PY'
import json, sys
game = [json.loads(l) for l in open(sys.argv[1])]
bare = [json.loads(l) for l in open(sys.argv[2])][30:]  # past the window's first frames
def pct(xs, p):
    s = sorted(xs)
    return s[min(len(s) - 1, int(len(s) * p))]
shown = [f for f in game if f["presented"]]
first, rest = shown[0], shown[1:]
total = lambda f: f["draw_ms"] + f["present_ms"]
bare_p95 = pct([total(f) for f in bare], 0.95)
bare_med = pct([total(f) for f in bare], 0.5)
g95 = pct([total(f) for f in rest], 0.95)
worst = max(rest, key=total)
whole = [f for f in rest if f["whole"]]
big = [f for f in rest if f["rows"] >= 960]
print(f"window 1080x1920 under Xvfb, {sys.argv[3]} cores; {len(game)} frames run, {len(shown)} presented, "
      f"{len(big)} of them drawing half the rows or more ({len(whole)} whole)")
print(f"bare clear + present: median {bare_med:.2f} ms, p95 {bare_p95:.2f} ms ({len(bare)} frames)")
def goal(ok): return "met" if ok else "not met"
print(f"draw+present p95 after the first frame: {g95:.2f} ms = {g95 / bare_p95:.2f}x the bare pair (goal <= 2x: {goal(g95 <= 2 * bare_p95)})")
print(f"slowest frame after the first: {total(worst):.2f} ms (frame {worst['frame']}, {worst['rows']} rows; goal <= 8 ms: {goal(total(worst) <= 8)})")
print(f"first frame: {total(first):.2f} ms = {total(first) / bare_p95:.2f}x (goal <= 3x: {goal(total(first) <= 3 * bare_p95)})")
if big:
    print(f"frames drawing half the rows or more: median {pct([total(f) for f in big], 0.5):.2f} ms, p95 {pct([total(f) for f in big], 0.95):.2f} ms")
print(f"present alone: median {pct([f['present_ms'] for f in rest], 0.5):.3f} ms, bare {pct([f['present_ms'] for f in bare], 0.5):.3f} ms")
PY
