#!/usr/bin/env bash
# Prints each performance figure beside its baseline measured in the same run, the ratio and the
# goal: the software frame (DrawBench) and, under a virtual display, the window's start, idle CPU
# and memory (window-bench against bare-window).
# usage: bench/run-perf.sh [BUILD_DIR [window-bench options]]
#   BUILD_DIR: a Release build with the benchmarks (default build/rel); options such as
#   --runs 15 --idle-seconds 5 go to window-bench.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [[ "${1:-}" == -h || "${1:-}" == --help ]]; then
  cat <<'TEXT'
usage: bench/run-perf.sh [BUILD_DIR [window-bench options]]
Prints each performance figure beside its baseline measured in the same run, the ratio and the
goal: the software frame (DrawBench), the headless trace (TraceBench) and, under a virtual
display, the window's start, idle CPU and memory (window-bench against bare-window). BUILD_DIR is
a Release build with the benchmarks (default build/rel); options such as --runs 15
--idle-seconds 5 go to window-bench. Needs xvfb-run.
TEXT
  exit 0
fi
build=${1:-$root/build/rel}
shift || true

for f in bench/DrawBench bench/TraceBench tools/window-baseline/window-bench tools/window-baseline/bare-window oneline; do
  if [[ ! -x "$build/$f" ]]; then
    echo "run-perf: $build/$f is missing; build first:" >&2
    echo "  cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release && ninja -C build/rel" >&2
    exit 1
  fi
done
if ! command -v xvfb-run >/dev/null; then
  echo "run-perf: xvfb-run is missing (scripts/setup installs it)" >&2
  exit 1
fi

echo "software frame (DrawBench, medians of 9):"
"$build/bench/DrawBench" --benchmark_filter='BM_BareFrame|BM_SceneFrame|BM_PlayFrame' 2>/dev/null |
  sed -n '/^| figure/,$p'

echo
echo "headless trace of the largest figure a level may hold, 499 edges (TraceBench; /1 adds the three camera searches a frame the runner used to make):"
"$build/bench/TraceBench" 2>/dev/null | grep -o 'BM_TraceFigure/[0-9].*' | sed 's/ \+/ /g'

data=$(mktemp -d /tmp/oneline-perf-XXXXXX)
trap 'rm -rf "$data"' EXIT
# The consent form is answered and the how-to-play panel closed once in this data folder, so the
# idle figure is the play scene itself.
echo '[{"wait": 0.2}, {"press": "HowToPlayCloseButton"}, {"wait": 0.2}]' >"$data/close-how-to-play.json"
"$build/oneline" --headless --quiet --consent accept --data-dir "$data" --scene 1 --script "$data/close-how-to-play.json"
echo
echo "window (virtual display; the game's data in $data):"
xvfb-run -a -s "-screen 0 1280x1024x24" "$build/tools/window-baseline/window-bench" --game "$build/oneline" \
  --bare "$build/tools/window-baseline/bare-window" --data-dir "$data" "$@"
