#!/usr/bin/env python3
"""Two builds measured in one run, alternately, on the same machine: a headless start to the
first frame (the report's wall_seconds of `destiny --headless --frames 1`), a steady level frame
(BM_LevelFrame) and a level build at the shipped and the tenfold size (BM_LevelBuild). Each
figure is a median; the last column is old over new.

    bench/side_by_side.py OLD_BUILD_DIR NEW_BUILD_DIR [--starts 21]

A build dir holds `destiny` and `bench/destiny_bench` (Release). A benchmark missing from the
old binary is shown as such.
"""
import argparse
import json
import pathlib
import statistics
import subprocess
import tempfile

LEVEL = "Scene Data video5"


def start_ms(build, data_dir, report):
    subprocess.run([str(build / "destiny"), "--headless", "--frames", "1", "--data-dir", data_dir,
                    "--report", report], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    return json.load(open(report))["timings"]["wall_seconds"] * 1000


def bench(build, pattern):
    out = subprocess.run([str(build / "bench" / "destiny_bench"), f"--benchmark_filter={pattern}",
                          "--benchmark_format=json", "--benchmark_min_time=0.5"],
                         capture_output=True, text=True, timeout=900).stdout
    result = {}
    for b in json.loads(out)["benchmarks"] if out.strip() else []:
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        if b.get("run_type") == "iteration" and b.get("repetitions", 1) > 1:
            continue
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0}[b["time_unit"]]
        name = b["run_name"].split("/iterations:")[0]
        result[name] = (b["real_time"] * scale, b)
    return result


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("old", type=pathlib.Path)
    ap.add_argument("new", type=pathlib.Path)
    ap.add_argument("--starts", type=int, default=21)
    args = ap.parse_args()

    rows = []
    with tempfile.TemporaryDirectory() as tmp:
        starts = {"old": [], "new": []}
        for i in range(args.starts):  # alternately, so a change in the machine's load hits both
            for side in ("old", "new"):
                starts[side].append(start_ms(getattr(args, side), f"{tmp}/{side}", f"{tmp}/r.json"))
        rows.append(("headless start to first frame", statistics.median(starts["old"]),
                     statistics.median(starts["new"]), "ms"))

    pattern = f"BM_LevelFrame|BM_LevelBuild/{LEVEL}"
    old, new = bench(args.old, pattern), bench(args.new, pattern)
    for name in sorted(new):
        o = old.get(name)
        rows.append((name, o[0] if o else None, new[name][0], "ms"))
    big = f"BM_LevelBuild/{LEVEL} x10"
    for side, res in (("old", old), ("new", new)):
        if big in res and "x_original" in res[big][1]:
            rows.append((f"{big}: times the shipped level ({side})", None, res[big][1]["x_original"], "x"))

    print(f"| measure | old ({args.old}) | new ({args.new}) | old / new |")
    print("|---|---|---|---|")
    for name, o, n, unit in rows:
        if unit == "x":
            print(f"| {name} | | {n:.2f}x | |")
            continue
        fmt = lambda v: "missing" if v is None else (f"{v * 1000:.2f} us" if v < 0.1 else f"{v:.2f} ms")
        ratio = "" if o is None else f"{o / n:.2f}x"
        print(f"| {name} | {fmt(o)} | {fmt(n)} | {ratio} |")


if __name__ == "__main__":
    main()
