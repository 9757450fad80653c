#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Nothing lost: SIGINT or SIGTERM, sent once the journal holds a thousand
# finished trials, leaves a consistent report of the trials done so far and
# says where it stopped; --resume finishes the rest, and the final report
# equals an uninterrupted run's byte for byte.
source "$(dirname "$0")/search.bash" "$1" "$2"
search="$examples/glider-block-bench.search"
"$bin" --search "$search" --out whole 2>/dev/null || fail "the uninterrupted run failed"
for sig in INT TERM; do
  "$bin" --search "$search" --out "$sig" --jobs 1 2>"$sig.err" &
  pid=$!
  # The journal grows as trials finish: wait for the thousandth, however long it takes.
  until [ "$(wc -l <"$sig/search.journal" 2>/dev/null || echo 0)" -ge 1003 ]; do
    kill -0 "$pid" 2>/dev/null || fail "the run ended before it could be interrupted"
    sleep 0.05
  done
  kill "-$sig" "$pid"
  status=0
  wait "$pid" || status=$?
  [ "$status" -eq 130 ] || fail "SIG$sig: exit status $status, $(cat "$sig.err")"
  grep -q "stopped by SIG$sig after [0-9]* of 51200 trials; the report in $sig holds them, and --resume finishes the rest" "$sig.err" ||
    fail "SIG$sig: $(cat "$sig.err")"
  done_trials=$(($(wc -l <"$sig/trials.csv") - 1))
  [ "$done_trials" -ge 1000 ] && [ "$done_trials" -lt 51200 ] || fail "SIG$sig: the partial report holds $done_trials trials"
  [ "$(awk -F, 'NR > 1 { s += $2 } END { print s }' "$sig/outcomes.csv")" -eq "$done_trials" ] ||
    fail "SIG$sig: the partial outcomes do not add up to its trials"
  [ "$(($(wc -l <"$sig/search.journal") - 3))" -eq "$done_trials" ] || fail "SIG$sig: journal and report disagree"
  grep -q "^<p>$done_trials of 51200 trials" "$sig/index.html" || fail "SIG$sig: the page does not say how far it got"
  "$bin" --search "$search" --out "$sig" --resume 2>/dev/null || fail "SIG$sig: --resume failed"
  same_report whole "$sig"
  echo "SIG$sig after $done_trials trials: resumed, identical"
done
# A finished search is not run over again, and --resume of another search is refused.
"$bin" --search "$search" --out whole 2>err && fail "a second run into a finished report was taken"
grep -q "holds a search already" err || fail "$(cat err)"
status=0
"$bin" --search "$examples/glider-block.search" --out whole --resume 2>err || status=$?
[ "$status" -eq 2 ] && grep -q "search.setup line .*: made by another search than" err || fail "status $status: $(cat err)"
echo "search resume passed"
