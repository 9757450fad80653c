#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A Vary run stopped at a trial and saved: an R-pentomino is tried over a 3 x 4
# range; the third trial is stopped, its starting position saved as trial.kv,
# the run goes on, and Quit in the Vary menu keeps the trial's present state.
source "$(dirname "$0")/scenario.bash" "$1"
cat > s.script <<'SCRIPT'
frames 600
# The R-pentomino (100,101) (100,102) (101,100) (101,101) (102,101).
key Right Ins Right Ins Down Left Left Ins Right Ins Down Ins
cells drawn.txt
key x v
# The Region (100,100) - (102,102), then the Range (102,102) - (104,105).
key Up Up Left Ins Down Down Right Right Ins
key Ins Down Down Right Right Right Ins
key Enter
gens 5
key n
gens 5
key n
gens 30
key x
screen stopped.png
text stopped-screen.txt
cells stopped.txt
state stopped.json
key s
screen question.png
text question.txt
type trial
key Enter
gens 5
key x
text running-on.txt
state running-on.json
key q
screen quit.png
text quit-screen.txt
cells quit.txt
state quit.json
SCRIPT
"$bin" --headless --script s.script

# The cells of a dump (one line a row, '*' live) or of a whole-universe
# pattern file (a header, then one line a row): "row col" per live cell.
dump_cells() { awk '{ for (i = 1; i <= length($0); i++) if (substr($0, i, 1) == "*") print NR - 1, i - 1 }' "$1"; }
file_cells() { tr -d '\r' <"$1" | tail -n +2 | awk '{ for (i = 1; i <= length($0); i++) if (substr($0, i, 1) == "*") print NR - 1, i - 1 }'; }

[ "$(dump_cells drawn.txt | wc -l)" -eq 5 ] || fail "the pentomino was not drawn"
grep -q "Vary:" stopped-screen.txt || fail "no Vary menu while the trial waits"
for entry in Next Continue Save Quit; do grep -q "$entry" stopped-screen.txt || fail "no $entry in the Vary menu"; done
[ "$(field stopped.json gen)" -ge 30 ] || fail "the third trial did not run"
[ "$(dump_cells stopped.txt)" != "$(dump_cells drawn.txt)" ] || fail "the trial did not run"
grep -q 'Vary Save: file? ' question.txt || fail "no Save question"

[ -f trial.kv ] || fail "trial.kv not written"
[ "$(head -1 trial.kv)" = $'@ 0, 0 - 197, 198\r' ] || fail "header: $(head -1 trial.kv | od -c | head -2)"
[ "$(wc -l <trial.kv)" -eq 199 ] || fail "trial.kv has $(wc -l <trial.kv) lines"
# The third trial started with the pentomino two columns right of its place.
expected=$'100 103\n100 104\n101 102\n101 103\n102 103'
[ "$(file_cells trial.kv)" = "$expected" ] || fail "trial.kv holds $(file_cells trial.kv | tr '\n' ' ')"

# The run went on from where it stood, and Quit kept the trial's state.
[ "$(field running-on.json gen)" -gt "$(field stopped.json gen)" ] || fail "the run did not go on"
[ "$(field quit.json gen)" = "$(field running-on.json gen)" ] || fail "gen after Quit"
[ "$(dump_cells quit.txt)" != "$expected" ] || fail "Quit put the start back"
[ -n "$(dump_cells quit.txt)" ] || fail "Quit left an empty universe"
grep -q "Commands:" quit-screen.txt || fail "the command menu is not back"
[ "$(field quit.json pointer_level)" = 0 ] || fail "pointer hidden after Vary"
[ "$(field quit.json old)" = true ] || fail "no undo snapshot"
echo "vary scenario passed"
