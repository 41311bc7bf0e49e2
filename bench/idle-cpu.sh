#!/usr/bin/env bash
# Idle CPU of the desktop game on the play scene under a virtual display: the game's share of one
# core over a 10 s window, median of 5 runs, beside the virtual display server's share in the same
# runs (the cost the game's frames cause there). Run by hand, not from CTest.
#
#   bench/idle-cpu.sh [BINARY] [RUNS] [SECONDS]
#   BASELINE=OTHER_BINARY bench/idle-cpu.sh ...   # also measures another build, runs interleaved
#
# BINARY defaults to build/rel/oneline. The game starts on a fresh data folder with the consent
# form answered ahead, so the how-to-play panel is open and animating. Needs xvfb-run (scripts/setup installs it).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
usage() {
  cat <<'TEXT'
usage: bench/idle-cpu.sh [BINARY] [RUNS] [SECONDS]
Starts the desktop game (default build/rel/oneline) on the play scene under a virtual display,
on a fresh data folder with the consent form answered, and measures its idle CPU as a share of
one core over SECONDS (default 10), median of RUNS runs (default 5), beside the display server's
share. BASELINE=OTHER_BINARY measures another build in the same runs, interleaved. Needs xvfb-run.
TEXT
}
case "${1:-}" in
  -h | --help)
    usage
    exit 0
    ;;
  -*)
    echo "idle-cpu: unknown option '$1'" >&2
    usage >&2
    exit 2
    ;;
esac
bin=${1:-$root/build/rel/oneline}
runs=${2:-5}
seconds=${3:-10}
[[ "$runs" =~ ^[1-9][0-9]*$ && "$seconds" =~ ^[1-9][0-9]*$ ]] || { usage >&2; exit 2; }
settle=2

baseline=${BASELINE:-}
for b in "$bin" ${baseline:+"$baseline"}; do
  if [[ ! -x "$b" ]]; then
    echo "idle-cpu: no game binary at $b; build it first (see README) or pass its path" >&2
    exit 1
  fi
done
command -v xvfb-run >/dev/null || {
  echo "idle-cpu: xvfb-run is missing; run scripts/setup" >&2
  exit 1
}
tick=$(getconf CLK_TCK)

# utime + stime of a process, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# One measurement of the binary $1: "game% server%".
one_run() {
  local program=$1 data wrapper game server log name
  name=$(basename "$program" | cut -c1-15)  # the kernel keeps 15 characters of a command name
  data=$(mktemp -d /tmp/oneline-idle-XXXXXX)
  log="$data/oneline.log"
  xvfb-run -a -s "-screen 0 1280x1024x24" "$program" --scene 1 --consent accept --data-dir "$data" --quiet >"$data/stdout" 2>&1 &
  wrapper=$!
  for _ in $(seq 200); do
    grep -qs "first frame shown" "$log" && break
    sleep 0.05
  done
  game=$(pgrep -P "$wrapper" -x "$name" || true)
  server=$(pgrep -P "$wrapper" -x Xvfb || true)
  if [[ -z "$game" || -z "$server" ]] || ! grep -qs "first frame shown" "$log"; then
    echo "idle-cpu: the game did not show a frame; its output:" >&2
    cat "$data/stdout" "$log" >&2 2>/dev/null || true
    kill "$wrapper" 2>/dev/null || true
    wait "$wrapper" 2>/dev/null || true
    rm -rf "$data"
    return 1
  fi
  sleep "$settle"
  local g0 s0 g1 s1
  g0=$(cpu_ticks "$game")
  s0=$(cpu_ticks "$server")
  sleep "$seconds"
  g1=$(cpu_ticks "$game")
  s1=$(cpu_ticks "$server")
  # SIGTERM reaches the game as a window close; it ends its loop and exits normally.
  kill -TERM "$game"
  wait "$wrapper" || true
  awk -v g=$((g1 - g0)) -v s=$((s1 - s0)) -v t="$tick" -v d="$seconds" \
    'BEGIN { printf "%.1f %.1f\n", 100 * g / t / d, 100 * s / t / d }'
  rm -rf "$data"
}

summary() {
  local label=$1
  shift
  local game_median server_median
  game_median=$(printf '%s\n' "$@" | awk '{ print $1 }' | median)
  server_median=$(printf '%s\n' "$@" | awk '{ print $2 }' | median)
  echo "$label: idle CPU on the play scene, median of $runs runs of ${seconds} s: game ${game_median}% of one core" \
    "(display server ${server_median}%)"
}

results=()
baseline_results=()
for i in $(seq "$runs"); do
  r=$(one_run "$bin")
  echo "run $i: game ${r% *}% of a core, display server ${r#* }%"
  results+=("$r")
  if [[ -n "$baseline" ]]; then
    r=$(one_run "$baseline")
    echo "run $i, baseline: game ${r% *}% of a core, display server ${r#* }%"
    baseline_results+=("$r")
  fi
done
summary "$bin" "${results[@]}"
if [[ -n "$baseline" ]]; then summary "baseline $baseline" "${baseline_results[@]}"; fi
