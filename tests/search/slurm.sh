#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The search on a real workload manager: a one-node Slurm of this machine,
# started here (munged, slurmctld and slurmd, with their state, logs and
# configuration in the scratch folder, ended by their process ids whatever
# happens), runs share/search.sbatch for four shards and their merge; the
# merged report must equal the one-process run byte for byte. Debian's
# slurm-wlm and munge are installed when missing (as root); where they
# cannot be had, the test says why and is skipped.
source "$(dirname "$0")/search.bash" "$1" "$2"
skip() { echo "SKIP: $*"; exit 77; }
need=()
for p in slurm-wlm munge; do dpkg -s "$p" >/dev/null 2>&1 || need+=("$p"); done
if [ ${#need[@]} -gt 0 ]; then
  [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null || skip "${need[*]} missing and not root to install them"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${need[@]}" >apt.log 2>&1 ||
    skip "cannot install ${need[*]}: $(tail -1 apt.log)"
fi
[ "$(id -u)" -eq 0 ] || skip "the daemons of a one-node Slurm need root here"
for tool in munged slurmctld slurmd sbatch squeue scontrol; do
  command -v "$tool" >/dev/null || skip "no $tool"
done

pids=()
stop_daemons() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do
    for _ in $(seq 100); do kill -0 "$p" 2>/dev/null || break; sleep 0.05; done
    kill -9 "$p" 2>/dev/null || true
  done
}
trap 'stop_daemons; rm -rf "$dir"' EXIT

node=$(hostname -s)
mkdir -p munge state spool logs
chmod 700 munge
dd if=/dev/urandom of=munge/munge.key bs=1024 count=1 status=none
chmod 400 munge/munge.key
munged --force --foreground --key-file="$dir/munge/munge.key" --socket="$dir/munge/munge.socket" \
  --pid-file="$dir/munge/munged.pid" --log-file="$dir/logs/munged.log" \
  --seed-file="$dir/munge/munge.seed" >logs/munged.out 2>&1 &
pids+=($!)
# Ports of our own, away from any Slurm the machine runs already.
port=$((20000 + RANDOM % 20000))
cat >slurm.conf <<CONF
ClusterName=brindlex-test
SlurmctldHost=$node
SlurmUser=root
SlurmdUser=root
SlurmctldPort=$port
SlurmdPort=$((port + 1))
AuthType=auth/munge
AuthInfo=socket=$dir/munge/munge.socket
CredType=cred/munge
StateSaveLocation=$dir/state
SlurmdSpoolDir=$dir/spool
SlurmctldPidFile=$dir/slurmctld.pid
SlurmdPidFile=$dir/slurmd.pid
SlurmctldLogFile=$dir/logs/slurmctld.log
SlurmdLogFile=$dir/logs/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
SchedulerType=sched/builtin
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
ReturnToService=2
MpiDefault=none
SlurmdTimeout=30
MinJobAge=600
NodeName=$node CPUs=$(nproc) State=UNKNOWN
PartitionName=brindlex Nodes=$node Default=YES MaxTime=INFINITE State=UP
CONF
export SLURM_CONF=$dir/slurm.conf
for _ in $(seq 200); do [ -S munge/munge.socket ] && break; sleep 0.05; done
[ -S munge/munge.socket ] || fail "munged did not start: $(cat logs/munged.* 2>/dev/null | tail -3)"
slurmctld -D -c -f "$SLURM_CONF" >logs/slurmctld.out 2>&1 &
pids+=($!)
slurmd -D -f "$SLURM_CONF" >logs/slurmd.out 2>&1 &
pids+=($!)
# Wait for the node to be ready, or give up after a minute.
ready=
for _ in $(seq 600); do
  state=$(sinfo -h -n "$node" -o %T 2>/dev/null || true)
  case $state in idle* | mixed* | allocated*) ready=1; break ;; esac
  sleep 0.1
done
[ -n "$ready" ] || fail "the Slurm node is not ready ($state): $(tail -5 logs/slurmctld.log logs/slurmd.log 2>/dev/null)"

search="$examples/two-gliders.search"
"$bin" --search "$search" --out one --jobs 1 2>/dev/null || fail "the one-process run failed"
export BRINDLEX=$bin
submitted=$(sbatch --parsable -o logs/launcher.out -- "$src/share/search.sbatch" "$search" "$dir/cluster" 4) ||
  fail "sbatch refused the launcher"
jobs_of() { squeue -h -o %i 2>/dev/null | wc -l; }
# Poll the queue until every job (the launcher, the shards, the merge) has left it; a bound of five minutes.
deadline=$((SECONDS + 300))
until [ -f cluster/slurm-merge.out ] && [ "$(jobs_of)" -eq 0 ]; do
  [ $SECONDS -lt $deadline ] || fail "the jobs did not finish: $(squeue 2>&1 | head)"
  sleep 0.2
done
cat logs/launcher.out
# Every job record Slurm keeps (completed jobs stay listed for MinJobAge).
scontrol show job -o >jobs.txt
[ "$(wc -l <jobs.txt)" -eq 6 ] || fail "not 6 jobs (launcher, 4 shards, merge): $(cat jobs.txt)"
while read -r line; do
  word() { echo "$line" | tr " " "\n" | sed -n "s/^$1=//p" | head -1; }
  echo "job $(word JobId) $(word JobName) $(word ArrayTaskId): $(word JobState) $(word ExitCode)"
  [ "$(word JobState)" = COMPLETED ] || fail "job $(word JobId) ended $(word JobState): $(cat cluster/slurm-*.out)"
done <jobs.txt
cat cluster/slurm-merge.out
same_report one cluster/report
echo "search slurm passed: four shards merged under Slurm equal the one-process run"
