#!/usr/bin/env python3
"""Per-object engine update cost, ours against Godot 3 on the same workload, in one run.

The workload is BM_EngineFrame's: N objects that each turn an angle every frame, one in ten
also running a routine that waits a frame. Godot runs bench/godot (GDScript, godot3-server,
headless, --fixed-fps so it never sleeps); ours runs destiny_bench. Each side's cost per object
is (frame time at N - frame time with no objects) / N, so neither engine's fixed cost per frame
counts. Extra --bench binaries (an older build, say) are measured in the same run.

    bench/godot_side_by_side.py --bench build/release/bench/destiny_bench [--bench OLD] [--objects 1000 10000]
"""
import argparse
import json
import pathlib
import re
import shutil
import statistics
import subprocess
import sys

HERE = pathlib.Path(__file__).resolve().parent


def godot_frame_us(godot, objects, runs):
    times = []
    for _ in range(runs):
        out = subprocess.run([godot, "--path", str(HERE / "godot"), "--fixed-fps", "60", f"--objects={objects}"],
                             capture_output=True, text=True, timeout=600).stdout
        m = re.search(r"godot_frame_us \d+ ([0-9.]+)", out)
        if not m:
            sys.exit(f"godot printed no frame time for {objects} objects:\n{out}")
        times.append(float(m.group(1)))
    return statistics.median(times)


def ours_frame_us(bench, objects):
    out = subprocess.run([bench, f"--benchmark_filter=^BM_EngineFrame/({'|'.join(map(str, objects))})$",
                          "--benchmark_format=json", "--benchmark_repetitions=5",
                          "--benchmark_report_aggregates_only=true"],
                         capture_output=True, text=True, timeout=600, check=True).stdout
    result = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            n = int(b["run_name"].split("/")[1])
            scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3}[b["time_unit"]]
            result[n] = b["real_time"] * scale
    return result


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bench", action="append", required=True, help="a destiny_bench binary (repeatable)")
    ap.add_argument("--objects", type=int, nargs="+", default=[1000, 10000])
    ap.add_argument("--godot", default=shutil.which("godot3-server") or "godot3-server")
    ap.add_argument("--runs", type=int, default=3, help="Godot runs per size (median)")
    args = ap.parse_args()

    sizes = sorted(set(args.objects))
    godot_empty = godot_frame_us(args.godot, 0, args.runs)
    godot = {n: godot_frame_us(args.godot, n, args.runs) for n in sizes}
    print(f"Godot 3 (GDScript), empty frame {godot_empty:.1f} us")
    for bench in args.bench:
        ours = ours_frame_us(bench, [0] + sizes)
        print(f"\n{bench}: empty frame {ours.get(0, 0):.2f} us")
        print(f"{'objects':>8} {'godot us/frame':>15} {'ours us/frame':>14} {'godot ns/obj':>13} {'ours ns/obj':>12} {'ratio':>8}")
        for n in sizes:
            g = (godot[n] - godot_empty) * 1000 / n
            o = (ours[n] - ours.get(0, 0)) * 1000 / n
            print(f"{n:>8} {godot[n]:>15.1f} {ours[n]:>14.2f} {g:>13.1f} {o:>12.2f} {g / o:>7.1f}x")


if __name__ == "__main__":
    main()
