#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A report that cannot be written: an --out that cannot be a folder, and a
# full disk (a file-size limit) while the report is written. Each gives a
# clear message and status 4, and no file presented as a result is left
# half written: the report's files appear whole or not at all.
source "$(dirname "$0")/search.bash" "$1" "$2"
search="$examples/glider-beehive.search"
: >a-file
while IFS='|' read -r out text; do
  [ -n "$out" ] || continue
  status=0
  "$bin" --search "$search" --out "$out" 2>err || status=$?
  [ "$status" -eq 4 ] && grep -qF -- "$text" err || fail "--out $out: status $status, $(cat err)"
  echo "refused ($status): $(cat err)"
done <<'TABLE'
a-file|cannot write the report in a-file: not a folder
a-file/report|cannot make the report folder a-file/report: Not a directory
no/such/folder|cannot make the report folder no/such/folder: No such file or directory
TABLE
if [ "$(id -u)" -ne 0 ]; then
  mkdir locked && chmod 555 locked
  status=0
  "$bin" --search "$search" --out locked 2>err || status=$?
  [ "$status" -eq 4 ] && grep -q "Permission denied" err || fail "a read-only folder: $status $(cat err)"
  echo "refused ($status): $(cat err)"
fi
# With files limited to 16 KiB the journal and the CSV files fit, the page
# does not: nothing of the report may be left, whole or half.
status=0
(ulimit -f 16 && exec "$bin" --search "$search" --out full 2>err) || status=$?
[ "$status" -eq 4 ] && grep -q "File too large" err || fail "a full disk: status $status, $(cat err)"
echo "refused ($status): $(cat err)"
for f in trials.csv outcomes.csv index.html; do [ ! -e "full/$f" ] || fail "full/$f was left"; done
[ -z "$(find full -name '.brindlex-*')" ] || fail "temporary files were left: $(ls -A full)"
# With the limit gone, --resume writes the whole report from the journal.
"$bin" --search "$search" --out full --resume 2>/dev/null || fail "--resume after the full disk failed"
"$bin" --search "$search" --out whole 2>/dev/null
same_report whole full
echo "search write_faults passed"
