# SPDX-License-Identifier: MIT
# Sourced by the window scenarios: an Xvfb of its own to run the real window
# on, starting the window run, checking what the X server shows of it and
# ending it through Quit.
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

# desktop_scenario PROGRAM: as window_scenario begins, for the scenarios that
# drop files and use the clipboard: the program in $bin, the scenarios' folder
# in $here, the drag source in $drop_tool, a scratch directory as the current
# one (removed at the end with the runs); no Xvfb yet. Skipped (status 77)
# without Xvfb, xdotool, xclip, python3 or the drag source.
desktop_scenario() {
  set -euo pipefail
  bin=$(realpath "$1")
  here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
  for tool in Xvfb xdotool xclip python3; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
  done
  drop_tool=${BRINDLEX_XDND_DROP:-}
  [ -x "$drop_tool" ] || { echo "SKIP: no XDND drag source (xdnd_drop, built with X11)"; exit 77; }
  dir=$(mktemp -d)
  xpid= pid=
  trap window_cleanup EXIT
  cd "$dir"
}

fail() { echo "FAIL: $*"; exit 1; }

# pictures NAME: script lines for headless `screen` dumps NAME-1.png to
# NAME-8.png, at several moments within two blinks of the magnifier, so that
# both of its phases are there.
pictures() { for i in 1 2 3 4 5 6 7 8; do echo "screen $1-$i.png"; echo "frames 5"; done; }

# The longest a wait below gives the program before the scenario fails: far
# past what a working program needs on a busy machine, well inside ctest's
# timeout.
wait_bound=${BRINDLEX_WAIT_SECONDS:-30}

# wait_for WHAT CONDITION...: polls CONDITION until it holds, failing with
# WHAT (and the reason CONDITION last left in $why) when wait_bound seconds
# pass first or the window run ($pid) ends meanwhile. The scenarios wait for
# what shows the program has done something, never for a time.
wait_for() {
  local what=$1 end=$((SECONDS + wait_bound))
  shift
  why=
  until "$@"; do
    [ -z "${pid:-}" ] || kill -0 "$pid" 2>/dev/null ||
      fail "the window run ended while waiting for $what: $(cat "$dir/out.log" 2>/dev/null)"
    [ "$SECONDS" -lt "$end" ] || fail "waited $wait_bound s in vain for $what${why:+: ${why#FAIL: }}"
    sleep 0.1
  done
}

# f12: F12, and the picture it writes in $shot once it is there, under the
# first free name as the window chooses it.
f12() {
  local n=0
  while [ -e "$(printf 'brindlex-%03d.png' "$n")" ]; do n=$((n + 1)); done
  shot=$(printf 'brindlex-%03d.png' "$n")
  xdotool key F12
  wait_for "F12 to write $shot" test -e "$shot"
}

# is_one_of NAME PICTURE: PICTURE is byte for byte one of the headless
# pictures NAME-*.png.
is_one_of() {
  local ref
  for ref in "$1"-*.png; do cmp -s "$2" "$ref" && return 0; done
  return 1
}

# shows NAME: whether an F12 picture taken now is one of NAME-*.png; how a
# scenario waits for a screen. The picture is removed again, so that the
# names the checks count on stay free.
shows() {
  local shot status=1
  f12
  is_one_of "$1" "$shot" && status=0
  rm -f "$shot"
  why="the F12 picture is none of $1-*.png"
  return $status
}

# start REST ARGS...: the window run, its window in $wid, its standard error
# in $dir/out.log; returns once the demonstration is over, when an F12
# picture is one of the headless pictures REST-*.png of the resting screen.
start() {
  local rest=$1
  shift
  "$bin" "$@" > "$dir/out.log" 2>&1 &
  pid=$!
  wid=
  wait_for "a window named Brindlex" window_found
  xdotool windowfocus --sync "$wid"
  wait_for "the resting screen after the demonstration" shows "$rest"
}
window_found() { wid=$(xdotool search --name '^Brindlex$' 2>/dev/null | head -1) && [ -n "$wid" ]; }

# wait_title TEXT: until the window's title is TEXT.
wait_title() { wait_for "the title \"$1\"" title_is "$1"; }
title_is() {
  title=$(xdotool getwindowname "$wid")
  why="the title is \"$title\""
  [ "$title" = "$1" ]
}

# check_screen NAME POINTER [fit]: the window as the X server shows it is one
# of the headless pictures NAME-*.png, the pointer's hot spot at POINTER
# ("none", or "X,Y" in the driver's pixels); with fit, the picture filling the
# window in 4:3. The screen is copied again until it is, as a copy can catch
# the window before it has drawn what it was last asked to, or half way
# through a frame.
check_screen() {
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  wait_for "the X server to show one of $1-*.png with the pointer at $2" screen_is "$@"
}
screen_is() {
  cp fb/Xvfb_screen0 screen.xwd
  why=$(python3 "$here/screen_check.py" ${3:+--$3} screen.xwd "$X" "$Y" "$WIDTH" "$HEIGHT" "$2" \
    "$1"-*.png)
}

# quit: Esc opens the Quit menu, which reads the y typed after it (Yes) from
# the keyboard's buffer; the program ends with status 0.
quit() {
  xdotool key Escape y
  wait_for "the program to end after Esc and y" ended
  local status=0
  wait "$pid" || status=$?
  pid=
  [ "$status" -eq 0 ] || fail "exit status $status: $(cat "$dir/out.log")"
}
ended() { ! kill -0 "$pid" 2>/dev/null; }
