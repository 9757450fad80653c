# SPDX-License-Identifier: MIT
# Sourced by the window scenarios and bench/window_bench.sh: an Xvfb of its
# own to run the real window on, and (for the scenarios) starting the window
# run, checking what the X server shows of it and ending it through Quit.
# Defines functions only; a scenario calls window_scenario "$1" first.

# start_xvfb DIR [FBDIR]: an Xvfb of 1400 x 900 at 24 bits on a free display,
# its process in $xpid, DISPLAY set; with FBDIR its screen is also the file
# FBDIR/Xvfb_screen0. Returns 1 (its log in DIR/xvfb.log) when it does not start.
start_xvfb() {
  local dir=$1 fbdir=${2:-}
  Xvfb -displayfd 3 -screen 0 1400x900x24 ${fbdir:+-fbdir "$fbdir"} -nolisten tcp \
    3>"$dir/display" 2>"$dir/xvfb.log" &
  xpid=$!
  for _ in $(seq 100); do [ -s "$dir/display" ] && break; sleep 0.1; done
  [ -s "$dir/display" ] || return 1
  export DISPLAY=:$(head -1 "$dir/display")
}

# window_scenario PROGRAM: the program in $bin, the scenarios' folder in
# $here, a scratch directory as the current one (removed at the end with the
# runs), and an Xvfb with its screen in fb/; skipped (status 77) without
# Xvfb or xdotool.
window_scenario() {
  set -euo pipefail
  bin=$(realpath "$1")
  here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
  for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
  done
  dir=$(mktemp -d)
  xpid= pid=
  trap window_cleanup EXIT
  cd "$dir"
  mkdir fb
  start_xvfb "$dir" fb || fail "Xvfb did not start: $(cat xvfb.log)"
  # The software renderer and no sound: the same on every machine.
  export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 SDL_AUDIODRIVER=dummy
  # The system's X and SDL libraries keep memory to the end; only ours is checked.
  export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
}

window_cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null || true
  rm -rf "$dir"
}

fail() { echo "FAIL: $*"; exit 1; }

# pictures NAME: script lines for headless `screen` dumps NAME-1.png to
# NAME-8.png, at several moments within two blinks of the magnifier, so that
# both of its phases are there.
pictures() { for i in 1 2 3 4 5 6 7 8; do echo "screen $1-$i.png"; echo "frames 5"; done; }

# start ARGS...: the window run, its window in $wid, the demonstration over.
start() {
  "$bin" "$@" > out.log 2>&1 &
  pid=$!
  wid=
  for _ in $(seq 200); do
    wid=$(xdotool search --name '^Brindlex$' 2>/dev/null | head -1) && [ -n "$wid" ] && break
    kill -0 "$pid" 2>/dev/null || fail "the window run ended early: $(cat out.log)"
    sleep 0.1
  done
  [ -n "$wid" ] || fail "no window appeared"
  xdotool windowfocus --sync "$wid"
  # Let the demonstration end and the main loop settle.
  sleep 4
}

# check_screen NAME POINTER [fit]: the window as the X server shows it is one
# of the headless pictures NAME-*.png, the pointer's hot spot at POINTER
# ("none", or "X,Y" in the driver's pixels); with fit, the picture filling the
# window in 4:3. The screen is copied again a few times, as a copy can catch
# the window half way through drawing a frame.
check_screen() {
  local why=
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  for _ in $(seq 10); do
    cp fb/Xvfb_screen0 screen.xwd
    why=$(python3 "$here/screen_check.py" ${3:+--$3} screen.xwd "$X" "$Y" "$WIDTH" "$HEIGHT" "$2" \
      "$1"-*.png) && return 0
    sleep 0.2
  done
  fail "on the X server: ${why#FAIL: }"
}

# quit: Esc opens the Quit menu; Yes ends the program with status 0.
quit() {
  xdotool key Escape
  sleep 0.5
  kill -0 "$pid" 2>/dev/null && xdotool key y
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "the program did not end after Esc and y"
  local status=0
  wait "$pid" || status=$?
  pid=
  [ "$status" -eq 0 ] || fail "exit status $status: $(cat out.log)"
}
