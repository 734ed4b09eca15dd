#!/usr/bin/env bash
# Real-process tests of the windowed program on a virtual X display (run it under xvfb-run):
# "-hide" starts hidden; a second start brings the first window forward and ends with 0; the
# main window is photographed in its three states and on each page; the close button ends the
# program with 0.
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
simulator_window() { xdotool search --onlyvisible --name '^Tarnwick simulator$' 2>/dev/null | head -1; }
has_simulator_window() { [ -n "$(simulator_window)" ]; }
# grab_changed <window> <picture> <previous picture or ""> : photographs the window once what it
# shows has changed from the previous picture and then held still for one more grab.
grab_changed() {
    local last="" next=$scratch/next.png
    for ((i = 0; i < 200; i++)); do
        "$grab" "$1" "$next" || return 1
        if [ -n "$last" ] && cmp -s "$next" "$last" && { [ -z "$3" ] || ! cmp -s "$next" "$3"; }; then
            mv "$next" "$2"
            return 0
        fi
        cp "$next" "$scratch/last.png"
        last=$scratch/last.png
        sleep 0.1
    done
    return 1
}

# reported <n> <state>: the program has applied window state <state> at least <n> times
times_reported() { grep -c "^state $1\$" "$scratch/first.log"; }
reported() { [ "$(times_reported "$2")" -ge "$1" ]; }
# has_popup <title pattern>: a pop-up (menu, list) with that title is shown
has_popup() { [ -n "$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)" ]; }
# choose_tab <position> <y>: clicks the tab at <y> in the tab column and waits until the window
# has shown the tab's page (made the first time)
choose_tab() {
    local shown
    shown=$(times_reported "tab-$1")
    click "$window" 100 "$2"
    wait_for 20 reported $((shown + 1)) "tab-$1"
}

TARNWICK_REPORT_STATE=1 "$program" --simulate -hide >"$scratch/first.log" 2>&1 &
pid=$!
# The simulator's window opens after the main window exists and the instance listens.
wait_for 20 has_simulator_window || fail "the simulator window did not open after a hidden start"
kill -0 "$pid" 2>/dev/null || fail "the program did not keep running after a hidden start"
has_visible_window && fail "-hide showed the main window"

timeout 20 "$program" >"$scratch/second.log" 2>&1
second=$?
[ "$second" -eq 0 ] || fail "the second start ended with $second, not 0"
wait_for 10 has_visible_window || fail "the second start did not bring the first window forward"

window=$(visible_window)
simulator=$(simulator_window)
if [ -n "$window" ]; then
    # Each picture waits until the window shows the new state (the first read lists the mouse).
    wait_for 20 reported 1 device-list || fail "the first read did not list the mouse"
    grab_changed "$window" "$out/main-device-list.png" "" || fail "no picture of the device list"
    before=$(times_reported device-views)
    click "$window" 366 434  # the first card of the device list
    wait_for 20 reported $((before + 1)) device-views || fail "clicking the mouse did not enter its pages"
    grab_changed "$window" "$out/main-device-view.png" "$out/main-device-list.png" ||
        fail "no picture of the device view"
    # Each page picture waits for the state the clicks lead to, then until the window holds still.
    before=$(times_reported key-panel)
    click "$window" 346 234  # the second row of the key page's button list
    click "$window" 687 513  # "Keyboard key": opens the key panel
    wait_for 20 reported $((before + 1)) key-panel || fail "the key panel did not open"
    grab_changed "$window" "$out/page-buttons.png" "" || fail "no picture of the key assignment page"
    # The tab column starts at y 170 with items 60 high: performance is the third, lighting the
    # fifth, device the sixth.
    choose_tab 2 320 || fail "the performance page did not show"
    grab_changed "$window" "$out/page-performance.png" "$out/page-buttons.png" ||
        fail "no picture of the performance page"
    choose_tab 3 380 || fail "the macro page did not show"
    before=$(times_reported macro-added)
    click "$window" 288 646  # "New macro", twice
    wait_for 20 reported $((before + 1)) macro-added || fail "the first new macro did not show"
    click "$window" 288 646
    wait_for 20 reported $((before + 2)) macro-added || fail "the second new macro did not show"
    for item in 505 569; do  # the insert menu opens above its button: left click, right click
        before=$(times_reported event-inserted)
        click "$window" 566 646
        wait_for 20 has_popup '^Menu Window$' || fail "the insert menu did not open"
        click "$window" 580 "$item"
        wait_for 20 reported $((before + 1)) event-inserted || fail "the menu did not insert an event"
    done
    before=$(times_reported event-editor)
    click "$window" 600 199  # the first event: the editor shows it
    wait_for 20 reported $((before + 1)) event-editor || fail "the event editor did not open"
    grab_changed "$window" "$out/page-macros.png" "" || fail "no picture of the macro page"
    choose_tab 4 440 || fail "the lighting page did not show"
    # Breathing, the mode with every group: open the mode box, choose its second item, and wait
    # until the save tip that the change brings has closed again.
    before=$(times_reported light-mode)
    tips=$(times_reported save-tip-hidden)
    click "$window" 545 167
    wait_for 20 has_popup '^ComboWnd$' || fail "the mode box did not open"
    click "$window" 545 244
    wait_for 20 reported $((before + 1)) light-mode || fail "choosing a mode did not show it"
    wait_for 20 reported $((tips + 1)) save-tip-hidden || fail "the save tip did not close"
    grab_changed "$window" "$out/page-lighting.png" "" || fail "no picture of the lighting page"
    choose_tab 5 500 || fail "the device page did not show"
    grab_changed "$window" "$out/page-device.png" "$out/page-lighting.png" ||
        fail "no picture of the device page"
    if [ -n "$simulator" ]; then
        before=$(times_reported no-device)
        click "$simulator" 130 116  # "Unplug cable"
        wait_for 20 reported $((before + 1)) no-device || fail "unplugging the cable did not show the no-device panel"
        grab_changed "$window" "$out/main-no-device.png" "$out/page-device.png" ||
            fail "no picture of the no-device state"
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
