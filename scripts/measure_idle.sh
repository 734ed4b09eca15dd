#!/usr/bin/env bash
# Measures the windowed program while nothing happens: `tarnwick --simulate` on a virtual X display
# with the simulated mouse read and the window shown, then a quiet stretch of <seconds>. Reports
# the process's wake-ups (voluntary context switches of all its threads) per second and its CPU
# time as a share of one core, from /proc/<pid>/task/*/status and /proc/<pid>/stat.
# Targets: <= 1 wake-up per second and <= 0.05 % of a core.
# Usage: scripts/measure_idle.sh [build folder] [seconds]   (defaults: build, 60)
set -euo pipefail
build=${1:-build}
seconds=${2:-60}
program=$build/bin/tarnwick
[ -x "$program" ] || { echo "no $program: build target tarnwick first" >&2; exit 1; }
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1600x1000x24" "$0" "$@"
fi
unset QT_QPA_PLATFORM

scratch=$(mktemp -d)
pid=""
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT
export HOME=$scratch XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data XDG_RUNTIME_DIR=$scratch/run
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

"$program" --simulate >/dev/null 2>"$scratch/program.log" &
pid=$!

# The first read writes the mouse's profile into the database; after it the program should idle.
for _ in $(seq 1 200); do
    compgen -G "$XDG_DATA_HOME/Tarnwick Files/db/*_data.db" >/dev/null && break
    sleep 0.05
done
sleep 5

# "<thread id> <voluntary context switches>" for every thread of the process.
thread_wakeups() {
    for status in /proc/"$pid"/task/*/status; do
        awk -v tid="$(basename "$(dirname "$status")")" '/^voluntary_ctxt_switches/ {print tid, $2}' "$status" 2>/dev/null
    done
}
# utime + stime of the whole process, in clock ticks.
cpu_ticks() {
    awk '{print $14 + $15}' "/proc/$pid/stat"
}

hz=$(getconf CLK_TCK)
thread_wakeups >"$scratch/before"
cpu_before=$(cpu_ticks)
start=$(date +%s%N)
sleep "$seconds"
thread_wakeups >"$scratch/after"
cpu_after=$(cpu_ticks)
end=$(date +%s%N)

# Per thread: threads that started during the stretch count whole; one that ended is reported
# (its last switches cannot be read any more).
wakes=$(awk 'NR == FNR {before[$1] = $2; next} {n += $2 - ($1 in before ? before[$1] : 0); seen[$1] = 1}
    END {for (t in before) if (!(t in seen)) gone++; print n + 0, gone + 0}' "$scratch/before" "$scratch/after")
read -r w gone <<<"$wakes"
[ "$gone" -gt 0 ] && echo "note: $gone thread(s) ended during the measurement; their switches are not counted"

awk -v w="$w" -v c=$((cpu_after - cpu_before)) -v hz="$hz" \
    -v ns=$((end - start)) -v threads="$(ls /proc/"$pid"/task | wc -l)" 'BEGIN {
    s = ns / 1e9
    printf "idle for %.1f s, %d threads\n", s, threads
    printf "wake-ups: %d, %.2f per second (target <= 1)\n", w, w / s
    printf "CPU: %.2f s, %.3f %% of a core (target <= 0.05 %%)\n", c / hz, 100 * c / hz / s
}'
