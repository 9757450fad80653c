#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Life 1.05 and 1.06 through the program's --convert: a Gosper glider gun as a
# 1.05 file of two blocks and as a 1.06 list (reversed, a cell repeated, CR LF)
# converts to the very .kv its RLE gives (which the convert scenario reads and
# steps), a .kv goes out to both versions and back byte for byte, a torus's
# rule is read with a note and status 0, and another rule is refused.
source "$(dirname "$0")/scenario.bash" "$1"

gun_rows="........................O
......................O.O
............OO......OO............OO
...........O...O....OO............OO
OO........O.....O...OO
OO........O...O.OO....O.O
..........O.....O.......O
...........O...O
............OO"
printf 'x = 36, y = 9, rule = B3/S23\n%s\n' \
  '24bo$22bobo$12b2o6b2o12b2o$11bo3bo4b2o12b2o$2o8bo5bo3b2o$2o8bo3bob2o4bobo$10bo5bo7bo$11bo3bo$12b2o!' \
  > gun.rle
# 1.05: the first four rows in one block, the other five in a second below it,
# rows ending at their last live cell.
{
  printf '#Life 1.05\n#D Gosper glider gun\n#N\n#P -18 -4\n'
  head -4 <<<"$gun_rows" | sed 's/\.*$//; s/O/*/g'
  printf '#P -18 0\n'
  tail -5 <<<"$gun_rows" | sed 's/\.*$//; s/O/*/g'
} > gun.lif
# 1.06: every live cell, last first, the first one twice, in CR LF lines.
{
  printf '#Life 1.06\r\n'
  awk '{ for (i = 1; i <= length($0); i++) if (substr($0, i, 1) == "O") print i - 1000, NR + 5000 }' \
    <<<"$gun_rows" | tac | sed '1p' | sed 's/$/\r/'
} > gun.life

"$bin" --convert gun.rle gun.rle.kv || fail "--convert gun.rle: status $?"
for src in gun.lif gun.life; do
  "$bin" --convert "$src" "$src.kv" 2> err.log || fail "--convert $src: status $?"
  [ ! -s err.log ] || fail "$src: $(cat err.log)"
  cmp -s "$src.kv" gun.rle.kv || fail "$src converts otherwise than gun.rle"
done
for out in back.lif back.life; do
  "$bin" --convert gun.rle.kv "$out" && "$bin" --convert "$out" "$out.kv" || fail "$out round trip"
  cmp -s "$out.kv" gun.rle.kv || fail "$out: .kv -> Life -> .kv changed the file"
done
head -1 back.lif | grep -qx '#Life 1.05' || fail "back.lif is not Life 1.05"
head -1 back.life | grep -qx '#Life 1.06' || fail "back.life is not Life 1.06"

# A pattern of a collection for a torus: its cells, and a note that the grid goes.
printf '#Life 1.05\n#D on a torus of 72 by 48\n#R B3/S23:T72,48\n#P -18 -4\n' > torus.lif
sed 's/O/*/g' <<<"$gun_rows" >> torus.lif
"$bin" --convert torus.lif torus.kv 2> err.log || fail "the torus: status $?"
grep -qx "brindlex: torus.lif line 3: the rule's bounded grid :T72,48 is not kept; the cells are taken into the universe, which is bounded by a dead frame" err.log ||
  fail "the torus's note: $(cat err.log)"
cmp -s torus.kv gun.rle.kv || fail "the torus's gun differs"

# Another rule is refused as RLE's is, and nothing is written.
printf '#Life 1.06\n#R 23/36\n0 0\n' > highlife.life
status=0
"$bin" --convert highlife.life highlife.kv 2> err.log || status=$?
[ $status -eq 4 ] || fail "another rule: status $status"
grep -qx "brindlex: highlife.life line 2: the rule 23/36 is not Conway's Life (B3/S23)" err.log ||
  fail "another rule: $(cat err.log)"
[ ! -e highlife.kv ] || fail "a refusal left a file"
echo "convert_life scenario passed"
