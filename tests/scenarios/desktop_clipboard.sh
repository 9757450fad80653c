#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The window's clipboard and drops at their edges, under Xvfb: RLE texts of
# 1, 3 and 15 MiB put on the clipboard with xclip (which sends the larger ones
# in pieces, the INCR transfer) come in whole with Ctrl+V, and Ctrl+C gives
# each pattern back; one of 17 MiB is refused as over 16 MiB, never as an
# empty clipboard. A file dropped during the start-up title, and one whose
# name holds an escape sequence, are refused with a beep and the reason on
# standard error, the name quoted. Every step waits for what shows it done.
source "$(dirname "$0")/window.bash"
desktop_scenario "$1"
start_xvfb "$dir" || fail "Xvfb did not start: $(cat xvfb.log)"
export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

# until SECONDS CONDITION...: true as soon as the condition holds, polled.
until_true() {
  local tries=$(($1 * 10))
  shift
  for _ in $(seq "$tries"); do
    "$@" && return 0
    kill -0 "$pid" 2>/dev/null || fail "the window run ended: $(cat out.log)"
    sleep 0.1
  done
  return 1
}
said() { grep -qF -- "$1" out.log; }

# An RLE of exactly SIZE bytes: a pattern of ROWS rows, each two live cells
# apart, after as many comment lines as make up the size.
rle_of() {
  python3 - "$@" <<'PY'
import sys
size, rows, out = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
body = "x = 5, y = %d, rule = B3/S23\n" % rows + "$".join(["obobo"] * rows) + "!\n"
comment = "#C " + "x" * 76 + "\n"
pad = size - len(body)
text = comment * (pad // len(comment))
rest = pad - len(text)
text += "#" + "x" * (rest - 2) + "\n" if rest >= 2 else "\n" * rest
open(out, "w").write(text + body)
assert len(text + body) == size
PY
}
rle_of $((1 << 20)) 11 1.rle
rle_of $((3 << 20)) 13 3.rle
rle_of $((15 << 20)) 15 15.rle
rle_of $((17 << 20)) 17 17.rle
printf 'x = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n' > glider.rle
printf 'x = 3, y = 1, rule = B34/S34\n3o!\n' > $'bad\e[31mred.rle'

mkdir run
(cd run && exec "$bin" --scale 1) > out.log 2>&1 &
pid=$!
wid=
find_window() { wid=$(xdotool search --name '^Brindlex$' 2>/dev/null | head -1) && [ -n "$wid" ]; }
until_true 20 find_window || fail "no window appeared"

# During the title a drop is refused, and said to be.
"$drop_tool" "$wid" "$dir/glider.rle" || fail "the drag source could not drop glider.rle"
until_true 20 said "glider.rle is not placed: the start-up title is still showing" ||
  fail "a drop during the title is not refused on stderr: $(cat out.log)"

# The command level answers Ctrl+C with an empty cut buffer.
xdotool windowfocus --sync "$wid"
at_command_level() {
  xdotool key ctrl+c
  until_true 1 said "the cut buffer is empty"
}
until_true 30 at_command_level || fail "the command level never answered Ctrl+C: $(cat out.log)"

# A name with an escape sequence reaches standard error quoted.
"$drop_tool" "$wid" "$dir/"$'bad\e[31mred.rle' || fail "the drag source could not drop bad*red.rle"
until_true 20 said 'bad\x1B[31mred.rle' || fail "the escape sequence is not quoted: $(cat -v out.log)"
if grep -q $'\e' out.log; then fail "an escape character reached stderr: $(cat -v out.log)"; fi

# What the clipboard gives back once Ctrl+C has answered: our RLE, not theirs.
copied() {
  timeout 10 xclip -selection clipboard -o 2>/dev/null | head -c 64 > head.txt || true
  grep -q '^#C .*Brindlex' head.txt
}
"$bin" --convert glider.rle glider.cells >/dev/null
for size in 1 3 15; do
  "$bin" --convert $size.rle want-$size.cells >/dev/null || fail "--convert $size.rle"
  xclip -selection clipboard -i $size.rle
  xdotool key ctrl+v ctrl+c
  until_true 60 copied || fail "$size MiB: Ctrl+C never answered: $(cat out.log)"
  timeout 60 xclip -selection clipboard -o > got-$size.rle || fail "xclip -o gave nothing back"
  "$bin" --convert got-$size.rle got-$size.cells >/dev/null || fail "--convert of the copied RLE"
  [ "$(grep -v '^!' got-$size.cells)" = "$(grep -v '^!' want-$size.cells)" ] ||
    fail "$size MiB: the cut buffer holds other cells: $(cat got-$size.rle) ($(cat out.log))"
  echo "$size MiB: taken whole"
done
! said "clipboard holds no text" || fail "a clipboard with text was called empty: $(cat out.log)"

xclip -selection clipboard -i 17.rle
xdotool key ctrl+v
until_true 60 said "brindlex: the clipboard holds more than 16 MiB" ||
  fail "17 MiB is not refused as over 16 MiB: $(cat out.log)"
! said "clipboard holds no text" || fail "17 MiB was called empty: $(cat out.log)"
echo "17 MiB: refused as over 16 MiB"

xdotool key Escape y
for _ in $(seq 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "exit status $status: $(cat out.log)"
echo "desktop clipboard scenario passed"
