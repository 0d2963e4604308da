#!/usr/bin/env bash
# Times an unattended build of about 10,000 files against makensis and against raw liblzma.
#
# The files are those of the compression benchmark (builder/bench/CompressFilesBench.cpp):
# regular files up to 1 MiB from /usr/include, then /usr/lib, in path order, 10,000 at most.
# 1. vrkdesign builds a project holding them (made from samples/sample.vrk) with LZMA2_HIGH,
#    a 16 MB dictionary, word size 32 and 8 CPU threads, unattended. Like any build it compresses
#    a file whose bytes an earlier one has only once (about a quarter of these files), which the
#    references below do not; the script prints how many there are.
# 2. makensis (Debian's nsis, in tools/packages.txt) builds an installer of the same files with
#    /SOLID lzma and a 16 MB dictionary.
# 3. liblzma (through Python's lzma module) compresses each file alone with the raw LZMA2
#    encoder at the same settings; the summed time is divided by the 8 threads.
# 4. For comparison, the same raw compression in 8 processes at once (the wall time of the
#    whole run): 8 encoders running together are slower each than one alone, which the
#    division by 8 does not see.
# Prints the wall times, the processor times, the sizes and the ratios with their goals.
#
# Usage: bash tools/bench-build.sh [vrkdesign program]   (default: out/bin/vrkdesign)
set -euo pipefail
cd "$(dirname "$0")/.."
program="${1:-out/bin/vrkdesign}"
command -v makensis >/dev/null || { echo "bench-build.sh: makensis is missing (Debian package nsis)" >&2; exit 2; }
[ -x "$program" ] || { echo "bench-build.sh: no program at $program (run bash setup.sh)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

PYTHONPATH=tools python3 - "$program" "$work" <<'EOF'
import hashlib, lzma, multiprocessing, os, sys, time
import bench_project

program, work = sys.argv[1], sys.argv[2]
THREADS, DICT, WORD = 8, 1 << 24, 32

# The corpus, gathered as the compression benchmark gathers it.
paths = bench_project.gather()
total = sum(os.path.getsize(p) for p in paths)
contents = {}
for path in paths:
    with open(path, "rb") as f:
        contents.setdefault(hashlib.sha256(f.read()).digest(), os.path.getsize(path))
print(f"{len(paths)} files, {total / 1e6:.1f} MB ({len(paths) - len(contents)} repeat an earlier file's bytes; "
      f"{sum(contents.values()) / 1e6:.1f} MB distinct); {os.cpu_count()} hardware threads; "
      f"load average {os.getloadavg()[0]:.1f}", flush=True)

# 1. The project: the sample with these files and one configuration.
bench_project.write_project(paths, os.path.join(work, "bench.vrk"), work + "/vrk", "LZMA2_HIGH", 24, WORD, THREADS)

def timed(args, log):
    wall, cpu, _ = bench_project.timed(args, log)
    return wall, cpu

ours_wall, ours_cpu = timed(bench_project.build_command(program, os.path.join(work, "bench.vrk")),
                            os.path.join(work, "vrk.log"))
setup_size = os.path.getsize(os.path.join(work, "vrk", "sample_setup.exe"))
print(f"vrkdesign:  {ours_wall:7.1f} s wall, {ours_cpu:7.1f} s processor, setup {setup_size / 1e6:.1f} MB", flush=True)

# 2. makensis on the same files.
def nsis_text(text):
    return text.replace("$", "$$").replace('"', '$\\"')
lines = ["Unicode true", "SetCompressor /SOLID lzma", "SetCompressorDictSize 16", "Name \"bench\"",
         f"OutFile \"{nsis_text(os.path.join(work, 'nsis_setup.exe'))}\"", "InstallDir \"$PROGRAMFILES\\bench\"",
         "RequestExecutionLevel user", "Section"]
current = None
for path in paths:
    folder = os.path.dirname(os.path.relpath(path, "/usr")).replace("/", "\\")
    if folder != current:
        lines.append(f"SetOutPath \"$INSTDIR\\{nsis_text(folder)}\"")
        current = folder
    lines.append(f"File \"{nsis_text(path)}\"")
lines.append("SectionEnd")
with open(os.path.join(work, "bench.nsi"), "w", encoding="utf-8") as out:
    out.write("\n".join(lines) + "\n")
nsis_wall, nsis_cpu = timed(["makensis", "-V2", os.path.join(work, "bench.nsi")], os.path.join(work, "nsis.log"))
nsis_size = os.path.getsize(os.path.join(work, "nsis_setup.exe"))
print(f"makensis:   {nsis_wall:7.1f} s wall, {nsis_cpu:7.1f} s processor, installer {nsis_size / 1e6:.1f} MB",
      flush=True)

# 3. Raw liblzma per file at the build's settings: LZMA2, normal mode, binary-tree match finder
# (4 bytes), 16 MB dictionary (one just covering a smaller file), nice length = word size,
# depth 16 + word size / 2.
def raw_compress(path):
    data = open(path, "rb").read()
    size = len(data)
    dict_size = DICT
    if size < DICT:
        dict_size = 4096
        while dict_size < size:
            dict_size <<= 1
        dict_size = min(dict_size, DICT)
    filters = [{"id": lzma.FILTER_LZMA2, "dict_size": dict_size, "lc": 3, "lp": 0, "pb": 2,
                "mode": lzma.MODE_NORMAL, "nice_len": WORD, "mf": lzma.MF_BT4, "depth": 16 + WORD // 2}]
    start, start_cpu = time.perf_counter(), time.thread_time()
    lzma.compress(data, format=lzma.FORMAT_RAW, filters=filters)
    return time.perf_counter() - start, time.thread_time() - start_cpu

raw_wall = raw_cpu = 0.0
for path in paths:
    wall, cpu = raw_compress(path)
    raw_wall += wall
    raw_cpu += cpu
print(f"raw liblzma: {raw_wall:6.1f} s wall summed, {raw_cpu:7.1f} s processor summed; / {THREADS} threads: "
      f"{raw_wall / THREADS:.1f} s", flush=True)

# 4. The same in THREADS processes at once.
start = time.perf_counter()
with multiprocessing.Pool(THREADS) as pool:
    pool.map(raw_compress, paths, chunksize=16)
parallel_wall = time.perf_counter() - start
print(f"raw liblzma in {THREADS} processes at once: {parallel_wall:.1f} s wall", flush=True)

print(f"Build ratio vrkdesign / makensis, wall: {ours_wall / nsis_wall:.2f} (goal: at most 0.25)")
print(f"Size ratio vrkdesign / makensis: {setup_size / nsis_size:.2f} (goal: at most 1.15)")
print(f"Build ratio vrkdesign / (raw liblzma summed / {THREADS}), wall: {ours_wall / (raw_wall / THREADS):.2f} "
      f"(goal: at most 1.1)")
print(f"Processor time ratio vrkdesign / raw liblzma summed: {ours_cpu / raw_cpu:.2f}")
print(f"For comparison, wall ratio vrkdesign / raw liblzma in {THREADS} processes at once: "
      f"{ours_wall / parallel_wall:.2f}")
EOF
