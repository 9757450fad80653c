#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Patterns from the community's formats: a glider and a Gosper glider gun, each
# in RLE and in plaintext (the gun also as RLE with its runs broken across
# lines and no final "!"), converted with --convert, read with Read Absolute
# and stepped 30 times, equal the same pattern drawn by hand with Ins and the
# arrows and stepped the same. A .kv goes through RLE and back byte for byte,
# and refusals leave nothing behind.
source "$(dirname "$0")/scenario.bash" "$1"

# The two patterns as a person would draw them.
glider_rows=".O.
..O
OOO"
gun_rows="........................O
......................O.O
............OO......OO............OO
...........O...O....OO............OO
OO........O.....O...OO
OO........O...O.OO....O.O
..........O.....O.......O
...........O...O
............OO"
rows_of() {
  local v=${1}_rows
  printf '%s\n' "${!v}"
}

printf '#N Glider\nx = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n' > glider.rle
printf '#N Gosper glider gun\n#O Bill Gosper\nx = 36, y = 9, rule = B3/S23\n%s\n%s\n' \
  '24bo$22bobo$12b2o6b2o12b2o$11bo3bo4b2o12b2o$2o8bo5bo3b2o$2o8bo3bob2o4bobo$10bo5bo7bo$' \
  '11bo3bo$12b2o!' > gun.rle
# Runs across line breaks (a count apart from its letter, a row over three
# lines), lines of every length, and no final "!".
printf 'x = 36, y = 9\n24bo$22bobo$12b2o6b2o12b2o$11bo3bo4b2o1\n2b2o$2o8bo5bo3b2o$2o8bo3bob2o4b\nobo$10bo5bo7bo$11bo3bo$12b2o\n' > gun-broken.rle
for name in glider gun; do
  { echo "!Name: $name"; echo '!drawn by hand'; rows_of $name; } > "$name.cells"
done

steps=30
step_keys=$(printf 's %.0s' $(seq $steps))

# read_and_step KV DIR: Read Absolute of KV alone in DIR, then Step.
read_and_step() {
  mkdir -p "$2"
  cp "$1" "$2/pat.kv"
  (cd "$2" && printf 'key r\nkey a\nkey a\ncells read0.txt\nscreen read.png\nkey %s\ncells read%d.txt\n' \
    "$step_keys" "$steps" > s.script && "$bin" --headless --script s.script) || fail "Read of $1"
}

# draw_and_step NAME DIR: the pattern drawn cell by cell at the centre of the
# universe, as --convert places it, then stepped the same.
draw_and_step() {
  local rows
  mapfile -t rows < <(rows_of "$1")
  local h=${#rows[@]} w=0 r c row=100 col=100 keys=""
  for r in "${rows[@]}"; do ((${#r} > w)) && w=${#r}; done
  local top=$(((198 - h) / 2)) left=$(((199 - w) / 2))
  for ((r = 0; r < h; r++)); do
    for ((c = 0; c < ${#rows[r]}; c++)); do
      [ "${rows[r]:c:1}" = O ] || continue
      while ((row < top + r)); do keys+=" Down"; ((row++)); done
      while ((row > top + r)); do keys+=" Up"; ((row--)); done
      while ((col < left + c)); do keys+=" Right"; ((col++)); done
      while ((col > left + c)); do keys+=" Left"; ((col--)); done
      keys+=" Ins"
    done
  done
  mkdir -p "$2"
  (cd "$2" && printf 'key%s\ncells read0.txt\nkey %s\ncells read%d.txt\n' "$keys" "$step_keys" "$steps" \
    > s.script && "$bin" --headless --script s.script) || fail "drawing $1"
}

for name in glider gun; do
  sources=("$name.rle" "$name.cells")
  [ $name = gun ] && sources+=(gun-broken.rle)
  draw_and_step $name "hand-$name"
  live=$(grep -o '\*' "hand-$name/read0.txt" | wc -l)
  [ "$live" -eq "$(rows_of $name | tr -cd O | wc -c)" ] || fail "$name drawn with $live cells"
  for src in "${sources[@]}"; do
    "$bin" --convert "$src" "$src.kv" || fail "--convert $src: status $?"
    cmp -s "$src.kv" "${sources[0]}.kv" || fail "$src and ${sources[0]} convert differently"
    read_and_step "$src.kv" "read-$src"
    for n in 0 $steps; do
      cmp -s "read-$src/read$n.txt" "hand-$name/read$n.txt" ||
        fail "$src read and stepped $n times differs from the hand-drawn $name"
    done
  done
  cmp -s "hand-$name/read0.txt" "hand-$name/read$steps.txt" && fail "$name did not change"
  # .kv -> RLE -> .kv is byte-identical.
  "$bin" --convert "$name.rle.kv" "$name-back.rle" && "$bin" --convert "$name-back.rle" "$name-back.kv" ||
    fail "$name round trip"
  cmp -s "$name.rle.kv" "$name-back.kv" || fail "$name: .kv -> RLE -> .kv changed the file"
done
# The gun after 30 steps: its own 36 cells back in place, and one glider more.
[ "$(grep -o '\*' hand-gun/read$steps.txt | wc -l)" -eq 41 ] || fail "the gun fired no glider"

# Refusals: the message names the file, the line and the fault; nothing is written.
printf 'x = 3, y = 3, rule = B36/S23\nbo$2bo$3o!\n' > highlife.rle
status=0
"$bin" --convert highlife.rle highlife.kv 2> err.txt || status=$?
[ $status -eq 4 ] || fail "another rule: status $status"
grep -qx "brindlex: highlife.rle line 1: the rule B36/S23 is not Conway's Life (B3/S23)" err.txt ||
  fail "another rule: $(cat err.txt)"
status=0
"$bin" --convert glider.rle glider.txt 2> err.txt || status=$?
[ $status -eq 2 ] || fail "an unknown extension: status $status"
[ -z "$(ls -A | grep -E '^(highlife\.kv|glider\.txt)$|^\.brindlex-')" ] || fail "a refusal left a file"
echo "convert scenario passed"
