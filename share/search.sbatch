#!/bin/bash
# SPDX-License-Identifier: MIT
# A Brindlex search on a Slurm cluster: an array job of N shards, then a
# merge that waits for all of them.
#
#   sbatch share/search.sbatch SEARCH OUT [N]     # or: bash share/search.sbatch SEARCH OUT [N]
#
# submits `--array=1-N` of this script, each task running
# `brindlex --search SEARCH --out OUT/shard-K --shard K/N` on the cores Slurm
# gives it (--cpus-per-task), and a merge job (--dependency=afterok) that
# writes the joined report into OUT/report. N is 4 unless given. A task that
# is requeued (preempted, or its node lost) finds its journal and resumes.
# BRINDLEX names the program when it is not `brindlex` on PATH; sbatch
# options such as --partition or --time go on the command line or below.
#SBATCH --job-name=brindlex-search
#SBATCH --cpus-per-task=1
#SBATCH --requeue
set -euo pipefail
prog=${BRINDLEX:-brindlex}

if [ -n "${SLURM_ARRAY_TASK_ID:-}" ] && [ "${1:-}" != --merge ]; then
  search=$1 out=$2
  k=$SLURM_ARRAY_TASK_ID n=$SLURM_ARRAY_TASK_COUNT
  shard_dir="$out/shard-$k"
  resume=()
  [ -f "$shard_dir/search.journal" ] && resume=(--resume)
  exec "$prog" --search "$search" --out "$shard_dir" --shard "$k/$n" \
    --jobs "${SLURM_CPUS_PER_TASK:-1}" "${resume[@]}"
fi

if [ "${1:-}" = --merge ]; then
  out=$2
  shards=("$out"/shard-*)
  exec "$prog" --merge "${shards[@]}" --out "$out/report"
fi

# The launcher: the shards, then the merge after them. The names are passed
# on as arguments, never through a shell command line.
[ $# -ge 2 ] && [ $# -le 3 ] || { echo "usage: sbatch $0 SEARCH OUT [SHARDS]" >&2; exit 2; }
search=$1 out=$2 n=${3:-4}
case $n in '' | *[!0-9]* | 0) echo "search.sbatch: SHARDS must be a number from 1 up, not $n" >&2; exit 2 ;; esac
[ -f "$search" ] || { echo "search.sbatch: no search file $search" >&2; exit 2; }
mkdir -p -- "$out"
# Under sbatch this runs from Slurm's copy of the script, which sbatch reads
# whole when it submits the shards and the merge: $0 serves either way.
self=$0
shards=$(sbatch --parsable --array="1-$n" --output="$out/slurm-shard-%a.out" -- "$self" "$search" "$out")
shards=${shards%%;*}
merge=$(sbatch --parsable --dependency="afterok:$shards" --output="$out/slurm-merge.out" \
  --job-name=brindlex-merge -- "$self" --merge "$out")
merge=${merge%%;*}
echo "search.sbatch: shards job $shards (1-$n), merge job $merge; the report will be in $out/report"
