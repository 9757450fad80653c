#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The classes on known cases, each found in the example searches: a glider
# that misses the block (no-interaction), two gliders that annihilate (dies),
# collisions that settle still and with period 2, the eater that eats the
# glider and survives (settles, period 1, base kept, the eater's 7 cells
# alone), and collisions still running at the last generation (runs-on).
source "$(dirname "$0")/search.bash" "$1" "$2"
for s in glider-block two-gliders eater glider-beehive; do
  "$bin" --search "$examples/$s.search" --out "$s" --jobs 4 2>/dev/null || fail "$s did not run"
done
# example | a trials.csv condition (awk, fields by number: 1 trial, 6 class,
# 7 gen, 8 period, 9 population, 10-13 box, 14 base_kept) | what it shows
while IFS='|' read -r example cond what; do
  [ -n "$example" ] || continue
  n=$(awk -F, "NR > 1 && ($cond)" "$example/trials.csv" | wc -l)
  [ "$n" -gt 0 ] || fail "$example: no trial where $what"
  echo "$example: $n trials where $what"
done <<'TABLE'
glider-block|$1 == 0 && $6 == "no-interaction" && $9 == 8|the glider misses the block (trial 0, far left of its lane) and ends as a block at the edge beside the block
glider-block|$6 == "no-interaction" && $14 == 1|the block survives a glider that misses it
two-gliders|$6 == "dies" && $9 == 0 && $7 != "" && $8 == ""|two gliders annihilate
glider-block|$6 == "settles" && $8 == 1 && $9 > 0|the collision settles into still lifes
glider-block|$6 == "settles" && $8 == 2|the collision settles with period 2
eater|$6 == "settles" && $8 == 1 && $9 == 7 && $14 == 1 && $12 - $10 == 3 && $13 - $11 == 3|the eater eats the glider: settles, period 1, base kept, the 4 x 4 eater alone
glider-beehive|$6 == "runs-on" && $7 == "" && $8 == ""|the collision still runs at gens 1000
TABLE
# The eaten trial's start is kept (keep base-kept) and holds the eater and the glider.
eaten=$(awk -F, 'NR > 1 && $6 == "settles" && $9 == 7 && $14 == 1 { print $1; exit }' eater/trials.csv)
kv=eater/$(printf 'trial-%06d.kv' "$eaten")
[ -f "$kv" ] || fail "the eaten trial's start $kv was not kept"
[ "$(tr -cd '*' <"$kv" | wc -c)" -eq 12 ] || fail "$kv holds $(tr -cd '*' <"$kv" | wc -c) cells, not the eater's 7 and the glider's 5"
# No trial of the misses is kept when keep asks for base kept only among settled ones.
awk -F, 'NR > 1 && $14 == 0 { print $15 }' eater/trials.csv | sort -u | while read -r o; do
  first=$(awk -F, -v o="$o" 'NR > 1 && $1 == o { print $3 }' eater/outcomes.csv)
  [ ! -f "eater/$(printf 'trial-%06d.kv' "$first")" ] || fail "outcome $o, base not kept, has a file"
done
echo "search classes passed"
