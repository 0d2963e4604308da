#!/usr/bin/env bash
# Links the three programs with unused-section removal in out-gc/ (no optimisation, so that no
# function disappears by being inlined, and no debug information, so that it builds fast) and
# lists the project's own functions none of them reaches.
# Usage: bash tools/unused-functions.sh           prints the list
#        bash tools/unused-functions.sh --check   fails when docs/architecture.md misses one
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/ccache-env.sh
programs=(vrkdesign QNScriptEditor vrkcrashreport)
cmake -S . -B out-gc -G Ninja -DCMAKE_BUILD_TYPE= -DVRK_TESTS=OFF -DVRK_BENCHMARKS=OFF \
  -DCMAKE_C_FLAGS="-ffunction-sections -fdata-sections" -DCMAKE_CXX_FLAGS="-ffunction-sections -fdata-sections" \
  -DCMAKE_EXE_LINKER_FLAGS="-Wl,--gc-sections" "${launcher[@]}" >/dev/null
cmake --build out-gc --target "${programs[@]}" >out-gc/build.log 2>&1 || { cat out-gc/build.log; exit 1; }
if [ "${1:-}" = --check ]; then
  python3 tools/unused-functions.py out-gc --check docs/architecture.md
else
  python3 tools/unused-functions.py out-gc
fi
