#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The bulk search's figures: bench/search_bench.sh [BRINDLEX]
#  - trials a second on one core for a glider against a block over every
#    displacement of a 40 x 40 range, 4 phases, 8 turns, gens 500 (51 200
#    trials; share/examples/glider-block-bench.search), goal >= 20 000;
#  - the same search with --jobs 1, 2, 4, 8 and all the cores this process
#    may use, and the speed-up over --jobs 1, goal >= 0.8 x the jobs;
#  - the cost of a trial beside the same trials run through interactive Vary
#    headless (a 10 x 10 range, 4 phases: 400 trials of 500 generations each,
#    which is what Vary runs when every trial is left to gens 500); the
#    search's figure is its trials' time (its summary line), without the
#    start and the report.
# Rounds (BENCH_ROUNDS, default 5) interleave every case, since the machine
# may be shared and noisy; each line gives the median and the min-max.
# Without BRINDLEX a Release build is made in build-bench-search/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
rounds="${BENCH_ROUNDS:-5}"
if [ $# -ge 1 ]; then
  bin=$(realpath "$1")
else
  build="$root/build-bench-search"
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBRINDLEX_TESTS=OFF \
    -DBRINDLEX_BENCH=OFF -DBRINDLEX_SDL=OFF >/dev/null
  cmake --build "$build" -j"$(nproc)" --target brindlex >/dev/null
  bin="$build/brindlex"
fi
cores=$(python3 -c 'import os; print(len(os.sched_getaffinity(0)))')
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
cp "$root"/share/examples/{glider,block}.rle .
cp "$root/share/examples/glider-block-bench.search" bench.search
cat >small.search <<'SEARCH'
universe block.rle
pattern glider.rle at 40, 40
range 40, 40 - 49, 49
phases 4
gens 500
SEARCH
# The same 400 trials through Vary: the universe saved, the Region and the
# Range marked with the keys, Phases 4, and each trial let run 500
# generations before `n` takes the next.
"$bin" --search small.search --out small-setup --jobs 1 2>/dev/null
cp small-setup/setup-universe.kv brindlex.sav
{
  echo "frames 600"
  echo "key x v"
  echo "key Kp8 Kp8 Kp8 Kp8 Kp8 Kp8 Kp4 Kp4 Kp4 Kp4 Kp4 Kp4"
  echo "key Ins Down Down Right Right Ins"
  echo "key Up Up Left Left Ins Down Down Down Down Down Down Down Down Down"
  echo "key Right Right Right Right Right Right Right Right Right Ins"
  echo "type 4"
  echo "key Enter"
  for _ in $(seq 400); do echo "gens 500"; echo "key n"; done
  echo "cells end.txt"
} >vary.script

jobs_list=(1 2 4 8 "$cores")
declare -A rate
vary_ms=()
search_ms=()
now() { date +%s.%N; }
for round in $(seq "$rounds"); do
  for j in "${jobs_list[@]}"; do
    rm -rf "out-$j"
    line=$("$bin" --search bench.search --out "out-$j" --jobs "$j" 2>&1 >/dev/null)
    rate[$j]+="$(echo "$line" | sed -n 's/.*(\([0-9]*\) trials\/s.*/\1/p') "
  done
  rm -rf small-out
  line=$("$bin" --search small.search --out small-out --jobs 1 2>&1 >/dev/null)
  small_rate=$(echo "$line" | sed -n 's/.*(\([0-9]*\) trials\/s.*/\1/p')
  t1=$(now)
  "$bin" --headless --speed 0 --script vary.script
  t2=$(now)
  search_ms+=("$(python3 -c "print(1000 * 400 / $small_rate)")")
  vary_ms+=("$(python3 -c "print(($t2 - $t1) * 1000)")")
done
cmp -s out-1/trials.csv "out-$cores/trials.csv" || { echo "search bench: reports differ" >&2; exit 1; }

python3 - "$cores" "${jobs_list[*]}" "${search_ms[*]}" "${vary_ms[*]}" <<PY
import statistics, sys
cores, jobs = int(sys.argv[1]), [int(j) for j in sys.argv[2].split()]
rates = {$(for j in "${jobs_list[@]}"; do printf '%s: [%s], ' "$j" "$(echo ${rate[$j]} | tr ' ' ',')"; done)}
def fig(xs, unit, digits=0):
    return f"{statistics.median(xs):.{digits}f} {unit} ({min(xs):.{digits}f}-{max(xs):.{digits}f})"
one = statistics.median(rates[1])
print(f"search one core: glider against block, 51200 trials, gens 500  {fig(rates[1], 'trials/s')}  "
      f"goal 20000  {'ok' if one >= 20000 else 'MISSED'}")
for j in jobs[1:]:
    up = statistics.median(rates[j]) / one
    print(f"search --jobs {j}  {fig(rates[j], 'trials/s')}  speed-up {up:.2f}  goal {0.8 * j:.1f}  "
          f"{'ok' if up >= 0.8 * j else 'MISSED'}")
s = [float(x) / 400 for x in sys.argv[3].split()]
v = [float(x) / 400 for x in sys.argv[4].split()]
print(f"search per trial (400 trials, the trials' own time)  {fig(s, 'ms', 3)}  "
      f"Vary headless per trial (500 generations each)  {fig(v, 'ms', 3)}  "
      f"ratio {statistics.median(v) / statistics.median(s):.1f}")
PY
