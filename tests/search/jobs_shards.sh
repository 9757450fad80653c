#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The report is the same whatever the workers and shards: --jobs 1 against
# --jobs 15, and four shards (run with different jobs) merged against the
# whole run, every file byte for byte.
source "$(dirname "$0")/search.bash" "$1" "$2"
search="$examples/two-gliders.search"
"$bin" --search "$search" --out one --jobs 1 2>one.err || fail "--jobs 1: $(cat one.err)"
grep -q '^search: 384 of 384 trials in .*1 jobs), [0-9]* outcomes; report in one$' one.err ||
  fail "no summary line: $(cat one.err)"
"$bin" --search "$search" --out many --jobs 15 2>/dev/null || fail "--jobs 15 failed"
same_report one many
for k in 1 2 3 4; do
  "$bin" --search "$search" --out "shard$k" --shard "$k/4" --jobs "$k" 2>/dev/null || fail "shard $k/4 failed"
  [ "$(($(wc -l <"shard$k/trials.csv") - 1))" -eq 96 ] || fail "shard $k/4 ran $(wc -l <"shard$k/trials.csv") trials"
  awk -F, -v k="$k" 'NR > 1 && $1 % 4 != k - 1 { exit 1 }' "shard$k/trials.csv" || fail "shard $k/4 ran another shard's trial"
done
"$bin" --merge shard3 shard1 shard4 shard2 --out merged 2>merge.err || fail "merge: $(cat merge.err)"
same_report one merged
# The report itself: the header lines, every trial once, the outcomes' counts adding up.
[ "$(head -1 one/trials.csv)" = "trial,dr,dc,turn,phase,class,gen,period,population,top,left,bottom,right,base_kept,outcome" ] ||
  fail "trials.csv header: $(head -1 one/trials.csv)"
[ "$(head -1 one/outcomes.csv)" = "outcome,count,first_trial,class,period,population,width,height" ] ||
  fail "outcomes.csv header: $(head -1 one/outcomes.csv)"
[ "$(tail -n +2 one/trials.csv | cut -d, -f1 | tr '\n' ' ')" = "$(seq 0 383 | tr '\n' ' ')" ] || fail "trials not 0 to 383 in order"
[ "$(awk -F, 'NR > 1 { s += $2 } END { print s }' one/outcomes.csv)" -eq 384 ] || fail "outcome counts do not add up"
# Outcomes are numbered in the order of their first trials.
awk -F, 'NR > 1 && $1 != NR - 2 { exit 1 } NR > 2 && $3 <= last { exit 1 } { last = $3 }' one/outcomes.csv ||
  fail "outcomes not in order of first trial"
awk -F, 'NR == FNR { if (FNR > 1) first[$1] = $3; next }
         FNR > 1 && !($15 in seen) { seen[$15] = 1; if (first[$15] != $1) exit 1 }' one/outcomes.csv one/trials.csv ||
  fail "an outcome's first trial is not where trials.csv first names it"
# Without --jobs, the cores the process may use: two, under taskset.
if command -v taskset >/dev/null && [ "$(nproc)" -ge 2 ]; then
  taskset -c 0,1 "$bin" --search "$search" --out pinned 2>pinned.err || fail "under taskset: $(cat pinned.err)"
  grep -q ' 2 jobs)' pinned.err || fail "under taskset -c 0,1: $(cat pinned.err)"
  same_report one pinned
fi
# On a terminal a progress line runs instead (util-linux's script gives one).
if command -v script >/dev/null; then
  script -qec "'$bin' --search '$search' --out tty --jobs 2" /dev/null >tty.out </dev/null || fail "on a terminal: $(cat tty.out)"
  grep -aq 'search: [0-9]* of 384 trials, [0-9]* trials/s, [0-9]*:[0-9][0-9] left, [0-9]* outcomes' tty.out ||
    fail "no progress line on a terminal: $(cat -v tty.out | head -3)"
  same_report one tty
fi
echo "search jobs_shards passed"
