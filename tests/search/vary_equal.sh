#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A search's trials start exactly where Vary's do: an R-pentomino beside a
# block is varied over a Range marked bottom-right to top-left, in two
# phases, once by Vary in a headless run that saves every trial with `S`,
# and once by --search; every trial's trial-NNNNNN.kv must equal the file
# Vary's Save wrote for it, byte for byte.
source "$(dirname "$0")/search.bash" "$1" "$2"
python3 - <<'PY'
cells = {(90, 110), (90, 111), (91, 110), (91, 111),                        # a block
         (100, 101), (100, 102), (101, 100), (101, 101), (102, 101)}     # the R-pentomino
rows = ["".join("*" if (r, c) in cells else " " for c in range(199)).rstrip() for r in range(198)]
open("u.kv", "w", newline="").write("@ 0, 0 - 197, 198\r\n" + "".join(r + "\r\n" for r in rows))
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
[ "$(grep -o '"curs_row": [0-9]*' start.json)" = '"curs_row": 100' ] || fail "the cursor did not start at row 100"
cat >equal.search <<'SEARCH'
universe u.kv
region 100, 100 - 102, 102
range 104, 105 - 102, 102
phases 2
gens 3
period 1
SEARCH
"$bin" --search equal.search --out report --jobs 3 2>/dev/null
[ "$(($(wc -l <report/trials.csv) - 1))" -eq 24 ] || fail "the search has $(wc -l <report/trials.csv) lines"
for t in $(seq 0 23); do
  kv=report/$(printf 'trial-%06d.kv' "$t")
  [ -f "t$t.kv" ] || fail "Vary saved no t$t.kv"
  [ -f "$kv" ] || fail "trial $t is no outcome's first trial: no $kv"
  cmp -s "t$t.kv" "$kv" || fail "trial $t: $kv differs from Vary's t$t.kv"
  printf 'trial %2d  dr %2s dc %2s phase %s  %s = Vary Save t%s.kv\n' "$t" \
    "$(trial_field report "$t" dr)" "$(trial_field report "$t" dc)" \
    "$(trial_field report "$t" phase)" "$kv" "$t"
done
echo "search vary_equal passed"
