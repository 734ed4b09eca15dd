#!/usr/bin/env bash
# Real-process tests of the windowed program on a virtual X display (run it under xvfb-run):
# "-hide" starts hidden; a second start brings the first window forward and ends with 0; the
# main window is photographed in its three states and on the macro page; the close button ends
# the program with 0.
# Usage: real_window_test.sh <tarnwick> <tarnwick_grab_window> <folder for the pictures>
set -uo pipefail
program=$1
grab=$2
out=$3
mkdir -p "$out"

scratch=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null; rm -rf "$scratch"' EXIT
export HOME=$scratch XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data XDG_RUNTIME_DIR=$scratch/run
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
# Under the sanitizers: the X11 and font libraries keep caches until exit, which the leak check
# would count; leaks of our own code are checked by the offscreen tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# The main window's id once it is shown (title exactly the application name).
visible_window() { xdotool search --onlyvisible --name '^Tarnwick$' 2>/dev/null | head -1; }
wait_for() {  # wait_for <seconds> <command...>
    local limit=$(($1 * 10)); shift
    for ((i = 0; i < limit; i++)); do "$@" && return 0; sleep 0.1; done
    return 1
}
has_visible_window() { [ -n "$(visible_window)" ]; }
click() {  # click <window> <x> <y>
    xdotool mousemove --window "$1" "$2" "$3" click 1
}

"$program" --simulate -hide >"$scratch/first.log" 2>&1 &
pid=$!
sleep 2
kill -0 "$pid" 2>/dev/null || fail "the program did not keep running after a hidden start"
has_visible_window && fail "-hide showed the main window"

timeout 20 "$program" >"$scratch/second.log" 2>&1
second=$?
[ "$second" -eq 0 ] || fail "the second start ended with $second, not 0"
wait_for 10 has_visible_window || fail "the second start did not bring the first window forward"

window=$(visible_window)
simulator=$(xdotool search --onlyvisible --name '^Tarnwick simulator$' 2>/dev/null | head -1)
if [ -n "$window" ]; then
    sleep 1.5  # the first device read
    "$grab" "$window" "$out/main-device-list.png" || fail "no picture of the device list"
    click "$window" 366 434  # the first card of the device list
    sleep 1.5
    "$grab" "$window" "$out/main-device-view.png" || fail "no picture of the device view"
    # The tab column starts at y 170 with items 60 high: performance is the third, lighting the
    # fifth, device the sixth.
    click "$window" 100 320
    sleep 1
    "$grab" "$window" "$out/page-performance.png" || fail "no picture of the performance page"
    click "$window" 100 380  # the macro tab
    sleep 0.5
    click "$window" 288 646  # "New macro", twice
    sleep 0.3
    click "$window" 288 646
    sleep 0.3
    for item in 505 569; do  # the insert menu opens above its button: left click, right click
        click "$window" 566 646
        sleep 0.5
        click "$window" 580 "$item"
        sleep 0.3
    done
    click "$window" 600 199  # the first event: the editor shows it
    sleep 0.3
    "$grab" "$window" "$out/page-macros.png" || fail "no picture of the macro page"
    click "$window" 100 440
    sleep 1
    # Breathing, the mode with every group: open the mode box, choose its second item.
    click "$window" 545 167
    sleep 0.5
    click "$window" 545 244
    sleep 2.5  # past the save tip
    "$grab" "$window" "$out/page-lighting.png" || fail "no picture of the lighting page"
    click "$window" 100 500
    sleep 1
    "$grab" "$window" "$out/page-device.png" || fail "no picture of the device page"
    if [ -n "$simulator" ]; then
        click "$simulator" 130 116  # "Unplug cable"
        sleep 1.5
        "$grab" "$window" "$out/main-no-device.png" || fail "no picture of the no-device state"
    else
        fail "the simulator window is missing"
    fi
    click "$window" 1265 25  # the close button ("exit_mode" absent: the program ends)
fi
if wait_for 10 bash -c "! kill -0 $pid 2>/dev/null"; then
    wait "$pid"
    first=$?
    [ "$first" -eq 0 ] || fail "the close button ended the program with $first, not 0"
else
    fail "the close button did not end the program"
fi

[ "$failures" -eq 0 ] && echo "real window tests passed"
exit "$failures"
