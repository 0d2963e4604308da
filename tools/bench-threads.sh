#!/usr/bin/env bash
# Times unattended builds of the build benchmark's corpus (tools/bench_project.py) at several
# thread settings, with the peak memory of each build.
#
# 1. Under `taskset -c 0,1` (two allowed processors): the default LZMA2 configuration (8 CPU
#    threads) against the same configuration set to 2 threads. A build that follows the affinity
#    mask runs both alike (goal: at most 1.05).
# 2. On the whole machine: LZMA_HIGH (its 2 threads are the most its configuration takes)
#    against LZMA2_HIGH with 8 threads, both 16 MB dictionary and word size 32. LZMA compresses
#    one file on every allowed processor, so both keep every processor busy.
# The runs of each pair alternate, RUNS pairs (default 5); the script prints every run, then the
# median and the range of each ratio, and the peak memory per setting.
#
# Usage: bash tools/bench-threads.sh [vrkdesign program] [files]   (default: out/bin/vrkdesign 10000)
set -euo pipefail
cd "$(dirname "$0")/.."
program="${1:-out/bin/vrkdesign}"
files="${2:-10000}"
command -v taskset >/dev/null || { echo "bench-threads.sh: taskset is missing (Debian package util-linux)" >&2; exit 2; }
[ -x "$program" ] || { echo "bench-threads.sh: no program at $program (run bash setup.sh)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

PYTHONPATH=tools python3 - "$program" "$work" "$files" "${RUNS:-5}" <<'EOF'
import os, sys
import bench_project

program, work, count, runs = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
paths = bench_project.gather(count)
print(f"{len(paths)} files, {sum(os.path.getsize(p) for p in paths) / 1e6:.1f} MB; {os.cpu_count()} hardware threads; "
      f"load average {os.getloadavg()[0]:.1f}", flush=True)

def project(name, setting, threads):
    path = os.path.join(work, name + ".vrk")
    bench_project.write_project(paths, path, os.path.join(work, name), setting, 24, 32, threads)
    return path

def pair(label, first, second, prefix=()):
    """Alternates builds of two projects; prints the runs and the ratio first / second."""
    walls = {first[0]: [], second[0]: []}
    peaks = {first[0]: [], second[0]: []}
    for run in range(runs):
        for name, path in (first, second):
            wall, cpu, peak = bench_project.timed(list(prefix) + bench_project.build_command(program, path),
                                                  os.path.join(work, name + ".log"))
            walls[name].append(wall)
            peaks[name].append(peak)
            print(f"  run {run + 1} {name}: {wall:.2f} s wall, {cpu:.2f} s processor, peak {peak / 1e6:.0f} MB",
                  flush=True)
    ratios = [a / b for a, b in zip(walls[first[0]], walls[second[0]])]
    print(f"{label}: median {bench_project.median(ratios):.2f}, range {min(ratios):.2f} to {max(ratios):.2f}")
    for name in (first[0], second[0]):
        print(f"  {name}: median {bench_project.median(walls[name]):.2f} s, "
              f"peak memory median {bench_project.median(peaks[name]) / 1e6:.0f} MB "
              f"({bench_project.median(peaks[name]) / len(paths) / 1e3:.1f} KB per file)")
    return ratios

lzma2_8 = ("LZMA2_HIGH-8-threads", project("lzma2-8", "LZMA2_HIGH", 8))
lzma2_2 = ("LZMA2_HIGH-2-threads", project("lzma2-2", "LZMA2_HIGH", 2))
lzma_2 = ("LZMA_HIGH-2-threads", project("lzma-2", "LZMA_HIGH", 2))
print("Under taskset -c 0,1:", flush=True)
pair("Ratio default (8 threads) / 2 threads under taskset -c 0,1 (goal: at most 1.05)", lzma2_8, lzma2_2,
     ("taskset", "-c", "0,1"))
print("On the whole machine:", flush=True)
pair("Ratio LZMA_HIGH / LZMA2_HIGH with 8 threads", lzma_2, lzma2_8)
EOF
