#!/usr/bin/env bash
# Idle CPU of the desktop game on the play scene under a virtual display: the game's share of one
# core over a 10 s window, median of 5 runs, beside the virtual display server's share in the same
# runs (the cost the game's frames cause there). Run by hand, not from CTest.
#
#   bench/idle-cpu.sh [BINARY] [RUNS] [SECONDS]
#
# BINARY defaults to build/rel/oneline. Needs xvfb-run (scripts/setup installs it).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build/rel/oneline}
runs=${2:-5}
seconds=${3:-10}
settle=2

if [[ ! -x "$bin" ]]; then
  echo "idle-cpu: no game binary at $bin; build it first (see README) or pass its path" >&2
  exit 1
fi
command -v xvfb-run >/dev/null || {
  echo "idle-cpu: xvfb-run is missing; run scripts/setup" >&2
  exit 1
}
tick=$(getconf CLK_TCK)

# utime + stime of a process, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

one_run() {
  local data wrapper game server log
  data=$(mktemp -d /tmp/oneline-idle-XXXXXX)
  log="$data/oneline.log"
  xvfb-run -a -s "-screen 0 1280x1024x24" "$bin" --scene 1 --data-dir "$data" --quiet >"$data/stdout" 2>&1 &
  wrapper=$!
  for _ in $(seq 200); do
    grep -qs "first frame shown" "$log" && break
    sleep 0.05
  done
  game=$(pgrep -P "$wrapper" -x oneline || true)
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

results=()
for i in $(seq "$runs"); do
  r=$(one_run)
  echo "run $i: game ${r% *}% of a core, display server ${r#* }%"
  results+=("$r")
done
game_median=$(printf '%s\n' "${results[@]}" | awk '{ print $1 }' | median)
server_median=$(printf '%s\n' "${results[@]}" | awk '{ print $2 }' | median)
echo "idle CPU on the play scene, median of $runs runs of ${seconds} s: game ${game_median}% of one core" \
  "(display server ${server_median}%)"
