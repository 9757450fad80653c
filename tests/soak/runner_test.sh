#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The soak runner against stand-in programs that fail on purpose: it must name
# the failure, the event that shows it and a tail of one event, and pass a
# program that keeps every rule.
# Usage: runner_test.sh BRINDLEX_SOAK
set -euo pipefail
soak=$(realpath "$1")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
fail() { echo "FAIL: $*"; exit 1; }

# A stand-in that plays a script: good dumps, and on the key named by $BAD
# the misdeed named by $HOW.
cat > fake <<'FAKE'
#!/usr/bin/env bash
state='{"video_mode": 6, "heap_used": 0, "heap_budget": 100, "liferows": 198,
"lifecols": 199, "lifechrs": 50, "curs_row": 1, "curs_col": 1, "pointer_level": 0,
"command_level": true, "frame_cells": FRAME, "stray_pixels": 0}'
row=$(printf '%199s' '' | tr ' ' .)
frame=0
while read -r word rest; do
  case "$word" in
    state) echo "${state/FRAME/$frame}" > "$rest" ;;
    cells) for i in $(seq 198); do echo "$row"; done > "$rest" ;;
    text) : > "$rest" ;;
    key)
      if [ "$rest" = "$BAD" ]; then
        case "$HOW" in
          crash) kill -SEGV $$ ;;
          hang) sleep 60 ;;
          end) exit 0 ;;
          stall) echo "brindlex: soak.script line 9 \"key $rest\": the program did not read the key" >&2; exit 3 ;;
          frame) frame=1 ;;
        esac
      fi ;;
  esac
done < soak.script
exit 0
FAKE
chmod +x fake

run() {  # HOW BAD: the soak's output in out.txt, its status in $status
  status=0
  TMPDIR=$dir HOW=$1 BAD=$2 "$soak" --program ./fake --timeout 2 --dump-every 50 5 400 > out.txt 2>&1 || status=$?
}

run none none
[ "$status" = 0 ] || fail "a program that keeps every rule failed: $(cat out.txt)"
grep -q '^soak: 1 passed, 0 failed$' out.txt || fail "no closing line: $(cat out.txt)"

for case in "crash|the program died of signal 11" "hang|the program hung (no end within the timeout)" "end|the program ended early, not through the Quit menu" \
            "stall|the script stalled: the program did not read the key" \
            "frame|1 live cells in the dead frame at the command level"; do
  how=${case%%|*}
  what=${case#*|}
  run "$how" Ins
  [ "$status" = 1 ] || fail "$how: status $status"
  grep -q "^soak: FAIL seed 5 heap default: $what, at event" out.txt || fail "$how: $(cat out.txt)"
  grep -q '^soak: the shortest tail that shows it, 1 of' out.txt || fail "$how: tail: $(cat out.txt)"
  grep -A1 '^soak: the shortest tail' out.txt | tail -1 | grep -qx 'key Ins' || fail "$how: tail event"
  grep -q '^soak: 0 passed, 1 failed$' out.txt || fail "$how: closing line"
done
echo "soak runner test passed"
