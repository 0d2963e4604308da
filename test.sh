#!/usr/bin/env bash
# Runs every test: the normal build's tests, the Qt-free libraries under
# AddressSanitizer and UndefinedBehaviorSanitizer, and a bounded run of every fuzz target.
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc)

bash setup.sh --no-sample

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)

echo "== Tests"
QT_QPA_PLATFORM=offscreen ctest --test-dir out --output-on-failure -j "$jobs"

echo "== Sanitizer build (Qt-free libraries)"
cmake -S . -B out-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVRK_WITH_QT=OFF -DVRK_SANITIZE=ON "${launcher[@]}" >/dev/null
cmake --build out-asan
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir out-asan --output-on-failure -j "$jobs"

echo "== Fuzz targets"
CC=clang CXX=clang++ cmake -S . -B out-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVRK_WITH_QT=OFF -DVRK_FUZZ=ON -DVRK_TESTS=OFF "${launcher[@]}" >/dev/null
cmake --build out-fuzz
bash tools/run-fuzzers.sh out-fuzz "${FUZZ_SECONDS:-20}"
