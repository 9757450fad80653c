#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Bad input is refused with one line naming the file, the line and the fault,
# status 3 for a bad search file and 2 for a bad command line, and nothing is
# written: no report folder appears. Files people make are hostile ground:
# broken, empty, huge and endless search files too.
source "$(dirname "$0")/search.bash" "$1" "$2"
cp "$examples/glider.rle" "$examples/block.rle" .
printf 'x = 0, y = 0, rule = B3/S23\n!\n' >empty.rle
printf 'x = 3, y = 3, rule = B36/S23\nbo$2bo$3o!\n' >highlife.rle
mkdir sub && cp glider.rle sub/ && ln -s /etc/passwd sub/away.rle
good='universe block.rle
pattern glider.rle at 70, 58
range 70, 58 - 70, 61
gens 100'
refused() {  # status, message fragment, search file text; then the command's extra arguments
  local want=$1 text=$2 body=$3
  shift 3
  printf '%s\n' "$body" >t.search
  rm -rf out
  local status=0
  "$bin" --search t.search --out out "$@" 2>err || status=$?
  [ "$status" -eq "$want" ] || fail "status $status, not $want, for [$body] $*: $(cat err)"
  # A bad option is followed by the usage, as every bad option of the command line is.
  [ "$want" -eq 2 ] || [ "$(wc -l <err)" -eq 1 ] || fail "not one line for [$body]: $(cat err)"
  head -1 err | grep -qF -- "$text" || fail "[$body] $*: said $(cat err), not $text"
  [ ! -e out ] || fail "[$body] $*: the report folder was made"
  echo "refused ($status): $(head -1 err)"
}
refused 3 't.search line 2: the region 200, 0 - 201, 2 is not inside the universe' $'universe block.rle\nregion 200, 0 - 201, 2'
refused 3 't.search line 3: the range 0, 0 - 0, 199 is not inside the universe' $'universe block.rle\nregion 97, 97 - 100, 100\nrange 0, 0 - 0, 199'
refused 3 't.search line 1: the region 10, 10 - 20, 20 holds no live cell' $'region 10, 10 - 20, 20\nuniverse block.rle'
refused 3 't.search line 4: gens needs a number of generations from 1 to 1000000, not "0"' $'universe block.rle\npattern glider.rle at 70, 58\n\ngens 0'
refused 3 't.search line 2: a period of 50 is longer than gens 40' $'gens 40\nperiod 50\npattern glider.rle at 1, 1'
refused 3 't.search line 1: a period of 30 is longer than gens 10' $'gens 10\npattern glider.rle at 1, 1'
refused 3 't.search line 5: no setting "speed"' "$good"$'\nspeed 3'
refused 3 't.search line 5: the setting gens is given twice' "$good"$'\ngens 100'
refused 3 't.search line 1: turns needs 1, 4 or 8, not "3"' $'turns 3\npattern glider.rle at 1, 1'
refused 3 't.search line 1: phases needs a number from 1 to 10000, not "-4"' $'phases -4\npattern glider.rle at 1, 1'
refused 3 't.search line 1: region needs a rectangle "top, left - bottom, right", not "1, 2 - 3"' $'region 1, 2 - 3'
refused 3 't.search line 1: keep takes classes' $'keep settles pop<20\npattern glider.rle at 1, 1'
refused 3 't.search line 1: the pattern at 197, 0 reaches 197, 0 - 199, 2, outside the universe' $'pattern glider.rle at 197, 0'
refused 3 't.search line 1: missing.rle cannot be read' $'pattern missing.rle at 1, 1'
refused 3 't.search line 1: the file ../glider.rle is not inside the search' "pattern ../glider.rle at 1, 1"
refused 3 't.search line 1: the file /etc/passwd is not inside the search' "universe /etc/passwd"$'\npattern glider.rle at 1, 1'
refused 3 't.search line 1: the file sub/away.rle leads out of the search' "universe sub/away.rle"$'\npattern glider.rle at 1, 1'
refused 3 't.search line 1: empty.rle: the pattern has no cells' $'universe empty.rle\npattern glider.rle at 1, 1'
refused 3 "t.search line 1: highlife.rle line 1: the rule B36/S23 is not Conway's Life" $'universe highlife.rle\npattern glider.rle at 1, 1'
refused 3 't.search line 2: region and pattern both name' $'pattern glider.rle at 1, 1\nregion 1, 1 - 3, 3'
refused 3 't.search: no region and no pattern' $'# nothing but a comment\n\ngens 10\nperiod 5'
refused 3 't.search: no region and no pattern' ''
refused 2 '--shard needs K/N with 1 <= K <= N (--shard 5/4)' "$good" --shard 5/4
refused 2 '--shard needs K/N with 1 <= K <= N (--shard 0/4)' "$good" --shard 0/4
refused 2 '--jobs needs a number of worker processes from 1 to 4096' "$good" --jobs 0
refused 2 '--shard 3/9: the search has only 4 trials' "$good" --shard 3/9
refused 2 '--resume: out holds no search to finish' "$good" --resume
refused 2 '--out needs a name' "$good" --out=
# A folder that holds other files is not taken: nothing in it is replaced or removed.
printf '%s\n' "$good" >t.search
mkdir busy && echo mine >busy/trial-000001.kv
status=0
"$bin" --search t.search --out busy 2>err || status=$?
[ "$status" -eq 2 ] && grep -q "busy is not empty: name a new or an empty folder" err &&
  [ "$(ls busy)" = trial-000001.kv ] && [ "$(cat busy/trial-000001.kv)" = mine ] ||
  fail "a folder with files: status $status, $(cat err)"
echo "refused ($status): $(cat err)"
status=0
"$bin" --search t.search 2>err || status=$?
[ "$status" -eq 2 ] && head -1 err | grep -q -- "--search needs --out DIR" || fail "--search alone: $status $(cat err)"

# Hostile search files: each refused at once, none read past its first fault.
hostile() {  # message fragment, the file
  rm -rf out
  local status=0
  "$bin" --search "$2" --out out 2>err || status=$?
  [ "$status" -eq 3 ] && grep -qF -- "$1" err && [ ! -e out ] || fail "$2: status $status, $(cat err)"
  echo "refused ($status): $(cat err)"
}
truncate -s 1T huge.search
hostile 'huge.search: larger than 1 MiB' huge.search
ln -s /dev/zero zero.search
hostile 'zero.search: not a regular file' zero.search
hostile 'sub: not a regular file' sub
hostile 'nothing.search: cannot read the search file' nothing.search
printf 'gens 10\x00\n' >nul.search
hostile 'nul.search: not a text file' nul.search
{ printf 'gens '; head -c 5000 /dev/zero | tr '\0' 9; printf '\n'; } >long.search
hostile 'long.search line 1: longer than 4096 characters' long.search
printf 'gens\t\x01\x02\n' >ctl.search
hostile 'ctl.search line 1: gens needs a number of generations from 1 to 1000000, not "\x01\x02"' ctl.search

# Merges of the wrong shards: another search, a missing shard, a shard twice, an unfinished one.
printf '%s\n' "$good" >a.search
printf '%s\n' "$good" | sed 's/gens 100/gens 90/' >b.search
for k in 1 2; do "$bin" --search a.search --out "a$k" --shard "$k/2" 2>/dev/null; done
"$bin" --search b.search --out b2 --shard 2/2 2>/dev/null
merge_refused() {  # message fragment, then the folders
  local text=$1
  shift
  rm -rf m
  local status=0
  "$bin" --merge "$@" --out m 2>err || status=$?
  [ "$status" -eq 2 ] && grep -qF -- "$text" err && [ ! -e m ] || fail "merge $*: status $status, $(cat err)"
  echo "refused ($status): $(cat err)"
}
merge_refused 'b2/search.setup line 7: another search than a1' a1 b2
merge_refused 'shard 2/2 is missing from the merge' a1
merge_refused 'a1/search.journal line 2: shard 1/2 is given twice' a1 a1 a2
merge_refused 'sub: no shard' a1 sub
head -n -1 a2/search.journal >j && mv j a2/search.journal
merge_refused 'a2: shard 2/2 is not finished (1 of 2 trials): finish it with --resume' a1 a2
echo "search bad_input passed"
