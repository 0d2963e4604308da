#!/usr/bin/env bash
# Sets up a fresh Debian machine for vrkdesign and builds everything.
# Usage: bash setup.sh            install what is missing, build, run the sample build
#        bash setup.sh --no-sample   install and build only (the test command uses this)
set -euo pipefail
cd "$(dirname "$0")"

sample=1
[ "${1:-}" = "--no-sample" ] && sample=0

sudo_cmd=""
[ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"

missing=()
while read -r pkg; do
  case "$pkg" in ''|'#'*) continue ;; esac
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done < tools/packages.txt

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)

cmake -S . -B out -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
cmake --build out

if [ "$sample" = 1 ] && [ -x out/bin/vrkdesign ] && [ -f tools/build-sample.sh ]; then
  bash tools/build-sample.sh
fi
