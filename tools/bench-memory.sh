#!/usr/bin/env bash
# Peak memory of unattended builds of many small files, per file.
#
# The corpus: FILES small text files (default 50,000; 300 bytes to 4 KB each, cut from the
# headers under /usr/include, each with a line of its own so that no two are alike) in folders
# of 1,000. For every preset (LZMA_LOW, LZMA_HIGH, LZMA2_LOW, LZMA2_HIGH; 16 MB dictionary,
# word size 32) and every thread count (THREADS, default "1 2 8"), vrkdesign builds the whole
# corpus and, as the reference, its first BASE files (default 1,000), both under
# `taskset` on that many processors with the configuration set to that many threads. The
# reference holds everything that does not grow with the files: the program, the encoders'
# dictionaries and buffers of every thread, the output buffers. So
#
#   per file = (peak of the whole build - peak of the reference) / (FILES - BASE)
#
# is what each further file costs the program. The build itself is measured from its first log
# line ("Build started"), when the project is loaded: there the script resets the kernel's peak
# memory of the process (/proc/PID/clear_refs) and notes the memory in use, and
#
#   build per file = ((peak - memory at the start) of the whole build - the same of the
#                     reference) / (FILES - BASE)
#
# is what the build holds for each further file above the loaded project: its copy of the
# records, the file list, the compressed data it keeps in memory, the configuration (goal: at
# most 2 KB). The script prints the setup's size per file beside it. Each build runs RUNS times (default 5); the script prints the median and the
# range of the per-file figures, and the peak memory (the largest of the runs) of each build.
#
# Usage: bash tools/bench-memory.sh [vrkdesign program]   (default: out/bin/vrkdesign)
#        FILES=50000 BASE=1000 THREADS="1 2 8" PRESETS="LZMA_LOW LZMA_HIGH LZMA2_LOW LZMA2_HIGH" RUNS=5
set -euo pipefail
cd "$(dirname "$0")/.."
program="${1:-out/bin/vrkdesign}"
command -v taskset >/dev/null || { echo "bench-memory.sh: taskset is missing (Debian package util-linux)" >&2; exit 2; }
[ -x "$program" ] || { echo "bench-memory.sh: no program at $program (run bash setup.sh)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

PYTHONPATH=tools python3 - "$program" "$work" <<'EOF'
import os, random, subprocess, sys
import bench_project

program, work = sys.argv[1], sys.argv[2]
files = int(os.environ.get("FILES", "50000"))
base = int(os.environ.get("BASE", "1000"))
threads = [int(t) for t in os.environ.get("THREADS", "1 2 8").split()]
presets = os.environ.get("PRESETS", "LZMA_LOW LZMA_HIGH LZMA2_LOW LZMA2_HIGH").split()
runs = int(os.environ.get("RUNS", "5"))
assert 0 < base < files

# The corpus: slices of real header text, each file with its own first line.
text = bytearray()
for folder, _, names in sorted(os.walk("/usr/include")):
    for name in sorted(names):
        path = os.path.join(folder, name)
        if name.endswith(".h") and os.path.isfile(path) and not os.path.islink(path):
            with open(path, "rb") as f:
                text += f.read()
        if len(text) > 8 << 20:
            break
    if len(text) > 8 << 20:
        break
rng = random.Random(82)
paths = []
total = 0
for i in range(files):
    folder = os.path.join(work, "corpus", f"d{i // 1000:03d}")
    if i % 1000 == 0:
        os.makedirs(folder)
    size = rng.randint(300, 4096)
    start = rng.randrange(0, len(text) - size)
    path = os.path.join(folder, f"f{i:05d}.h")
    with open(path, "wb") as out:
        out.write(f"/* file {i} */\n".encode() + text[start:start + size])
    paths.append(path)
    total += os.path.getsize(path)
print(f"{files} files, {total / 1e6:.1f} MB ({total / files:.0f} bytes each on average); reference: the first {base}; "
      f"{os.cpu_count()} hardware threads; load average {os.getloadavg()[0]:.1f}", flush=True)

def rss_of(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) * 1024
    return 0

def build(name, count, preset, thread_count):
    """Builds the first COUNT files; returns the peak memory of the whole run, that of the build
    above the memory the program held when the build started (the project loaded), and the
    setup's size."""
    project = os.path.join(work, name + ".vrk")
    output = os.path.join(work, name)
    bench_project.write_project(paths[:count], project, output, preset, 24, 32, thread_count,
                                root=os.path.join(work, "corpus"))
    cpus = ",".join(str(c) for c in range(min(thread_count, os.cpu_count())))
    args = ["taskset", "-c", cpus] + bench_project.build_command(program, project)
    with open(os.path.join(work, name + ".log"), "wb") as log:
        child = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        at_start = None
        for line in child.stdout:
            log.write(line)
            if at_start is None and line.startswith(b"Build started"):
                # The program's peak so far (the project's load) no longer counts: the kernel
                # keeps the peak from here on.
                with open(f"/proc/{child.pid}/clear_refs", "w") as refs:
                    refs.write("5")
                at_start = rss_of(child.pid)
        _, status, usage = os.wait4(child.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0 or at_start is None:
        sys.exit(f"the build of {name} failed; its output: {log.name}")
    peak = usage.ru_maxrss * 1024
    return peak, peak - at_start, os.path.getsize(os.path.join(output, "sample_setup.exe"))

summary = []
for preset in presets:
    for thread_count in threads:
        per_file, per_file_build, peaks, bases = [], [], [], []
        for run in range(runs):
            whole, whole_build, setup = build("whole", files, preset, thread_count)
            reference, reference_build, _ = build("reference", base, preset, thread_count)
            peaks.append(whole)
            bases.append(reference)
            per_file.append((whole - reference) / (files - base))
            per_file_build.append((whole_build - reference_build) / (files - base))
        def figure(values):
            return (f"{bench_project.median(values) / 1024:.2f} KB (range {min(values) / 1024:.2f}-"
                    f"{max(values) / 1024:.2f})")
        line = (f"{preset:10s} {thread_count} thread(s): the build above the loaded project, per file "
                f"{figure(per_file_build)} (goal at most 2 KB); the whole run per file {figure(per_file)}; "
                f"peak {max(peaks) / 2**20:.0f} MiB, reference {max(bases) / 2**20:.0f} MiB; "
                f"setup {setup / 2**20:.1f} MiB ({setup / files / 1024:.2f} KB per file)")
        print(line, flush=True)
        summary.append(line)
print(f"Summary ({runs} runs each, medians and ranges):")
for line in summary:
    print("  " + line)
EOF
