#!/usr/bin/env bash
# Interrupts the first `tarnwick-cli --simulate read` of a fresh user with kill -9 at a random
# moment, RUNS times (default 200), then checks that the next read mends the database: exit 0,
# four profiles with 39 setting rows each, every table and index present. Slow (about half a
# second a run), so it is not part of the test suite.
#   scripts/kill_first_read.sh [path/to/tarnwick-cli] [runs]
set -u
CLI=${1:-build/bin/tarnwick-cli}
RUNS=${2:-200}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
bad=0
killed_early=0
for run in $(seq 1 "$RUNS"); do
    home="$WORK/$run"
    mkdir -p "$home"
    export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data"
    "$CLI" --simulate read >/dev/null 2>&1 &
    pid=$!
    # Anywhere from before the database exists to after the profiles are written.
    sleep "0.$(printf '%03d' $((RANDOM % 250)))"
    kill -9 "$pid" 2>/dev/null || killed_early=$((killed_early + 1))
    wait "$pid" 2>/dev/null
    db=$(find "$home/data" -name '*_data.db' 2>/dev/null | head -1)
    state_before="no file"
    [ -n "$db" ] && state_before=$(python3 - "$db" <<'PY'
import sqlite3, sys
try:
    c = sqlite3.connect(sys.argv[1])
    objs = c.execute("select count(*) from sqlite_master where name not like 'sqlite_%'").fetchone()[0]
    prof = c.execute("select count(*) from t_profile_data").fetchone()[0] if objs else 0
    print(f"{objs} objects, {prof} profiles")
except Exception as e:
    print("unreadable:", e)
PY
)
    if ! "$CLI" --simulate read >/dev/null 2>"$home/err"; then
        echo "run $run: second read failed: $(cat "$home/err") (after the kill: $state_before)"
        bad=$((bad + 1))
        continue
    fi
    db=$(find "$home/data" -name '*_data.db' | head -1)
    verdict=$(python3 - "$db" <<'PY'
import sqlite3, sys
c = sqlite3.connect(sys.argv[1])
objs = c.execute("select count(*) from sqlite_master where name not like 'sqlite_%'").fetchone()[0]
prof = c.execute("select count(*) from t_profile_data").fetchone()[0]
rows = c.execute("select count(*) from t_configdata group by profile").fetchall()
ok = objs == 15 and prof == 4 and [r[0] for r in rows] == [39] * 4
print("ok" if ok else f"{objs} objects, {prof} profiles, rows {rows}")
PY
)
    if [ "$verdict" != ok ]; then
        echo "run $run: $verdict (after the kill: $state_before)"
        bad=$((bad + 1))
    fi
    echo "$state_before" >>"$WORK/states"
done
echo "states left by the kill:"
sort "$WORK/states" | uniq -c
echo "runs: $RUNS, ended before the kill: $killed_early, not mended: $bad"
[ "$bad" -eq 0 ]
