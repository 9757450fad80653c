#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The end states of a few trials against Golly's bgolly on the same bounded
# universe: a glider that misses, the eaten glider, gliders that annihilate,
# collisions that settle still and with period 2, one that runs on (golly.py
# says how).
# Skipped, and saying so, where bgolly is missing (Debian's package golly).
source "$(dirname "$0")/search.bash" "$1" "$2"
command -v bgolly >/dev/null || { echo "SKIP: no bgolly (apt-get install golly)"; exit 77; }
for s in eater two-gliders glider-block glider-beehive; do
  printf '%s\nkeep all\n' "$(grep -v '^keep' "$examples/$s.search")" >"$s.search"
  cp "$examples"/*.rle .
  "$bin" --search "$s.search" --out "$s" --jobs 4 2>/dev/null || fail "$s did not run"
done
# The first trial of the first outcome of a class (and period).
first() { awk -F, -v c="$2" -v p="$3" 'NR > 1 && $4 == c && (p == "" || $5 == p) { print $3; exit }' "$1/outcomes.csv"; }
eaten=$(awk -F, 'NR > 1 && $6 == "settles" && $9 == 7 && $14 == 1 { print $1; exit }' eater/trials.csv)
python3 "$here/golly.py" eater "$eaten" "$(first eater settles 2)" "$(first eater runs-on '')" || fail "eater"
python3 "$here/golly.py" two-gliders "$(first two-gliders dies '')" "$(first two-gliders settles 1)" || fail "two gliders"
python3 "$here/golly.py" glider-block "$(first glider-block no-interaction '')" "$(first glider-block settles 1)" "$(first glider-block settles 2)" "$(first glider-block dies '')" || fail "glider and block"
python3 "$here/golly.py" glider-beehive "$(first glider-beehive runs-on '')" || fail "glider and beehive"
echo "search golly passed"
