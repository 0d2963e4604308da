#!/usr/bin/env bash
# Builds the sample project (samples/sample.vrk) unattended with the program setup.sh built,
# without any display, and says where the setup executable landed. The project puts its setups
# into out/sample/<configuration>/ beside the project folder; the build log goes there too.
# Usage: bash tools/build-sample.sh [configuration]   (Default or Release; Default when left out)
set -euo pipefail
cd "$(dirname "$0")/.."

config="${1:-Default}"
folder="out/sample/$config"
mkdir -p "$folder"
log="$folder/build.log"
rm -f "$log"

status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
  out/bin/vrkdesign samples/sample.vrk /BUILD "/CONFIG:$config" /STDOUT "/LOG:$log" || status=$?
if [ "$status" -ne 0 ]; then
  echo "build-sample.sh: the sample build failed with exit status $status; its log: $PWD/$log" >&2
  exit "$status"
fi
echo
echo "Sample setup executable: $PWD/$folder/sample_setup.exe"
