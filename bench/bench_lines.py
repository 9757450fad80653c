#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# The lines of docs/performance.md from one run of the benchmark program
# (Google Benchmark's JSON, every repetition reported, their order random):
# each figure is the median of the repetitions with [min-max] beside it, and
# a ratio or a difference is taken between medians.
# usage: bench_lines.py RUN.json
import json, statistics, sys

runs = json.load(open(sys.argv[1]))["benchmarks"]
cpu, wall, per_gen = {}, {}, {}
for b in runs:
    if b.get("run_type") != "iteration":
        continue
    name = tuple(b["run_name"].split("/"))
    assert b["time_unit"] == "us"
    cpu.setdefault(name[:3], []).append(b["cpu_time"])
    wall.setdefault(name[:3], []).append(b["real_time"])
    if "generations" in b:
        per_gen.setdefault(name[:3], []).append(b["cpu_time"] / b["generations"])


def med(table, key):
    return statistics.median(table[key])


def fig(table, key, digits=3, scale=1.0):
    v = [x * scale for x in table[key]]
    return f"{statistics.median(v):.{digits}f} [{min(v):.{digits}f}-{max(v):.{digits}f}]"


# The engine benchmark's cases (bench/life_bench.cpp) are kind/case/geometry
# with the per-cell reference among the kinds: every kind and case it has,
# the ones below first and any other in the order found (a new path or a
# new universe prints its lines with no change here).
geometries = ["normal", "wide"]
known_cases = ["soup35", "sparse", "still", "empty"]
engine_kinds = ["dolife", "old", "dolife64", "old64"]
life_cases = [c for c in known_cases if ("reference", c, "normal") in cpu]
life_cases += sorted({k[1] for k in cpu if k[0] == "reference"} - set(life_cases))
kinds = [k for k in engine_kinds if (k, "soup35", "normal") in cpu]
# A kind belongs to the engine benchmark when it runs the reference's cases.
other = {k[0] for k in cpu if len(k) == 3 and k[1] in life_cases and k[2] in geometries}
other -= set(kinds) | {"reference", "go", "engine", "go_dot_by_dot", "title", "trace", "vary"}
kinds += sorted(other)

for case in life_cases:
    for g in geometries:
        if ("dolife", case, g) in cpu:
            x, y = med(cpu, ("dolife", case, g)), med(cpu, ("reference", case, g))
            print(f"dolife {case} {g}  {fig(cpu, ('dolife', case, g))} us/gen  "
                  f"reference {fig(cpu, ('reference', case, g))} us/gen  ratio {y / x:.1f}")
# The engine against its goals, beside the engine before the one-pass version
# in the same run: a soup generation in absolute time, the mostly quiet
# universes at half the old engine's time; the 64-bit path beside its own old
# figure. Every other path prints its time and its ratio to the reference.
soup_goal = {"normal": 1.25, "wide": 1.5}
# A universe of the benchmark without a goal of these (a settled soup, say)
# shows the old engine's time and how many times faster the new one is.
for path, new, old in [("", "dolife", "old"), ("words64 ", "dolife64", "old64")]:
    for case in life_cases:
        for g in geometries:
            if (new, case, g) not in cpu or (old, case, g) not in cpu:
                continue
            x, y = med(cpu, (new, case, g)), med(cpu, (old, case, g))
            line = (f"engine {path}{case} {g}  {fig(cpu, (new, case, g))} us/gen  "
                    f"old {fig(cpu, (old, case, g))} us/gen")
            if case not in known_cases:
                print(f"{line}  old/new {y / x:.1f}")
                continue
            goal = y if path else (soup_goal[g] if case == "soup35" else y / 2)
            print(f"{line}  goal {goal:.3f}  {'ok' if x <= goal else 'MISSED'}")
for kind in kinds:
    for case in life_cases:
        for g in geometries:
            if kind in engine_kinds:
                continue  # printed above
            if (kind, case, g) in cpu and ("reference", case, g) in cpu:
                ratio = med(cpu, ("reference", case, g)) / med(cpu, (kind, case, g))
                print(f"engine {kind} {case} {g}  {fig(cpu, (kind, case, g))} us/gen  "
                      f"reference ratio {ratio:.1f}")

for case in ["soup35", "sparse"]:
    for view in ["normal", "wide", "zoomed"]:
        x, y = med(cpu, ("go", case, view)), med(cpu, ("engine", case, view))
        print(f"go {case} {view}  {fig(cpu, ('go', case, view))} us/gen  "
              f"engine {fig(cpu, ('engine', case, view))} us/gen  picture {x - y:.3f} us/gen")
# The window's title while Go runs: one update beside one generation of Go in
# the same view; the window updates it at most 4 times a second.
for view in geometries:
    if ("title", "soup35", view) in cpu:
        t = med(cpu, ("title", "soup35", view))
        print(f"title soup35 {view}  {fig(cpu, ('title', 'soup35', view))} us/update  "
              f"go {fig(cpu, ('go', 'soup35', view))} us/gen  at 4 updates/s {4 * t:.1f} us of "
              f"every second, {100 * 4 * t / 1e6:.4f} % of Go")
# The zoomed magnifier's redraw during Go against the engine alone in the
# same view (goal: at most twice), beside the dot-by-dot redraw it replaced.
zoomed, engine = med(cpu, ("go", "soup35", "zoomed")), med(cpu, ("engine", "soup35", "zoomed"))
dot = med(cpu, ("go_dot_by_dot", "soup35", "zoomed"))
print(f"go zoomed soup35  {fig(cpu, ('go', 'soup35', 'zoomed'))} us/gen  engine "
      f"{fig(cpu, ('engine', 'soup35', 'zoomed'))} us/gen  ratio {zoomed / engine:.2f}  goal 2.0  "
      f"{'ok' if zoomed / engine <= 2 else 'MISSED'}  (dot-by-dot redraw "
      f"{fig(cpu, ('go_dot_by_dot', 'soup35', 'zoomed'))} us/gen  ratio {dot / engine:.2f})")
# Go with tracing: an iteration is a whole run of Go, so per generation.
if ("trace", "soup35", "off") in per_gen:
    off = med(per_gen, ("trace", "soup35", "off"))
    print(f"go soup35 trace off  {fig(per_gen, ('trace', 'soup35', 'off'))} us/gen")
    for every in ["1", "25"]:
        key = ("trace", "soup35", "every" + every)
        t = med(per_gen, key)
        print(f"go soup35 trace every {every}  {fig(per_gen, key)} us/gen  "
              f"{100 * (t - off) / off:+.1f} % against off")
# One Vary over a 3 x 4 range: twelve trials of 8 generations each.
for case in ["soup35", "empty"]:
    key = ("vary", case, "normal")
    if key in cpu:
        trials = [12e6 / t for t in cpu[key]]
        print(f"vary 3x4 {case} normal  {statistics.median(trials):.0f} "
              f"[{min(trials):.0f}-{max(trials):.0f}] trials/s  {fig(cpu, key, 1, 1 / 12)} "
              f"us/trial of 8 generations")
# Read's list: one whole search of up to 115 names, wall time, beside the old
# search (each find next listing the folder again).
for files, goal in [("10000", 100.0), ("115", 15.0)]:
    new, old = ("readlist", "new", files), ("readlist", "old", files)
    if new in wall and old in wall:
        n = med(wall, new) / 1e3
        print(f"read list {files} files  {fig(wall, new, 2, 1e-3)} ms  goal {goal:.0f} ms  "
              f"{'ok' if n <= goal else 'MISSED'}  old {fig(wall, old, 1, 1e-3)} ms  "
              f"ratio {med(wall, old) / med(wall, new):.0f}")
# The window picture's own scaling beside the per-pixel stretch of a texture
# that the software renderer did.
for case, size in [("whole2", "1280x800"), ("fit", "1111x777 4:3"), ("full", "1920x1080 4:3")]:
    x, y = ("scale", case, "scaler"), ("scale", case, "stretch")
    if x in cpu and y in cpu:
        print(f"window scaling {case} {size}  {fig(cpu, x, 1)} us  per-pixel stretch "
              f"{fig(cpu, y, 1)} us  ratio {med(cpu, y) / med(cpu, x):.1f}")
