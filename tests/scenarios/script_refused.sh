#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A script that is no regular file (a directory, a named pipe with no writer,
# an endless device, a link to one), or far larger than any script, or with a
# line far longer than any line, is refused with status 3 and one line naming
# it before the program starts: a dump on its first line is never written. A
# proper script beside them still runs.
source "$(dirname "$0")/scenario.bash" "$1"

mkdir dir
mkfifo fifo
ln -s /dev/zero zero-link
ln -s dir dir-link
truncate -s 1T big.script
{ printf 'text t.txt\nkey a\ntype '; head -c 70000 /dev/zero | tr '\0' a; echo; } > long.script

# Each case: the script, then the line expected on stderr.
cases=(
  "dir|brindlex: the script dir is a directory, not a file"
  "dir-link|brindlex: the script dir-link is a directory, not a file"
  "fifo|brindlex: the script fifo is a named pipe, not a file"
  "/dev/zero|brindlex: the script /dev/zero is a device, not a file"
  "zero-link|brindlex: the script zero-link is a device, not a file"
  "big.script|brindlex: the script big.script is larger than 16 MiB"
  "long.script|brindlex: long.script line 3: longer than 65536 characters"
)
for c in "${cases[@]}"; do
  script=${c%%|*} message=${c#*|}
  # With and without --headless: a refused script opens no window either.
  for mode in --headless ""; do
    status=0
    "$bin" $mode --script "$script" > out.txt 2> err.txt || status=$?
    [ $status -eq 3 ] || fail "$script $mode: status $status"
    [ "$(cat err.txt)" = "$message" ] || fail "$script $mode: stderr \"$(cat err.txt)\""
    [ ! -s out.txt ] || fail "$script $mode wrote to stdout"
  done
done
[ ! -e t.txt ] || fail "a refused script ran its first line"

printf 'text t.txt\nend\n' > good.script
ln -s good.script good-link
for script in good.script good-link; do
  rm -f t.txt
  "$bin" --headless --script "$script" || fail "$script: status $?"
  [ "$(wc -l < t.txt)" -eq 25 ] || fail "$script: no text dump"
done
echo "script_refused scenario passed"
