#!/usr/bin/env bash
# The profile pop-up as a real window on a virtual X display (run it under xvfb-run): the profile
# button opens it above the button, and a click outside it, on the desktop, closes it.
# Usage: profile_popup_test.sh <tarnwick>
set -uo pipefail
program=$1

scratch=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null; rm -rf "$scratch"' EXIT
export HOME=$scratch XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data XDG_RUNTIME_DIR=$scratch/run
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
wait_for() {  # wait_for <seconds> <command...>
    local limit=$(($1 * 10)); shift
    for ((i = 0; i < limit; i++)); do "$@" && return 0; sleep 0.1; done
    return 1
}
visible() { [ -n "$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)" ]; }
hidden() { ! visible "$1"; }
times_reported() { grep -c "^state $1\$" "$scratch/program.log"; }
reported() { [ "$(times_reported "$2")" -ge "$1" ]; }

TARNWICK_REPORT_STATE=1 "$program" --simulate >"$scratch/program.log" 2>&1 &
pid=$!
wait_for 20 visible '^Tarnwick$' || fail "the main window did not show"
window=$(xdotool search --onlyvisible --name '^Tarnwick$' 2>/dev/null | head -1)
if [ -n "$window" ]; then
    wait_for 20 reported 1 device-list || fail "the first read did not list the mouse"
    xdotool mousemove --window "$window" 366 434 click 1  # the first card of the device list
    wait_for 20 reported 1 device-views || fail "clicking the mouse did not enter its pages"
    # The profile button: 150 x 34 at the bottom right of the 1300 x 788 window.
    for attempt in 1 2; do
        xdotool mousemove --window "$window" 1205 763 click 1
        wait_for 10 visible '^ProfileDlg$' || fail "the profile button did not open the pop-up ($attempt)"
        # On the desktop, outside both windows.
        xdotool mousemove 20 20 click 1
        wait_for 10 hidden '^ProfileDlg$' || fail "a click outside did not close the pop-up ($attempt)"
    done
    kill -0 "$pid" 2>/dev/null || fail "the program ended"
fi
[ "$failures" -eq 0 ] && echo "profile pop-up tests passed"
exit "$failures"
