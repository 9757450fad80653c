#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Headless start-up: the processor time (user and system, from the kernel's
# account of each child) of `brindlex --headless --script` of a script that
# ends at once, and of a --convert, each program run many times in rounds that
# alternate the programs, so that a busy spell of the machine falls on all of
# them alike; the median with [min-max] of every program and case, and how
# lines of a headless run's memory map name SDL.
# usage: startup_bench.py NEW [OLD]   (STARTUP_RUNS in the environment, default 200)
import os, statistics, subprocess, sys, tempfile, time

programs = [("new", os.path.realpath(sys.argv[1]))]
if len(sys.argv) > 2:
    programs.append(("old", os.path.realpath(sys.argv[2])))
runs = int(os.environ.get("STARTUP_RUNS", "200"))
work = tempfile.mkdtemp()
with open(os.path.join(work, "end.script"), "w") as f:
    f.write("end\n")
with open(os.path.join(work, "glider.rle"), "w") as f:
    f.write("x = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n")
cases = {
    "headless": ["--headless", "--script", "end.script"],
    "convert": ["--convert", "glider.rle", "glider.kv"],
}
null = os.open(os.devnull, os.O_RDWR)


def cpu_ms(program, args):
    pid = os.posix_spawn(program, [program] + args, dict(os.environ),
                         file_actions=[(os.POSIX_SPAWN_DUP2, null, 1), (os.POSIX_SPAWN_DUP2, null, 2)])
    _, status, usage = os.wait4(pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"startup: {program} {' '.join(args)} failed")
    return 1e3 * (usage.ru_utime + usage.ru_stime)


os.chdir(work)
times = {}
for r in range(runs):
    order = programs if r % 2 == 0 else programs[::-1]
    for case, args in cases.items():
        for name, program in order:
            times.setdefault((name, case), []).append(cpu_ms(program, args))


# How many lines of a running headless run's /proc/PID/maps name SDL: a run
# of Go long enough to be looked at, stopped once looked at.
def sdl_maps(program):
    with open("go.script", "w") as f:
        f.write("key g\ngens 100000000\nkey Esc\n")
    run = subprocess.Popen([program, "--headless", "--speed", "0", "--script", "go.script"],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(0.5)
    with open(f"/proc/{run.pid}/maps") as f:
        count = sum("SDL" in line for line in f)
    run.kill()
    run.wait()
    return count


for name, program in programs:
    for case in cases:
        t = times[(name, case)]
        print(f"startup {case} {name}  {statistics.median(t):.2f} ms  "
              f"[{min(t):.2f}-{max(t):.2f}]  of {len(t)} runs")
if len(programs) > 1:
    for case in cases:
        ratio = statistics.median(times[("new", case)]) / statistics.median(times[("old", case)])
        print(f"startup {case} new/old  {ratio:.2f}  goal 0.50  {'ok' if ratio <= 0.5 else 'MISSED'}")
for name, program in programs:
    print(f"startup headless {name}  lines of /proc/PID/maps naming SDL: {sdl_maps(program)}")
