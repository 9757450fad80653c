#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real window under Xvfb, a new and an old program side by side: processor
# time while it waits at the command level, and while Go runs at 60 a second
# over a 35 % soup at scale 2, with the X server's share, and the new one's frame.
# usage: window_bench.sh NEW_BRINDLEX [OLD_BRINDLEX]  (SECONDS, CORE in the environment)
set -euo pipefail
new=$(realpath "$1")
old=${2:+$(realpath "$2")}
seconds=${SECONDS_PER_FIGURE:-6}
core=${CORE:-10}
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "window: SKIP, $tool is not installed"; exit 0; }
done
dir=$(mktemp -d)
xpid= pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT

source "$(dirname "$0")/../tests/scenarios/window.bash"
start_xvfb "$dir" || { echo "window: SKIP, Xvfb did not start"; exit 0; }
export SDL_AUDIODRIVER=dummy  # the renderer is what SDL picks, as for a person

# A 35 % soup of 198 x 198 cells, loaded at start from brindlex.sav.
python3 - "$dir/brindlex.sav" <<'PY'
import random, sys
random.seed(35)
rows = ["@ 0, 0 - 197, 198"]
rows += ["".join("*" if random.random() < 0.35 else " " for _ in range(198)) for _ in range(198)]
open(sys.argv[1], "w", newline="").write("\r\n".join(rows) + "\r\n")
PY

# Processor time in nanoseconds, of all the process's threads: the scheduler's
# own account, finer than the clock ticks of /proc/PID/stat.
ticks() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ t += $1 } END { printf "%.0f\n", t }'; }

# measure BIN PHASE: prints "program% xserver%" for SECONDS of the phase
# (idle: at the command level; go: Go running), FRAME_STATS in $dir/frames.
measure() {
  local bin=$1 phase=$2 wid= t0 x0 s0 t1 x1 s1
  (cd "$dir" && BRINDLEX_FRAME_STATS="$dir/frames" exec taskset -c "$core" "$bin" --scale 2 \
    --speed 60 >"$dir/out.log" 2>&1) &
  pid=$!
  for _ in $(seq 200); do
    wid=$(xdotool search --name '^Brindlex$' 2>/dev/null | head -1) && [ -n "$wid" ] && break
    sleep 0.1
  done
  [ -n "$wid" ] || { echo "window: no window appeared: $(cat "$dir/out.log")" >&2; exit 1; }
  xdotool windowfocus --sync "$wid"
  sleep 4  # the demonstration ends, the main loop settles
  if [ "$phase" = go ]; then
    xdotool key g
    sleep 1
  fi
  t0=$(ticks "$pid") x0=$(ticks "$xpid") s0=$(date +%s%N)
  sleep "$seconds"
  t1=$(ticks "$pid") x1=$(ticks "$xpid") s1=$(date +%s%N)
  [ "$phase" = go ] && { xdotool key Escape; sleep 0.3; }
  xdotool key Escape
  sleep 0.3
  xdotool key y
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=
  awk -v t=$((t1 - t0)) -v x=$((x1 - x0)) -v ns=$((s1 - s0)) \
    'BEGIN { printf "%.2f %.2f\n", 100 * t / ns, 100 * x / ns }'
}

# frame_ms: the median present() of the last run that wrote frame statistics.
frame_ms() { [ -s "$dir/frames" ] && awk '{ print $4 }' "$dir/frames" || echo -; }

verdict() { awk -v v="$1" -v g="$2" 'BEGIN { print (v != "-" && v <= g) ? "ok" : "MISSED" }'; }

rm -f "$dir/frames"
read -r idle_new _ < <(measure "$new" idle)
idle_old=- go_old=- xgo_old=-
[ -n "$old" ] && read -r idle_old _ < <(measure "$old" idle)
rm -f "$dir/frames"
read -r go_new xgo_new < <(measure "$new" go)
frame_new=$(frame_ms)
p95_new=$([ -s "$dir/frames" ] && awk '{ print $7 " ms, " $2 " frames" }' "$dir/frames" || echo -)
frame_old=-
if [ -n "$old" ]; then
  rm -f "$dir/frames"
  read -r go_old xgo_old < <(measure "$old" go)
  frame_old=$(frame_ms)  # "-" for a program without BRINDLEX_FRAME_STATS
fi

echo "window idle  $idle_new % of a core  goal 0.50 %  $(verdict "$idle_new" 0.50)  (old $idle_old %)"
echo "window go  $go_new % of a core  goal 2.50 %  $(verdict "$go_new" 2.50)  (old $go_old %; X server $xgo_new %, old $xgo_old %)"
echo "window frame  $frame_new ms  goal 0.60 ms  $(verdict "$frame_new" 0.60)  (95th percentile $p95_new; old $frame_old ms)"
