#!/usr/bin/env python3
"""Runs a benchmark program several times and sums up what it measured.

usage: python3 tools/bench-runs.py [--runs N] PROGRAM [ARGUMENTS...]

Every ratio line the program prints ("... ratio (...): R" or, for alternating runs, "... ratio per
run (...): ...; median R, ...", or any other figure "... per run (...): median F, ...") and every benchmark's time (its median when the program repeats
it) is collected over N runs (5 unless told) and printed as the median and the range of the runs,
with the machine's load before and after, so that a figure in docs/performance.md can be given as
it reproduces rather than as one lucky run.
"""

import json
import os
import re
import statistics
import subprocess
import sys
import tempfile

RATIO = re.compile(r"^(?P<label>.*?(?: ratio| per run)+ \(.*?\)):\s*(?P<rest>.*)$")
NUMBER = re.compile(r"-?\d+(?:\.\d+)?")
COLOUR = re.compile(r"\x1b\[[0-9;]*m")


def ratio_value(line):
    """The figure of one ratio line: the run's median for alternating runs, else the ratio."""
    match = RATIO.match(line)
    if not match:
        return None
    rest = match.group("rest")
    median = re.search(r"median (\d+(?:\.\d+)?)", rest)
    if median:
        return match.group("label"), float(median.group(1))
    number = NUMBER.search(rest)
    return (match.group("label"), float(number.group(0))) if number else None


def times_of(report):
    """Each benchmark's real time from Google Benchmark's JSON report: the median aggregate when
    the benchmark was repeated, else its single run."""
    medians, singles = {}, {}
    for entry in report.get("benchmarks", []):
        name, unit = entry.get("run_name", entry["name"]), entry.get("time_unit", "ns")
        if entry.get("error_occurred"):
            continue
        if entry.get("run_type") == "aggregate":
            if entry.get("aggregate_name") == "median":
                medians[name] = (entry["real_time"], unit)
        else:
            singles.setdefault(name, (entry["real_time"], unit))
    return {**singles, **medians}


def load():
    return os.getloadavg()[0]


def figure(value):
    return f"{value:,.0f}" if abs(value) >= 100 else f"{value:.2f}"


def span(values):
    median, low, high = (figure(v) for v in (statistics.median(values), min(values), max(values)))
    return f"median {median} (range {low}-{high}, {len(values)} runs)"


def main(argv):
    runs = 5
    if len(argv) >= 2 and argv[0] == "--runs":
        runs = int(argv[1])
        argv = argv[2:]
    if not argv or runs < 1:
        sys.exit(__doc__)
    ratios, times = {}, {}
    loads = [load()]
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "report.json")
        for run in range(runs):
            result = subprocess.run(argv + [f"--benchmark_out={out}", "--benchmark_out_format=json"],
                                    stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            if result.returncode != 0:
                sys.stdout.write(result.stdout)
                sys.exit(f"{argv[0]} failed in run {run + 1} with exit code {result.returncode}")
            for line in result.stdout.splitlines():
                found = ratio_value(COLOUR.sub("", line).strip())
                if found:
                    ratios.setdefault(found[0], []).append(found[1])
            # A program that runs its benchmarks in rounds of its own leaves no whole report:
            # its ratio lines are then all there is.
            try:
                with open(out, encoding="utf-8") as report:
                    found_times = times_of(json.load(report))
            except (OSError, ValueError):
                found_times = {}
            for name, (value, unit) in found_times.items():
                times.setdefault((name, unit), []).append(value)
            loads.append(load())
    if not ratios and not times:
        sys.exit(f"{argv[0]} reported no ratio and no time (does a filter match no benchmark?)")
    print(f"{' '.join(argv)}: {runs} runs, load {min(loads):.1f}-{max(loads):.1f}")
    for label, values in ratios.items():
        print(f"{label}: {span(values)}")
    for (name, unit), values in times.items():
        print(f"{name} [{unit}]: {span(values)}")


if __name__ == "__main__":
    main(sys.argv[1:])
