#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# The real window under an Xvfb of its own, a new and an old program in
# rounds that interleave them (in a new random order each round), at scale 1,
# 2 and fit: the processor time of its start (window, first frame, end), of
# waiting at the command level and of Go at 60 a second over a 35 % soup,
# each beside the X server's, and the median frame of Go. No core is pinned:
# the figures are medians with [min-max] over the rounds.
# usage: window_bench.py NEW [OLD]   (BENCH_WINDOW_ROUNDS, default 3;
#                                     SECONDS_PER_FIGURE, default 5)
import os, random, shutil, statistics, subprocess, sys, tempfile, time

programs = {"new": os.path.realpath(sys.argv[1])}
if len(sys.argv) > 2:
    programs["old"] = os.path.realpath(sys.argv[2])
rounds = int(os.environ.get("BENCH_WINDOW_ROUNDS", "3"))
seconds = float(os.environ.get("SECONDS_PER_FIGURE", "5"))
scales = ["1", "2", "fit"]
for tool in ["Xvfb", "xdotool"]:
    if not shutil.which(tool):
        print(f"window: SKIP, {tool} is not installed")
        sys.exit(0)

work = tempfile.mkdtemp()
read_fd, write_fd = os.pipe()
xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1400x900x24",
                         "-nolisten", "tcp"], pass_fds=[write_fd], stderr=subprocess.DEVNULL)
os.close(write_fd)
display = os.read(read_fd, 64).decode().strip()
if not display:
    print("window: SKIP, Xvfb did not start")
    sys.exit(0)
env = dict(os.environ, DISPLAY=":" + display, SDL_AUDIODRIVER="dummy")
env.pop("WAYLAND_DISPLAY", None)

# A 35 % soup of 198 x 199 cells, which start-up loads from brindlex.sav.
rng = random.Random(35)
with open(os.path.join(work, "brindlex.sav"), "w", newline="") as f:
    lines = ["@ 0, 0 - 197, 198"]
    lines += ["".join("*" if rng.random() < 0.35 else " " for _ in range(199)) for _ in range(198)]
    f.write("\r\n".join(lines) + "\r\n")
with open(os.path.join(work, "end.script"), "w") as f:
    f.write("end\n")


# Processor time in seconds of all of a process's threads, from the
# scheduler's own account, finer than the clock ticks of /proc/PID/stat.
def cpu(pid):
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            total += int(open(f"/proc/{pid}/task/{task}/schedstat").read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass
    return total / 1e9


def xdotool(*args):
    return subprocess.run(["xdotool", *args], env=env, capture_output=True, text=True).stdout


# The window's start: processor and wall time of a run whose script ends at
# its first line, after the window has shown its first frame.
def start(program, scale):
    begin = time.monotonic()
    pid = os.fork()
    if pid == 0:
        os.chdir(work)
        os.execve(program, [program, "--scale", scale, "--script", "end.script"], env)
    _, status, usage = os.wait4(pid, 0)
    wall = time.monotonic() - begin
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"window: {program} --scale {scale} failed to start")
    return 1e3 * (usage.ru_utime + usage.ru_stime), 1e3 * wall


# Percent of a core of the program and of the X server over `seconds` of
# the phase, and Go's median frame from BRINDLEX_FRAME_STATS.
def measure(program, scale, phase):
    frames = os.path.join(work, "frames")
    if os.path.exists(frames):
        os.remove(frames)
    run = subprocess.Popen([program, "--scale", scale, "--speed", "60"], cwd=work,
                           env=dict(env, BRINDLEX_FRAME_STATS=frames),
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wid = ""
    for _ in range(200):
        wid = xdotool("search", "--pid", str(run.pid), "--name", "^Brindlex$").split()
        if wid:
            break
        time.sleep(0.1)
    if not wid:
        run.kill()
        sys.exit(f"window: no window of {program} appeared")
    xdotool("windowfocus", "--sync", wid[0])
    time.sleep(3.5)  # the demonstration ends, the main loop settles
    if phase == "go":
        xdotool("key", "g")
        time.sleep(1)
    t0, x0, w0 = cpu(run.pid), cpu(xvfb.pid), time.monotonic()
    time.sleep(seconds)
    t1, x1, w1 = cpu(run.pid), cpu(xvfb.pid), time.monotonic()
    if phase == "go":
        xdotool("key", "Escape")
        time.sleep(0.3)
    xdotool("key", "Escape")
    time.sleep(0.3)
    xdotool("key", "y")
    try:
        run.wait(10)
    except subprocess.TimeoutExpired:
        run.kill()
        run.wait()
    frame = None
    if os.path.exists(frames):
        words = open(frames).read().split()
        if len(words) > 3:
            frame = float(words[3])
    return 100 * (t1 - t0) / (w1 - w0), 100 * (x1 - x0) / (w1 - w0), frame


figures = {}
try:
    for _ in range(rounds):
        cases = [(p, s, what) for p in programs for s in scales for what in ["start", "idle", "go"]]
        random.shuffle(cases)
        for name, scale, what in cases:
            if what == "start":
                for _ in range(5):
                    proc, wall = start(programs[name], scale)
                    figures.setdefault((name, scale, "start"), []).append(proc)
                    figures.setdefault((name, scale, "start wall"), []).append(wall)
                continue
            own, server, frame = measure(programs[name], scale, what)
            figures.setdefault((name, scale, what), []).append(own)
            figures.setdefault((name, scale, what + " x"), []).append(server)
            if what == "go" and frame is not None:
                figures.setdefault((name, scale, "frame"), []).append(frame)
finally:
    xvfb.kill()
    xvfb.wait()
    shutil.rmtree(work)


def fig(name, scale, what, digits=2):
    v = figures.get((name, scale, what))
    if not v:
        return "-"
    return f"{statistics.median(v):.{digits}f} [{min(v):.{digits}f}-{max(v):.{digits}f}]"


def old(scale, what, unit, digits=2):
    return f"; old {fig('old', scale, what, digits)}{unit}" if "old" in programs else ""


# The goals were set at scale 2.
goals = {"idle": 0.5, "go": 2.5, "frame": 0.6}


def verdict(scale, what):
    v = figures.get(("new", scale, what))
    if scale != "2" or not v:
        return ""
    return f"  goal {goals[what]:.2f}  {'ok' if statistics.median(v) <= goals[what] else 'MISSED'}"


for scale in scales:
    print(f"window start scale {scale}  {fig('new', scale, 'start', 1)} ms processor  "
          f"{fig('new', scale, 'start wall', 1)} ms wall  (old "
          f"{fig('old', scale, 'start', 1)} ms, {fig('old', scale, 'start wall', 1)} ms wall)"
          if "old" in programs else
          f"window start scale {scale}  {fig('new', scale, 'start', 1)} ms processor  "
          f"{fig('new', scale, 'start wall', 1)} ms wall")
for what in ["idle", "go"]:
    for scale in scales:
        print(f"window {what} scale {scale}  {fig('new', scale, what)} % of a core"
              f"{verdict(scale, what)}  X server {fig('new', scale, what + ' x')} %"
              f"  ({'old ' + fig('old', scale, what) + ' %, X server ' + fig('old', scale, what + ' x') + ' %' if 'old' in programs else 'no old program'})")
for scale in scales:
    print(f"window frame scale {scale}  {fig('new', scale, 'frame', 3)} ms{verdict(scale, 'frame')}"
          f"  ({'old ' + fig('old', scale, 'frame', 3) + ' ms' if 'old' in programs else 'no old program'})")
