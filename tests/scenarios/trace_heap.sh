#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The trace ring as the memory reserve, with a small --heap: a traced run of
# an R-pentomino keeps only as many entries as fit, the undo snapshot after an
# edit takes its memory from the oldest entry, Back and Undo still work; with
# a heap too small for even one entry, tracing switches itself off.
source "$(dirname "$0")/scenario.bash" "$1"
cat > s.script <<'SCRIPT'
frames 600
key Right Ins Right Ins Down Left Left Ins Right Ins Down Ins
key t t
type 1
key Enter
key g
gens 300
text going.txt
state going.json
key Space
key Home Home Ins
cells edited.txt
key s
text stepped.txt
state stepped.json
key t b
screen back.png
text back.txt
state back.json
key q u
state undone.json
cells undone.txt
SCRIPT
"$bin" --headless --heap 20000 --script s.script

# 300 generations at interval 1: the ring went round six times, but memory
# kept it well short of its 49 entries.
grep -q 'Trace 49 (' going.txt || fail "the 300th generation's entry while Go runs"
[ "$(field going.json t_head)" = 0 ] || fail "t_head after 300 entries"
entries=$(field going.json trace_entries)
[ "$entries" -gt 1 ] && [ "$entries" -lt 49 ] || fail "entries in 20000 bytes: $entries"
[ "$(field going.json heap_used)" -le 20000 ] || fail "heap over its budget"
[ "$(field going.json old)" = true ] || fail "no undo snapshot before Go"
# The edit's undo snapshot gave up the oldest entry rather than fail.
grep -q 'Undo save FAILED' stepped.txt && fail "the undo snapshot failed"
[ "$(field stepped.json old)" = true ] || fail "no undo snapshot after the edit"
[ "$(field stepped.json trace_entries)" -lt "$entries" ] || fail "the ring gave nothing to Undo"
[ "$(field stepped.json t_tail)" -gt "$(field going.json t_tail)" ] || fail "not the oldest entry went"
[ "$(field stepped.json heap_used)" -le 20000 ] || fail "heap over its budget after the Step"
# Back shows the newest entry, generation 300; Undo the edited universe.
grep -q 'Trace 49' back.txt || fail "Back's message"
[ "$(field back.json gen)" = 300 ] || fail "Back's generation: $(field back.json gen)"
cmp -s edited.txt undone.txt || fail "Undo did not give the edited universe"

# A heap of 150 bytes holds the undo snapshot of the five cells and, for a few
# generations, one entry; then not even that.
cat > t.script <<'SCRIPT'
frames 600
key Right Ins Right Ins Down Left Left Ins Right Ins Down Ins
key T
type 1
key Enter
key g
gens 60
screen going-off.png
text going-off.txt
state going-off.json
key Space
state after.json
SCRIPT
"$bin" --headless --heap 150 --script t.script
grep -q 'Tracing OFF: out of mem' going-off.txt || fail "no out-of-memory message"
[ "$(field going-off.json t_on)" = false ] || fail "tracing still on"
[ "$(field going-off.json trace_entries)" = 0 ] || fail "entries left after running out"
[ "$(field going-off.json gen)" = 60 ] || fail "Go did not run on"
[ "$(field after.json old)" = true ] || fail "the undo snapshot was given up"
[ "$(field after.json pointer_level)" = 0 ] || fail "pointer hidden after Go"
echo "trace_heap scenario passed"
