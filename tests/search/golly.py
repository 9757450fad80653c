# SPDX-License-Identifier: MIT
# The search's classes against Golly's bgolly on the same bounded universe
# (B3/S23:P199,198, the universe's 198 rows by 199 columns with a dead
# frame): for each trial named, its start (trial-NNNNNN.kv) is run by bgolly
# and the generation, period, population and box of trials.csv checked (the
# box by its size: bgolly writes a pattern from its own top-left corner), and
# the end state's cells against the outcome the search's journal gives the
# trial (its cells up to translation, for a cycle its least phase).
# Usage: golly.py REPORT TRIAL...
import csv, os, re, subprocess, sys, tempfile

report, trials = sys.argv[1], [int(t) for t in sys.argv[2:]]
rows = {int(r["trial"]): r for r in csv.DictReader(open(os.path.join(report, "trials.csv")))}
tmp = tempfile.mkdtemp()

def kv_cells(path):
    lines = open(path, newline="").read().split("\r\n")
    assert lines[0] == "@ 0, 0 - 197, 198", lines[0]
    return {(r, c) for r in range(198) for c, ch in enumerate(lines[1 + r]) if ch == "*"}

def universe_rle(cells):
    body = ["".join("o" if (r, c) in cells else "b" for c in range(199)) for r in range(198)]
    # Golly's bounded plane of 199 x 198 runs from x = -99 and y = -99.
    return ("#CXRLE Pos=-99,-99\nx = 199, y = 198, rule = B3/S23:P199,198\n" + "$".join(body) + "!\n")

def cells_after(t, gens, start=None, tag="t"):
    src = os.path.join(tmp, "%s%d.rle" % (tag, t))
    cells = start if start is not None else kv_cells(os.path.join(report, "trial-%06d.kv" % t))
    open(src, "w").write(universe_rle(cells))
    out = os.path.join(tmp, "%s%d-%d.rle" % (tag, t, gens))
    subprocess.run(["bgolly", "-q", "-q", "-m", str(gens), "-o", out, src], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    text = open(out).read()
    pos = re.search(r"#CXRLE Pos=(-?\d+),(-?\d+)", text)
    x0, y0 = (int(pos.group(1)), int(pos.group(2))) if pos else (0, 0)
    data = "".join(l for l in text.splitlines() if l and not l.startswith("#") and not l.startswith("x"))
    cells, x, y, n = set(), 0, 0, ""
    for ch in data:
        if ch.isdigit():
            n += ch
            continue
        k = int(n or 1)
        n = ""
        if ch == "b": x += k
        elif ch == "o":
            for i in range(k): cells.add((y0 + y + 99, x0 + x + i + 99))
            x += k
        elif ch == "$": y, x = y + k, 0
        elif ch == "!": break
    return cells

def gens_of():
    return int(open(os.path.join(report, "search.setup")).read().split("gens ")[1].split()[0])

def box(cells):
    """The width and height of the cells' bounding box."""
    return (max(c for r, c in cells) - min(c for r, c in cells) + 1,
            max(r for r, c in cells) - min(r for r, c in cells) + 1)

journal = {}
for line in open(os.path.join(report, "search.journal")).read().splitlines()[3:]:
    f = line.split(" ")
    journal[int(f[0])] = bytes.fromhex(f[11]) if len(f) > 11 else b""

def packed(cells):
    """The cells up to translation as the search writes an outcome."""
    if not cells:
        return b""
    top, left = min(r for r, c in cells), min(c for r, c in cells)
    cols, rows = box(cells)
    out = bytearray(b"%dx%d:" % (rows, cols))
    for r in range(rows):
        acc = n = 0
        for c in range(cols):
            acc = acc << 1 | ((top + r, left + c) in cells)
            n += 1
            if n == 8:
                out.append(acc)
                acc = n = 0
        if n:
            out.append(acc << (8 - n))
    return bytes(out)

def outcome(cells_at, p):
    return min(packed(cells_at(q)) for q in range(max(p, 1)))

failed = 0
for t in trials:
    r = rows[t]
    cls, pop = r["class"], int(r["population"])
    ours = (int(r["right"]) - int(r["left"]) + 1, int(r["bottom"]) - int(r["top"]) + 1) if pop else None
    if cls == "dies":
        g = int(r["gen"])
        end, before = cells_after(t, g), cells_after(t, g - 1)
        ok = not end and bool(before)
        said = "empty at %d, %d cells at %d" % (g, len(before), g - 1)
    elif cls == "settles":
        g, p = int(r["gen"]), int(r["period"])
        end = cells_after(t, g)
        ok = end == cells_after(t, g + p) and len(end) == pop and box(end) == ours
        ok = ok and all(end != cells_after(t, g + q) for q in range(1, p))
        ok = ok and (g == 0 or cells_after(t, g - 1) != cells_after(t, g - 1 + p))
        said = "%d cells, %s x %s, at %d, again at %d, not before" % (len(end), *(box(end) if end else "--"), g, g + p)
    elif cls == "no-interaction":
        # The universe without the Region and the pattern alone, each run by
        # bgolly, beside the trial at the end and half way there.
        setup = open(os.path.join(report, "search.setup")).read()
        top, left, bottom, right = (int(x) for x in
                                    re.search(r"region (\d+), (\d+) - (\d+), (\d+)", setup).groups())
        base = {(r, c) for r, c in kv_cells(os.path.join(report, "setup-universe.kv"))
                if not (top <= r <= bottom and left <= c <= right)}
        start = kv_cells(os.path.join(report, "trial-%06d.kv" % t))
        alone = start - base
        last = int(open(os.path.join(report, "search.journal")).read().splitlines()[3:][
            [int(l.split()[0]) for l in open(os.path.join(report, "search.journal")).read().splitlines()[3:]].index(t)].split()[10])
        ok = True
        # bgolly writes each pattern from its own corner, so the two are
        # compared with the trial by their populations, which add up.
        counts = []
        for g in (last // 2, last):
            counts.append((len(cells_after(t, g)), len(cells_after(t, g, base, "u")),
                           len(cells_after(t, g, alone, "p"))))
        ok = all(a == b + c for a, b, c in counts)
        end = cells_after(t, last)
        ok = ok and len(end) == pop and box(end) == ours
        said = "the trial has as many cells as the base and the pattern run apart, %s at %d and %s at %d" % (
            "%d = %d + %d" % counts[0], last // 2, "%d = %d + %d" % counts[1], last)
    else:
        gens = gens_of()
        end = cells_after(t, gens)
        ok = cls == "runs-on" and len(end) == pop and box(end) == ours and end != cells_after(t, gens - 1)
        said = "%d cells, %s x %s, at %d, still changing" % (len(end), *(box(end) if end else "--"), gens)
    p = int(r["period"] or 0)
    at = (int(r["gen"]) + p if cls == "settles" else int(r["gen"]) if cls == "dies" else
          last if cls == "no-interaction" else gens_of())
    theirs = outcome(lambda q: cells_after(t, at + q), p)
    ours = journal[t].split(b"|", 1)[1]
    ok = ok and theirs == ours
    said += ", the same cells" if theirs == ours else ", OTHER CELLS"
    print("trial %d: %s gen %s period %s population %d: bgolly %s: %s" %
          (t, cls, r["gen"] or "-", r["period"] or "-", pop, said, "agrees" if ok else "DIFFERS"))
    failed += not ok
sys.exit(1 if failed else 0)
