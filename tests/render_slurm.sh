#!/usr/bin/env bash
# A render plan on a real Slurm cluster: a one-node cluster that the test
# starts itself (munged, slurmctld and slurmd from Debian in a network
# namespace of their own, everything on loopback, configuration and state in
# the test's folder) runs tools/render_slurm.sh's 4-task job array and its
# join job; the joined video equals a local --jobs 4 render of the same
# pieces byte for byte. Every daemon started is stopped, pass or fail.
# Usage: bash render_slurm.sh <path-to-vella> <source-dir>; needs root (for
# the namespace), a display, ffmpeg and Slurm's and munge's Debian packages.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
test_begin render_slurm "$@"

need_display
need_tools ffmpeg munged mungekey slurmctld slurmd sbatch scontrol sinfo unshare ip
[ "$(id -u)" = 0 ] || fail "needs root: the cluster runs in a network namespace of its own"
cd "$WORK"
keep_display_up
CLUSTER="$WORK/cluster"
mkdir -p "$CLUSTER"/{munge,state,spool,log} slurm
# munged wants every folder above its socket open to all.
chmod 0755 "$WORK" "$CLUSTER" "$CLUSTER/munge"
TEST_LOGS="$WORK/log.txt $CLUSTER/log/ctld.log $CLUSTER/log/slurmd.log $WORK/slurm/slurm_join.out"

# The daemons' process ids, as each one starts; all of them are stopped at
# the end, however the test ends.
stop_cluster() {
    local pid
    [ -f "$CLUSTER/pids" ] || return 0
    while read -r pid; do stop_process "$pid"; done <"$CLUSTER/pids"
    rm -f "$CLUSTER/pids"
}
trap 'stop_cluster; test_cleanup' EXIT

SPAN=(--mode 320x180 --fps 30 --from 2000 --to 6000 --data "$SOURCE")
timeout 180 "$VELLA" --render local.mp4 --jobs 4 --pieces 4 "${SPAN[@]}" 2>err.txt ||
    fail "--jobs 4 failed: $(cat err.txt)"
timeout 60 "$VELLA" --render "$WORK/slurm/out.mp4" --render-plan slurm/plan.txt --pieces 4 "${SPAN[@]}" 2>err.txt ||
    fail "--render-plan failed: $(cat err.txt)"

NODE="$(hostname -s)"
cat >"$CLUSTER/slurm.conf" <<EOF
ClusterName=vellatest
SlurmctldHost=$NODE(127.0.0.1)
SlurmctldPort=16817
SlurmdPort=16818
AuthType=auth/munge
AuthInfo=socket=$CLUSTER/munge/sock
SlurmUser=root
StateSaveLocation=$CLUSTER/state
SlurmdSpoolDir=$CLUSTER/spool
SlurmctldPidFile=$CLUSTER/ctld.pid
SlurmdPidFile=$CLUSTER/slurmd.pid
SlurmctldLogFile=$CLUSTER/log/ctld.log
SlurmdLogFile=$CLUSTER/log/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
SlurmdParameters=config_overrides
MpiDefault=none
MailProg=/bin/true
ReturnToService=2
NodeName=$NODE NodeAddr=127.0.0.1 CPUs=4 RealMemory=1000 State=UNKNOWN
PartitionName=render Nodes=$NODE Default=YES MaxTime=INFINITE State=UP
EOF

# Inside the namespace: loopback up with a second address (with 127.0.0.1
# alone both daemons fail to resolve the node), the daemons in the
# foreground of background jobs, the plan submitted and waited for, then the
# cluster shut down.
cat >"$CLUSTER/run.sh" <<'EOF'
set -euo pipefail
CLUSTER="$1"
PLAN="$2"
export SLURM_CONF="$CLUSTER/slurm.conf"
ip link set lo up
ip addr add 127.0.0.2/8 dev lo
mungekey -c -k "$CLUSTER/munge/munge.key"
munged -F --socket="$CLUSTER/munge/sock" --key-file="$CLUSTER/munge/munge.key" \
    --pid-file="$CLUSTER/munge/munged.pid" --log-file="$CLUSTER/log/munged.log" \
    --seed-file="$CLUSTER/munge/seed" &
echo $! >>"$CLUSTER/pids"
for _ in $(seq 100); do [ -S "$CLUSTER/munge/sock" ] && break; sleep 0.1; done
[ -S "$CLUSTER/munge/sock" ] || { echo "munged did not start" >&2; exit 1; }
slurmctld -D -i &
echo $! >>"$CLUSTER/pids"
slurmd -D &
echo $! >>"$CLUSTER/pids"
idle=0
for _ in $(seq 300); do
    if [ "$(sinfo -h -o %T 2>/dev/null)" = idle ]; then idle=1; break; fi
    sleep 0.1
done
[ "$idle" = 1 ] || { echo "the node never became idle: $(sinfo 2>&1)" >&2; exit 1; }
status=0
bash "$VELLA_SOURCE/tools/render_slurm.sh" --wait "$PLAN" || status=$?
scontrol shutdown >/dev/null 2>&1 || true
exit "$status"
EOF
start=$(date +%s.%N)
set +e
VELLA="$VELLA" VELLA_SOURCE="$SOURCE" timeout 150 unshare -n bash "$CLUSTER/run.sh" "$CLUSTER" "$WORK/slurm/plan.txt" \
    >slurm.txt 2>&1
code=$?
set -e
stop_cluster
[ "$code" = 0 ] || fail "the Slurm run failed ($code): $(cat slurm.txt)"
grep -q "^pieces: job [0-9]* (4 tasks)" slurm.txt || fail "no job array: $(cat slurm.txt)"
for i in 0 1 2 3; do
    [ -s "slurm/piece_00$i.mp4" ] || fail "task $i wrote no piece: $(cat "slurm/slurm_piece_$i.out" 2>/dev/null)"
done
grep -q "joined 4 pieces (120 frames" slurm/slurm_join.out || fail "join job: $(cat slurm/slurm_join.out)"
cmp -s local.mp4 slurm/out.mp4 || fail "the cluster's video differs from the local --jobs 4 render"
echo "render_slurm: the cluster ran in $(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }') s"
