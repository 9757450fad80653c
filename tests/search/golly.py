# SPDX-License-Identifier: MIT
# The search's classes against Golly's bgolly on the same bounded universe
# (B3/S23:P199,198, the universe's 198 rows by 199 columns with a dead
# frame): for each trial named, its start (trial-NNNNNN.kv) is run by bgolly
# and the generation, period, population and box of trials.csv checked (the
# box by its size: bgolly writes a pattern from its own top-left corner).
# Usage: golly.py REPORT TRIAL...
import csv, os, re, subprocess, sys, tempfile

report, trials = sys.argv[1], [int(t) for t in sys.argv[2:]]
rows = {int(r["trial"]): r for r in csv.DictReader(open(os.path.join(report, "trials.csv")))}
tmp = tempfile.mkdtemp()

def start_rle(t):
    lines = open(os.path.join(report, "trial-%06d.kv" % t), newline="").read().split("\r\n")
    assert lines[0] == "@ 0, 0 - 197, 198", lines[0]
    body = []
    for r in range(198):
        line = lines[1 + r].ljust(199)
        body.append("".join("o" if ch == "*" else "b" for ch in line))
    # Golly's bounded plane of 199 x 198 runs from x = -99 and y = -99.
    return ("#CXRLE Pos=-99,-99\nx = 199, y = 198, rule = B3/S23:P199,198\n" + "$".join(body) + "!\n")

def cells_after(t, gens):
    src = os.path.join(tmp, "t%d.rle" % t)
    open(src, "w").write(start_rle(t))
    out = os.path.join(tmp, "t%d-%d.rle" % (t, gens))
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

def box(cells):
    """The width and height of the cells' bounding box."""
    return (max(c for r, c in cells) - min(c for r, c in cells) + 1,
            max(r for r, c in cells) - min(r for r, c in cells) + 1)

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
    else:
        gens = int(open(os.path.join(report, "search.setup")).read().split("gens ")[1].split()[0])
        end = cells_after(t, gens)
        ok = cls == "runs-on" and len(end) == pop and box(end) == ours and end != cells_after(t, gens - 1)
        said = "%d cells, %s x %s, at %d, still changing" % (len(end), *(box(end) if end else "--"), gens)
    print("trial %d: %s gen %s period %s population %d: bgolly %s: %s" %
          (t, cls, r["gen"] or "-", r["period"] or "-", pop, said, "agrees" if ok else "DIFFERS"))
    failed += not ok
sys.exit(1 if failed else 0)
