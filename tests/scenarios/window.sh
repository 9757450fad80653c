#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real window under Xvfb: its F12 pictures, and what the X server shows of
# it (at scale 1 with the pointer, at scale 2 without a mouse), are the
# headless run's `screen` dumps of the same screens (at rest, then after
# typing Ins and s), F12 with
# every picture name taken says so in the title, F9 records a GIF of what it
# shows (and with every name taken says so; one running at the end is
# finished), the window takes next to no
# processor time while it waits, and Esc then y ends it with status 0.
set -euo pipefail
source "$(dirname "$0")/window.bash"
window_scenario "$1"

# The resting screen, headless: after the demonstration, at several moments
# within two blinks of the magnifier, so both of its phases are there; then
# the same after Ins (a cell at the cursor) and s (Step: it dies, Gen 1).
{
  echo "frames 600"
  pictures rest
  echo "key Ins s"
  pictures step
} > ref.script
"$bin" --headless --script ref.script || fail "the headless run ended with $?"
{
  echo "frames 600"
  pictures bare
} > bare.script
"$bin" --headless --no-mouse --script bare.script || fail "the headless run ended with $?"
for a in step-*.png; do
  for b in rest-*.png; do cmp -s "$a" "$b" && fail "Ins and s left the screen as it was"; done
done

start rest --scale 1

# Processor time while it waits: below 2 % of a core over about 3 seconds
# (4 % in a sanitizer build, whose instrumentation doubles the program's share).
limit=2
grep -q libasan "/proc/$pid/maps" && limit=4
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
t0=$(ticks) s0=$(date +%s%N)
sleep 3  # the span measured, not a wait for the program
t1=$(ticks) s1=$(date +%s%N)
awk -v t="$((t1 - t0))" -v hz="$hz" -v ns="$((s1 - s0))" -v limit="$limit" 'BEGIN {
  pct = 100 * (t / hz) / (ns / 1e9)
  printf "processor time while waiting: %.2f%% of a core (limit %d%%)\n", pct, limit
  exit !(pct < limit)
}' || fail "the waiting window used too much processor time"

# F12 pictures must each be one of the headless pictures of the same moment,
# once the screen is there.
shots=0
check_pictures() {
  local i shot
  for i in 1 2 3; do
    f12
    shots=$((shots + 1))
    is_one_of "$1" "$shot" || fail "$shot differs from every headless picture of the $1 screen"
    # Spread over the magnifier's blink, so that pictures of both phases are
    # checked: sampling, not a wait for the program.
    sleep 0.3
  done
}
check_pictures rest
# A grey key and a typing key, through the window's key map.
xdotool key Insert s
wait_for "the screen after Ins and s" shows step
check_pictures step
# The pointer over the picture, at window pixel (100, 60): pixel (100, 30).
xdotool mousemove --window "$wid" 100 60
check_screen step 100,30

# With every name taken F12 writes nothing, and says why in the title for a
# few seconds and on standard error; then the title is the program's again.
for n in $(seq "$shots" 999); do : > "$(printf 'brindlex-%03d.png' "$n")"; done
before=$(ls -A)
notice="F12: no picture written: all of brindlex-000.png to brindlex-999.png are taken"
xdotool key F12
wait_title "$notice"
[ "$(ls -A)" = "$before" ] || fail "F12 with every name taken changed the directory"
grep -qxF "brindlex: $notice" out.log || fail "standard error did not say it: $(cat out.log)"
wait_title Brindlex

# F9 records what the window shows until the next F9, the title saying so
# meanwhile: three steps from the screen above (Gen 1) make a GIF of 640 x
# 400 whose frames decode, the last of them the headless picture of Gen 4.
gif_check=${BRINDLEX_GIF_CHECK:-$(dirname "$bin")/tests/gif_check}
{
  echo "frames 600"
  echo "key Ins s s s s"
  pictures four
} > four.script
"$bin" --headless --script four.script || fail "the headless run ended with $?"
xdotool key F9
wait_title "Brindlex — recording"
xdotool key s s s
# What the X server shows has been presented, and so recorded.
check_screen four 100,30
xdotool key F9
wait_title Brindlex
wait_for "F9 to write brindlex-000.gif" test -e brindlex-000.gif
"$gif_check" brindlex-000.gif four-*.png || fail "F9's recording: see above"
# With every name taken F9 records nothing, and says so as F12 does.
for n in $(seq 1 999); do : > "$(printf 'brindlex-%03d.gif' "$n")"; done
before=$(ls -A)
xdotool key F9
notice="F9: no recording written: all of brindlex-000.gif to brindlex-999.gif are taken"
wait_title "$notice"
[ "$(ls -A)" = "$before" ] || fail "F9 with every name taken changed the directory"
grep -qxF "brindlex: $notice" out.log || fail "standard error did not say it: $(cat out.log)"
wait_title Brindlex

quit

# At scale 2 without a mouse: no pointer, every pixel a block of 2 x 4.
# A recording that runs when the program ends is finished, not lost.
# (start waits with an F12 picture, which needs a free name.)
rm -f brindlex-*.gif brindlex-*.png
start bare --scale 2 --no-mouse
check_screen bare none
xdotool key F9
wait_title "Brindlex — recording"
quit
"$gif_check" brindlex-000.gif || fail "the recording running at the end: see above"
echo "window scenario passed"
