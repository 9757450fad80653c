#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Settled ash, the whole program, two ways, normal and wide: a 35 % soup run
# until it settles, then 100 000 generations of Go at --speed 0 in a headless
# run from its ash ("settled"); and 100 000 generations of Go from the engine
# benchmark's own 35 % soup (bench/universes.h: std::mt19937 seeded 35, a cell
# alive where uniform_int_distribution(0, 99) gives less than 35), which is
# ash after its first few thousand ("from the soup"). Each beside Golly's
# bgolly (QuickLife and HashLife) on the same bounded universe and the same
# cells, run as a peer only. A run's processor time (the
# kernel's account of the child) less that of the same run for one
# generation is the cost of the generations; the cases run in rounds, in a
# new random order each round, and each prints its median with [min-max].
# usage: settled_bench.py BRINDLEX   (BENCH_SETTLED_ROUNDS, default 5)
import os, random, re, shutil, statistics, subprocess, sys, tempfile

brindlex = os.path.realpath(sys.argv[1])
rounds = int(os.environ.get("BENCH_SETTLED_ROUNDS", "5"))
generations = 100000
settle = 20000  # generations from the soup to its ash
work = tempfile.mkdtemp()
geometries = {"normal": 199, "wide": 287}
rows = 198


def write_save(path, cells, cols, wide):
    head = f"{'!' if wide else '@'} 0, 0 - {rows - 1}, {cols - 1}"
    lines = [head] + ["".join("*" if c else " " for c in row).rstrip() for row in cells]
    with open(path, "w", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")


def read_cells(path):
    with open(path) as f:
        return [[ch == "*" for ch in line.rstrip("\n")] for line in f if line.strip()]


devnull = os.open(os.devnull, os.O_RDWR)


def spawn_cpu_us(argv, cwd):
    pid = os.fork()
    if pid == 0:
        os.chdir(cwd)
        os.dup2(devnull, 1)
        os.dup2(devnull, 2)
        os.execv(argv[0], argv)
    _, status, usage = os.wait4(pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"settled: {' '.join(argv)} failed in {cwd}")
    return 1e6 * (usage.ru_utime + usage.ru_stime)


def brindlex_run(folder, script):
    with open(os.path.join(folder, "run.script"), "w") as f:
        f.write(script)
    return spawn_cpu_us([brindlex, "--headless", "--speed", "0", "--script", "run.script"], folder)


# The command level comes some 3 s of virtual time after start; Go then runs
# over the universe the save file brought.
def go_script(n, dump=None):
    return f"frames 300\nkey g\ngens {n}\nkey Esc\n" + (f"cells {dump}\n" if dump else "")


# The engine benchmark's soup: std::mt19937 started from one seed as the C++
# library starts it, and libstdc++'s uniform_int_distribution over it (a
# 32-bit draw times the range, the high half, redrawn below the threshold).
def benchmark_soup(cols, seed=35, percent=35):
    mt = [seed]
    for i in range(1, 624):
        mt.append((1812433253 * (mt[-1] ^ (mt[-1] >> 30)) + i) & 0xFFFFFFFF)
    draws = random.Random()
    draws.setstate((3, tuple(mt + [624]), None))

    def below_100():
        while True:
            product = draws.getrandbits(32) * 100
            if product & 0xFFFFFFFF >= (1 << 32) % 100:
                return product >> 32
    return [[below_100() < percent for _ in range(cols)] for _ in range(rows)]


def write_peer_pattern(path, cells, cols):
    # The peer's pattern: the whole universe, so that every cell keeps its place.
    body = "$".join("".join("o" if c else "b" for c in row) for row in cells) + "!"
    body = re.sub(r"(.)\1+", lambda m: f"{len(m.group(0))}{m.group(1)}", body)
    with open(path, "w") as f:
        f.write(f"x = {cols}, y = {rows}, rule = B3/S23:P{cols},{rows}\n")
        f.write("\n".join(body[i:i + 70] for i in range(0, len(body), 70)) + "\n")


setups = {}
for name, cols in geometries.items():
    folder = os.path.join(work, "from-" + name)
    os.mkdir(folder)
    soup = benchmark_soup(cols)
    write_save(os.path.join(folder, "brindlex.sav"), soup, cols, name == "wide")
    write_peer_pattern(os.path.join(folder, "ash.rle"), soup, cols)
    setups[("from the soup", name)] = (folder, sum(map(sum, soup)), None)
for name, cols in geometries.items():
    folder = os.path.join(work, name)
    os.mkdir(folder)
    rng = random.Random(35)
    soup = [[rng.random() < 0.35 for _ in range(cols)] for _ in range(rows)]
    write_save(os.path.join(folder, "brindlex.sav"), soup, cols, name == "wide")
    brindlex_run(folder, go_script(settle, "ash.txt"))
    ash = read_cells(os.path.join(folder, "ash.txt"))
    write_save(os.path.join(folder, "brindlex.sav"), ash, cols, name == "wide")
    # Its period: the first of 1..60 Steps that gives the ash back.
    brindlex_run(folder, "frames 300\n" + "".join(f"key s\ncells p{k}.txt\n" for k in range(1, 61)))
    period = next((k for k in range(1, 61) if read_cells(os.path.join(folder, f"p{k}.txt")) == ash), None)
    write_peer_pattern(os.path.join(folder, "ash.rle"), ash, cols)
    setups[("settled", name)] = (folder, sum(map(sum, ash)), period)

bgolly = shutil.which("bgolly")
if not bgolly and os.geteuid() == 0 and shutil.which("apt-get"):
    subprocess.run(["apt-get", "install", "-y", "-q", "golly"], stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    bgolly = shutil.which("bgolly")
peers = ["QuickLife", "HashLife"] if bgolly else []


def golly_run(folder, algorithm, n, out=None):
    argv = [bgolly, "-a", algorithm, "-m", str(n), "-q", "-q"] + (["-o", out] if out else [])
    return spawn_cpu_us(argv + ["ash.rle"], folder)


def golly_cells(path, cols):
    text = open(path).read().split("\n", 1)[1]
    cells, r, c = [[False] * cols for _ in range(rows)], 0, 0
    for count, item in re.findall(r"(\d*)([bo$!])", text):
        count = int(count or 1)
        if item == "o":
            for k in range(count):
                cells[r][c + k] = True
        if item in "bo":
            c += count
        elif item == "$":
            r, c = r + count, 0
        else:
            break
    return cells


# The peer's universe is ours: the same cells after 1000 generations (after
# all 100 000 from the soup).
same = {}
for key, (folder, _, _) in setups.items():
    if peers:
        n = generations if key[0] == "from the soup" else 1000
        brindlex_run(folder, go_script(n, "after.txt"))
        golly_run(folder, "QuickLife", n, "after.rle")
        same[key] = read_cells(os.path.join(folder, "after.txt")) == golly_cells(
            os.path.join(folder, "after.rle"), geometries[key[1]])

cases = [(key, who) for key in setups for who in ["brindlex"] + peers]
times = {case: [] for case in cases}
for _ in range(rounds):
    random.shuffle(cases)
    for key, who in cases:
        folder = setups[key][0]
        if who == "brindlex":
            t = brindlex_run(folder, go_script(generations)) - brindlex_run(folder, go_script(1))
        else:
            t = golly_run(folder, who, generations) - golly_run(folder, who, 1)
        times[(key, who)].append(t / (generations - 1))


def fig(key, who):
    t = times[(key, who)]
    return f"{statistics.median(t):.3f} [{min(t):.3f}-{max(t):.3f}] us/gen"


for key in setups:
    folder, population, period = setups[key]
    kind, name = key
    if kind == "settled":
        label = f"settled soup35 {name}"
        what = (f"{settle} generations from the soup: {population} cells, "
                f"{f'period {period}' if period else 'no period up to 60'}")
    else:
        label = f"from soup35 {name}"
        what = f"the engine benchmark's soup, {population} cells, and what it becomes"
    print(f"{label}  go {fig(key, 'brindlex')}  ({what}; {generations} generations, {rounds} rounds)")
    if not peers:
        print(f"{label}  peer skipped: bgolly cannot be had (Debian's golly package)")
        continue
    for who in peers:
        ratio = statistics.median(times[(key, "brindlex")]) / statistics.median(times[(key, who)])
        verdict = ("ok" if ratio <= 0.5 else "MISSED") if who == "QuickLife" else ""
        print(f"{label}  bgolly {who} {fig(key, who)}  brindlex/{who} {ratio:.2f}"
              + (f"  goal 0.50  {verdict}" if verdict else "")
              + ("" if same[key] else "  (NOT the same cells at the end)"))
shutil.rmtree(work)
