#!/usr/bin/env python3
"""Times the check a settings database gets when it is opened (PRAGMA quick_check(1)) on files of
growing size, so its cost can be seen to scale with the file. Median of 11 runs per size.
    scripts/measure_store_check.py [path/to/tarnwick-cli]
"""
import os, shutil, sqlite3, statistics, subprocess, sys, tempfile, time

cli = sys.argv[1] if len(sys.argv) > 1 else "build/bin/tarnwick-cli"
work = tempfile.mkdtemp()
try:
    env = dict(os.environ, XDG_CONFIG_HOME=f"{work}/c", XDG_DATA_HOME=f"{work}/d")
    subprocess.run([cli, "--simulate", "read"], env=env, check=True, stdout=subprocess.DEVNULL)
    base = next(os.path.join(r, f) for r, _, fs in os.walk(f"{work}/d") for f in fs if f.endswith("_data.db"))
    print(f"{'events':>8} {'file KiB':>9} {'quick_check ms':>15}")
    for events in (0, 2000, 20000, 200000):
        path = f"{work}/m{events}.db"
        shutil.copy(base, path)
        c = sqlite3.connect(path)
        c.executemany("INSERT INTO t_macrorecord(macro_id, type, record_index, desc, value, delay_time) "
                      "VALUES (1, 1, ?, 'key event', 65, 10)", ((i,) for i in range(events)))
        c.commit()
        c.close()
        times = []
        for _ in range(11):
            c = sqlite3.connect(path)
            start = time.perf_counter()
            c.execute("PRAGMA quick_check(1)").fetchall()
            times.append((time.perf_counter() - start) * 1000)
            c.close()
        print(f"{events:>8} {os.path.getsize(path) // 1024:>9} {statistics.median(times):>15.3f}")
finally:
    shutil.rmtree(work)
