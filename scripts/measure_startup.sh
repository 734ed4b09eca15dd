#!/usr/bin/env bash
# Measures the windowed program on a virtual X display: the time from process start to the first
# paint of the main window (median of 10 starts) and the peak memory (VmHWM) once the simulated
# mouse has been read. Usage: scripts/measure_startup.sh [build folder]   (default: build)
set -euo pipefail
build=${1:-build}
program=$build/bin/tarnwick
[ -x "$program" ] || { echo "no $program: build target tarnwick first" >&2; exit 1; }
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1600x1000x24" "$0" "$@"
fi
unset QT_QPA_PLATFORM

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME=$scratch XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data XDG_RUNTIME_DIR=$scratch/run
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

times=()
peak_kb=0
for run in $(seq 1 10); do
    log=$scratch/run$run.log
    : >"$log"
    start=$(date +%s%N)
    TARNWICK_REPORT_FIRST_PAINT=1 "$program" --simulate 2>"$log" >/dev/null &
    pid=$!
    for _ in $(seq 1 100); do grep -q '^first-paint' "$log" && break; sleep 0.05; done
    painted=$(sed -n 's/^first-paint //p' "$log" | head -1)
    [ -n "$painted" ] || { echo "run $run: no first paint" >&2; kill "$pid"; exit 1; }
    times+=($(((painted - start) / 1000000)))
    # The first device read of the simulated mouse is over well within two seconds.
    sleep 2
    hwm=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status")
    [ "$hwm" -gt "$peak_kb" ] && peak_kb=$hwm
    kill "$pid"
    wait "$pid" 2>/dev/null || true
done

sorted=($(printf '%s\n' "${times[@]}" | sort -n))
median=$(((sorted[4] + sorted[5]) / 2))
echo "first paint (ms): ${times[*]}"
echo "median first paint: ${median} ms (target < 500 ms)"
echo "peak memory after the first device read: $((peak_kb / 1024)) MB (VmHWM ${peak_kb} kB; target < 80 MB)"
