#!/usr/bin/env bash
# Runs every test: the layer check, the check that only platform/ crosses to the host in the
# built program's objects, every unit and window test (offscreen) built with
# AddressSanitizer and UndefinedBehaviorSanitizer, the check that docs/architecture.md lists
# every function no program reaches, and a bounded run of every fuzz target.
# Each stage prints its time when it ends.
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc)
started=$SECONDS

stage() {
  local name=$1 began=$SECONDS
  shift
  echo "== $name"
  "$@"
  echo "== $name: $((SECONDS - began)) s"
}

sanitizer_tests() {
  cmake -S . -B out-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVRK_SANITIZE=ON -DVRK_BENCHMARKS=OFF \
    "${launcher[@]}" >/dev/null
  cmake --build out-asan
}

run_tests() {
  QT_QPA_PLATFORM=offscreen \
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir out-asan --output-on-failure -j "$jobs"
}

fuzz_build() {
  CC=clang CXX=clang++ cmake -S . -B out-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVRK_WITH_QT=OFF \
    -DVRK_FUZZ=ON -DVRK_TESTS=OFF "${launcher[@]}" >/dev/null
  cmake --build out-fuzz
}

# The programs and benchmarks in out/; the tests are built once, under the sanitizers.
stage "Set-up and program build" bash setup.sh --no-sample
source tools/ccache-env.sh
stage "Layer check" python3 tools/check-layers.py
# out/ holds every program library and program (only the tests are built elsewhere).
stage "Host crossings in the program's objects" python3 tools/check-host-calls.py out
stage "Layer check catches planted faults" bash tools/test-check-layers.sh
stage "Host-call check catches planted crossings" python3 tools/test-check-host-calls.py out
stage "Sanitizer build" sanitizer_tests
stage "Functions no program calls are listed" python3 tools/unused-functions.py out-asan --check docs/architecture.md
stage "Tests under the sanitizers" run_tests
stage "Fuzz build" fuzz_build
stage "Fuzz targets" bash tools/run-fuzzers.sh out-fuzz "${FUZZ_SECONDS:-20}"
echo "== all stages: $((SECONDS - started)) s"
