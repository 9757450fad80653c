#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Quit's Save keeps the universe in brindlex.sav; the next start lets the
# title live, clears it and brings the saved glider back, normal and wide.
source "$(dirname "$0")/scenario.bash" "$1"
cat > draw.script <<'SCRIPT'
frames 600
key Right Ins Down Right Ins Down Left Left Ins Right Ins Right Ins
cells drawn.txt
screen before-quit.png
key q
screen quit-menu.png
key s
SCRIPT
"$bin" --headless --script draw.script || fail "exit status $? after Quit Save"
[ -f brindlex.sav ] || fail "no brindlex.sav"
[ "$(head -c 19 brindlex.sav)" = $'@ 0, 0 - 197, 198\r' ] || fail "header: $(head -1 brindlex.sav)"
[ "$(wc -l < brindlex.sav)" -eq 199 ] || fail "brindlex.sav has $(wc -l < brindlex.sav) lines"
# The glider's rows, 100 to 102, as row lines 102 to 104 of the file.
[ "$(sed -n 102,104p brindlex.sav | tr -d '\r' | sed 's/ *$//' | cut -c101-)" = \
  "$(printf ' *\n  *\n***')" ] || fail "glider rows: $(sed -n 102,104p brindlex.sav | cat -A)"
ls -a | grep -q '^\.brindlex-' && fail "a temporary file was left behind"

cat > start.script <<'SCRIPT'
frames 600
screen restored.png
text restored.txt
cells restored.txt
state restored.json
key u
cells undone.txt
SCRIPT
"$bin" --headless --script start.script || fail "exit status $? at the new start"
cmp -s drawn.txt restored.txt || fail "the new start did not bring the glider back"
cmp -s drawn.txt undone.txt || fail "Undo did not go back to the loaded universe"
[ "$(field restored.json old)" = true ] || fail "no undo point after loading"
grep -q 'Brindlex' restored.txt && fail "the title is still on the screen"

# Xpand, a cell in the wide columns, Quit Save: the next start is wide.
cat > wide.script <<'SCRIPT'
frames 600
key x x
key Kp6 Kp6 Kp6 Kp6 Kp6 Kp6 Kp6 Kp6 Kp6 Kp6 Kp6 Kp6 Ins
cells wide-drawn.txt
key q s
SCRIPT
"$bin" --headless --script wide.script || fail "exit status $? after the wide Quit Save"
[ "$(sed -n 101p wide-drawn.txt | cut -c201- | grep -o '\*' | wc -l)" -eq 1 ] ||
  fail "no cell beyond the normal width: $(sed -n 101p wide-drawn.txt)"
[ "$(head -c 19 brindlex.sav)" = $'! 0, 0 - 197, 286\r' ] || fail "wide header: $(head -1 brindlex.sav)"
printf 'frames 600\nscreen wide-restored.png\ncells wide-restored.txt\nstate wide.json\n' > w2.script
"$bin" --headless --script w2.script || fail "exit status $? at the wide start"
cmp -s wide-drawn.txt wide-restored.txt || fail "the wide universe did not come back"
[ "$(field wide.json wide_on)" = true ] || fail "the new start is not wide"
[ "$(field wide.json lifecols)" = 287 ] || fail "lifecols $(field wide.json lifecols)"
# A disk that takes no more than 8 KB: Quit Save fails, says so, and the
# program goes on with the old save file as it was.
{ printf '@ 0, 0 - 197, 198\r\n'; for _ in $(seq 198); do printf '%0199d\r\n' 0 | tr 0 '*'; done; } > brindlex.sav
cp brindlex.sav old.sav
printf 'frames 600\nkey Esc s\nscreen full.png\ntext full.txt\nkey q y\n' > full.script
(ulimit -f 8; "$bin" --headless --script full.script) || fail "exit status $? with a full disk"
sed -n 25p full.txt | grep -q 'Quit Save FAILED' || fail "no failure message: $(sed -n 25p full.txt)"
sed -n 18p full.txt | grep -q 'Commands:' || fail "not back at the command level"
cmp -s brindlex.sav old.sav || fail "the old save file was changed"
ls -a | grep -q '^\.brindlex-' && fail "a temporary file was left behind"
echo "save file scenario passed"
