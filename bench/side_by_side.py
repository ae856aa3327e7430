#!/usr/bin/env python3
"""Two builds or more measured in one run, alternately, on the same machine: a headless start to
the first frame (the report's wall_seconds of `destiny --headless --frames 1`), a steady level
frame (BM_LevelFrame) and a level build at the shipped and the tenfold size (BM_LevelBuild).
Each figure is a median; the last columns are the first (old) build over each later one.

    bench/side_by_side.py OLD_BUILD_DIR NEW_BUILD_DIR [NEWER_BUILD_DIR ...] [--starts 21]

A build dir holds `destiny` and `bench/destiny_bench` (Release). A benchmark missing from a
binary is shown as such.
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
    ap.add_argument("builds", type=pathlib.Path, nargs="+", help="the old build first, then the newer ones")
    ap.add_argument("--starts", type=int, default=21)
    args = ap.parse_args()
    builds = args.builds
    if len(builds) < 2:
        ap.error("give the old build and at least one newer build")

    rows = []  # (measure, [one figure per build, or None], unit)
    with tempfile.TemporaryDirectory() as tmp:
        starts = [[] for _ in builds]
        for i in range(args.starts):  # alternately, so a change in the machine's load hits every build
            for k, build in enumerate(builds):
                starts[k].append(start_ms(build, f"{tmp}/{k}", f"{tmp}/r.json"))
        rows.append(("headless start to first frame", [statistics.median(s) for s in starts], "ms"))

    pattern = f"BM_LevelFrame|BM_LevelBuild/{LEVEL}"
    results = [bench(build, pattern) for build in builds]
    for name in sorted(results[-1]):
        rows.append((name, [r[name][0] if name in r else None for r in results], "ms"))
    big = f"BM_LevelBuild/{LEVEL} x10"
    times = [r[big][1].get("x_original") if big in r else None for r in results]
    rows.append((f"{big}: times the shipped level", times, "x"))

    fmt = lambda v: "missing" if v is None else (f"{v * 1000:.2f} us" if v < 0.1 else f"{v:.2f} ms")
    print("| measure | " + " | ".join(f"{'old' if k == 0 else 'new'} ({b})" for k, b in enumerate(builds)) + " | " +
          " | ".join(f"old / {b}" for b in builds[1:]) + " |")
    print("|---" * (2 * len(builds)) + "|")
    for name, figures, unit in rows:
        if unit == "x":
            cells = ["" if v is None else f"{v:.2f}x" for v in figures]
            print(f"| {name} | " + " | ".join(cells) + " |" + " |" * (len(builds) - 1))
            continue
        old = figures[0]
        ratios = ["" if old is None or v is None else f"{old / v:.2f}x" for v in figures[1:]]
        print(f"| {name} | " + " | ".join(fmt(v) for v in figures) + " | " + " | ".join(ratios) + " |")


if __name__ == "__main__":
    main()
