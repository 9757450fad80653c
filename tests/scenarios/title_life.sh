#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The title demonstration: the title's own pixels live as cells of the bounded
# universe. After exactly 15 generations the universe must be what the rule
# makes of the title, computed here independently; a key waiting at start-up
# clears the screen and no generation runs.
source "$(dirname "$0")/scenario.bash" "$1"
command -v python3 >/dev/null || { echo "python3 missing: skipped"; exit 77; }

printf 'cells c0.txt\ngens 15\ncells c15.txt\nstate s15.json\n' > demo.script
"$bin" --headless --script demo.script

python3 - <<'PY'
rows = [l.rstrip('\n') for l in open('c0.txt')]
want = [l.rstrip('\n') for l in open('c15.txt')]
R, C = len(rows), len(rows[0])
g = [[ch == '*' for ch in l] for l in rows]
assert sum(map(sum, g)) > 100, "the title gave too few cells"
for _ in range(15):
    n = [[False] * C for _ in range(R)]
    for r in range(R):
        for c in range(C):
            k = sum(g[rr][cc] for rr in (r - 1, r, r + 1) for cc in (c - 1, c, c + 1)
                    if (rr, cc) != (r, c) and 0 <= rr < R and 0 <= cc < C)
            n[r][c] = k == 3 or (k == 2 and g[r][c])
        # the border column right of the universe is never born; it is column C
    g = n
got = [[ch == '*' for ch in l] for l in want]
assert got == g, "the universe after 15 generations is not the title's 15th generation"
print("title after 15 generations: %d live cells, as computed" % sum(map(sum, g)))
PY
grep -q '"generations": 15' s15.json || { echo "FAIL: generations"; cat s15.json; exit 1; }

# A key waiting before the demonstration: a cleared screen, no generation,
# and the key is the first command (Right moves the cursor).
printf 'key Right\nstate k.json\ntext k.txt\n' > key.script
"$bin" --headless --script key.script
grep -q '"generations": 0' k.json || { echo "FAIL: a demonstration generation ran"; exit 1; }
grep -q '"curs_col": 101' k.json || { echo "FAIL: the key was not the first command"; exit 1; }
if sed -n 7p k.txt | grep -q Brindlex; then echo "FAIL: the title is still there"; exit 1; fi
echo "title scenario passed"
