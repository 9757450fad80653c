#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A search's trials start exactly where Vary's do: an R-pentomino beside a
# block is varied over a Range marked bottom-right to top-left, in two
# phases, in the normal and the wide universe, once by Vary in a headless run
# that saves every trial with `S` and once by --search; every trial's
# trial-NNNNNN.kv must equal the file Vary's Save wrote for it, byte for byte.
source "$(dirname "$0")/search.bash" "$1" "$2"
# view | the block's top-left cell | the universe's columns
while read -r view block_row block_col cols; do
  mkdir "$view" && cd "$view"
  python3 - "$block_row" "$block_col" "$cols" <<'PY'
import sys
br, bc, cols = (int(a) for a in sys.argv[1:])
cells = {(br, bc), (br, bc + 1), (br + 1, bc), (br + 1, bc + 1),                # a block
         (100, 101), (100, 102), (101, 100), (101, 101), (102, 101)}     # the R-pentomino
rows = ["".join("*" if (r, c) in cells else " " for c in range(cols)).rstrip() for r in range(198)]
mark = "@" if cols == 199 else "!"
open("u.kv", "w", newline="").write(f"{mark} 0, 0 - 197, {cols - 1}\r\n" + "".join(r + "\r\n" for r in rows))
PY
  cp u.kv brindlex.sav
  # The Region (100,100) - (102,102) from the cursor's start at (100,100), then
  # the Range marked from (104,105) to (102,102): 3 x 4 displacements, 2 phases.
  {
    echo "frames 600"
    echo "state start.json"
    echo "key x v"
    echo "key Ins Down Down Right Right Ins"
    echo "key Down Down Right Right Right Ins Up Up Left Left Left Ins"
    echo "type 2"
    echo "key Enter"
    for t in $(seq 0 23); do
      echo "gens 2"
      echo "key x"
      echo "key S"
      echo "type t$t"
      echo "key Enter"
    done
    echo "state end.json"
  } >s.script
  "$bin" --headless --script s.script
  [ "$(grep -o '"curs_row": [0-9]*' start.json)" = '"curs_row": 100' ] || fail "$view: the cursor did not start at row 100"
  [ "$(grep -o '"lifecols": [0-9]*' start.json)" = "\"lifecols\": $cols" ] || fail "$view: not $cols columns"
  {
    echo "universe u.kv"
    echo "region 100, 100 - 102, 102"
    echo "range 104, 105 - 102, 102"
    echo "phases 2"
    echo "gens 3"
    echo "period 1"
    # No `wide`: a universe file of the wide view switches it on, as a dropped file does.
  } >equal.search
  "$bin" --search equal.search --out report --jobs 3 2>/dev/null
  [ "$(($(wc -l <report/trials.csv) - 1))" -eq 24 ] || fail "$view: the search has $(wc -l <report/trials.csv) lines"
  for t in $(seq 0 23); do
    kv=report/$(printf 'trial-%06d.kv' "$t")
    [ -f "t$t.kv" ] || fail "$view: Vary saved no t$t.kv"
    [ -f "$kv" ] || fail "$view: trial $t is no outcome's first trial: no $kv"
    cmp -s "t$t.kv" "$kv" || fail "$view: trial $t: $kv differs from Vary's t$t.kv"
    # The .rle beside it holds the same cells, for other programs.
    "$bin" --convert "${kv%.kv}.rle" "rle$t.kv" 2>/dev/null || fail "$view: ${kv%.kv}.rle does not read back"
    [ "$(tr -cd '*' <"rle$t.kv" | wc -c)" -eq "$(tr -cd '*' <"$kv" | wc -c)" ] ||
      fail "$view: ${kv%.kv}.rle holds other cells than $kv"
    printf '%s trial %2d  dr %2s dc %2s phase %s  %s = Vary Save t%s.kv (%s)\n' "$view" "$t" \
      "$(trial_field report "$t" dr)" "$(trial_field report "$t" dc)" \
      "$(trial_field report "$t" phase)" "$kv" "$t" "$(head -1 "$kv" | tr -d '\r')"
  done
  cd ..
done <<'TABLE'
normal 90 110 199
wide 90 250 287
TABLE
echo "search vary_equal passed"
