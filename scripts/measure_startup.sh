#!/usr/bin/env bash
# Measures the windowed program on a virtual X display: the time from process start to the first
# paint of the main window and the peak memory (VmHWM) once the simulated mouse has been read.
# A bare Qt window of the same size is timed in the same run, start for start, as the yardstick:
# the program's median first paint should stay within 1.5 times the bare window's.
# Usage: scripts/measure_startup.sh [build folder] [starts]   (defaults: build, 10)
set -euo pipefail
build=${1:-build}
starts=${2:-10}
program=$build/bin/tarnwick
bare=$build/bin/tarnwick_bare_window
for needed in "$program" "$bare"; do
    [ -x "$needed" ] || { echo "no $needed: build targets tarnwick and tarnwick_bare_window first" >&2; exit 1; }
done
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1600x1000x24" "$0" "$@"
fi
unset QT_QPA_PLATFORM

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME=$scratch XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data XDG_RUNTIME_DIR=$scratch/run
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# Starts a window program and waits for its "first-paint <ns>" line; leaves the milliseconds from
# the start in $elapsed and the process id in $started.
time_first_paint() {
    local log=$1
    shift
    : >"$log"
    local start
    start=$(date +%s%N)
    TARNWICK_REPORT_FIRST_PAINT=1 "$@" 2>"$log" >/dev/null &
    started=$!
    local painted=""
    for _ in $(seq 1 200); do
        painted=$(sed -n 's/^first-paint //p' "$log" | head -1)
        [ -n "$painted" ] && break
        sleep 0.05
    done
    [ -n "$painted" ] || { echo "no first paint from $1" >&2; kill "$started"; return 1; }
    elapsed=$(((painted - start) / 1000000))
}

# The peak memory is read once the first device read is over: the worker has written the mouse's
# profile into the database by then.
wait_for_first_read() {
    for _ in $(seq 1 100); do
        compgen -G "$XDG_DATA_HOME/Tarnwick Files/db/*_data.db" >/dev/null && break
        sleep 0.05
    done
    sleep 1
}

median() {
    local sorted
    sorted=($(printf '%s\n' "$@" | sort -n))
    local n=${#sorted[@]}
    echo $(((sorted[(n - 1) / 2] + sorted[n / 2]) / 2))
}

times=()
bare_times=()
peak_kb=0
for run in $(seq 1 "$starts"); do
    time_first_paint "$scratch/bare$run.log" "$bare"
    bare_times+=("$elapsed")
    kill "$started"
    wait "$started" 2>/dev/null || true

    time_first_paint "$scratch/run$run.log" "$program" --simulate
    times+=("$elapsed")
    pid=$started
    wait_for_first_read
    hwm=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status")
    [ "$hwm" -gt "$peak_kb" ] && peak_kb=$hwm
    kill "$pid"
    wait "$pid" 2>/dev/null || true
done

program_median=$(median "${times[@]}")
bare_median=$(median "${bare_times[@]}")
echo "first paint, program (ms): ${times[*]}"
echo "first paint, bare Qt window (ms): ${bare_times[*]}"
echo "median first paint: program ${program_median} ms, bare window ${bare_median} ms," \
    "ratio $(awk -v a="$program_median" -v b="$bare_median" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')" \
    "(target <= 1.50)"
echo "peak memory after the first device read: $((peak_kb / 1024)) MB (VmHWM ${peak_kb} kB; target < 80 MB)"
