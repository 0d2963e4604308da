#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a bounded time, each from its seed corpus.
# Usage: tools/run-fuzzers.sh BUILD_DIR SECONDS
set -euo pipefail
build=$1
seconds=$2
shopt -s nullglob
# Leaks the fuzzers find inside third-party libraries are listed apart from our own.
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")" && pwd)/fuzz-leaks.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
ran=0
for target in "$build"/fuzz/*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  seeds=$(cat "$build/fuzz/$name.seeds" 2>/dev/null || true)
  work=$(mktemp -d)
  [ -n "$seeds" ] && [ -d "$seeds" ] && cp -r "$seeds"/. "$work"/
  # The image readers keep their memory in proportion to the file they read: a few header
  # bytes that ask for a huge picture are refused before it is allocated. Inputs of up to
  # 4 KB need at most 135 MB in one block (a 1-bit PNG at deflate's densest, as 32-bit pixels).
  limits=()
  [ "$name" = image_memory ] && limits=(-max_len=4096 -malloc_limit_mb=256)
  # The icon reader keeps a few bytes for each entry its directory lists, never the images.
  [ "$name" = IconFileFuzz ] && limits=(-malloc_limit_mb=16)
  # The PE reader walks a resource tree with no more entries than the file's bytes hold and
  # copies no name or data more than the file holds: inputs of up to 4 KB list at most 512
  # resources, far below a block of 8 MB, which a tree read as it claims soon asks for.
  [ "$name" = pe_read ] && limits=(-max_len=4096 -malloc_limit_mb=8)
  echo "-- $name (${seconds}s)"
  "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 "${limits[@]}" -print_final_stats=0 "$work" 2>"$work.log" || {
    tail -n 60 "$work.log"; rm -rf "$work" "$work.log"; exit 1; }
  tail -n 1 "$work.log"
  rm -rf "$work" "$work.log"
  ran=$((ran + 1))
done
echo "fuzz targets run: $ran"
