#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Vary under a small --heap: with room for the undo snapshot only, the
# Region's pattern cannot be kept; with room for it too, the universe without
# the Region cannot. Both say "Vary FAILED: out of mem" and leave the universe
# as it stood, the pattern in its place.
source "$(dirname "$0")/scenario.bash" "$1"
cat > s.script <<'SCRIPT'
frames 600
# The R-pentomino (100,101) (100,102) (101,100) (101,101) (102,101).
key Right Ins Right Ins Down Left Left Ins Right Ins Down Ins
cells drawn.txt
key x v
key Up Up Left Ins Down Down Right Right Ins
key Ins Down Down Right Right Right Ins
frames 2
screen after.png
text after-screen.txt
cells after.txt
state after.json
SCRIPT
# Each snapshot of the pentomino's three rows takes 67 bytes (four 16-byte
# records and a byte a row); the universe without it, 16 (the end record).
for heap in 67 134; do
  mkdir "$heap" && (cd "$heap" && "$bin" --headless --heap "$heap" --script ../s.script) ||
    fail "run with --heap $heap"
  grep -q 'Vary FAILED: out of mem' "$heap/after-screen.txt" || fail "no failure with --heap $heap"
  cmp -s "$heap/drawn.txt" "$heap/after.txt" || fail "the universe changed with --heap $heap"
  [ "$(field "$heap/after.json" heap_used)" = 67 ] || fail "heap_used $(field "$heap/after.json" heap_used) with --heap $heap"
  [ "$(field "$heap/after.json" old)" = true ] || fail "no undo snapshot with --heap $heap"
  [ "$(field "$heap/after.json" pointer_level)" = 0 ] || fail "pointer hidden with --heap $heap"
  grep -q 'Commands:' "$heap/after-screen.txt" || fail "no command menu with --heap $heap"
done
echo "vary heap scenario passed"
