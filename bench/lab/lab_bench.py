#!/usr/bin/env python3
"""The balance lab's speed, measured side by side in one run:
  - one seed of 2 game hours alone, then 16 seeds of 2 game hours with --jobs 8: the wall
    time of the 16 against the one (goal: at most 3x, ideal 2x on a machine with 8 free
    cores), and their total CPU against 16 single runs (goal: within 1.2x);
  - combining 64 per-seed tables of 24 game hours (goal: under 2 s).
The 64 tables are made from one real 24-hour run by varying its numbers per seed, so the
combine step gets 64 different tables of the true size without 64 days of play.
Usage: lab_bench.py PATH/TO/pawlor-tools
"""
import os
import random
import resource
import shutil
import subprocess
import sys
import tempfile
import time


def timed(args):
    """Wall seconds and the CPU seconds of the children it waited for."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL)
    wall = time.monotonic() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return wall, (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def main():
    tools = sys.argv[1]
    work = tempfile.mkdtemp(prefix="pawlor-lab-bench-")
    try:
        common = [tools, "sim", "--hours", "2", "--skip-tutorial"]
        one_wall, one_cpu = timed(common + ["--seed", "1", "--csv", os.path.join(work, "one.csv")])
        many_wall, many_cpu = timed(common + ["--seeds", "1-16", "--jobs", "8", "--quiet",
                                              "--csv", os.path.join(work, "many.csv")])
        singles_cpu = 0.0
        for seed in range(1, 17):
            singles_cpu += timed(common + ["--seed", str(seed), "--csv", os.path.join(work, "s.csv")])[1]
        print(f"one seed of 2 h:            {one_wall:6.2f} s wall, {one_cpu:6.2f} s CPU")
        print(f"16 seeds of 2 h, --jobs 8:  {many_wall:6.2f} s wall ({many_wall / one_wall:.2f}x one seed; goal <= 3x), "
              f"{many_cpu:6.2f} s CPU ({many_cpu / singles_cpu:.2f}x 16 single runs of {singles_cpu:.2f} s; goal <= 1.2x)")

        day = os.path.join(work, "day.csv")
        subprocess.run([tools, "sim", "--hours", "24", "--skip-tutorial", "--seed", "1", "--csv", day],
                       check=True, stdout=subprocess.DEVNULL)
        with open(day) as f:
            header, *rows = f.read().splitlines()
        tables = os.path.join(work, "tables")
        os.mkdir(tables)
        for seed in range(64):
            rng = random.Random(seed)
            with open(os.path.join(tables, f"{seed}.csv"), "w") as out:
                out.write(header + "\n")
                for row in rows:
                    f = row.split(",")
                    f[2] = f"{float(f[2]) * rng.uniform(0.5, 1.5):.6f}"
                    f[3] = f"{float(f[3]) * rng.uniform(0.8, 1.2):.6g}"
                    f[20] = str(int(int(f[20]) * rng.uniform(0.9, 1.1)))
                    out.write(",".join(f) + "\n")
        files = sorted(os.path.join(tables, n) for n in os.listdir(tables))
        wall, _ = timed([tools, "sim", "combine", *files, "--csv", os.path.join(work, "all.csv"),
                         "--svg", os.path.join(work, "all.svg")])
        print(f"combine 64 tables of 24 h ({len(rows)} rows each): {wall:6.2f} s wall (goal < 2 s)")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
