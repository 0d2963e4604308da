#!/usr/bin/env bash
# Proves that the layer check catches what it is for: a copy of the source folders passes, and
# each planted fault (an upward include, a Qt include in a core folder, an upward link, an
# include cycle, a folder without a layer, a raw crossing to the host outside platform/, an
# allowlist entry that matches nothing) makes it fail.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/pristine"
(cd "$root" && git ls-files -co --exclude-standard -- '*.h' '*.cpp' '*.c' '*CMakeLists.txt' tools/host-calls-allowlist.txt |
   while read -r f; do [ -f "$f" ] && printf '%s\0' "$f"; done | xargs -0 cp --parents -t "$work/pristine")

fresh_copy() {
  rm -rf "$work/tree"
  cp -a "$work/pristine" "$work/tree"
}

fresh_copy
python3 "$root/tools/check-layers.py" "$work/tree" >/dev/null || {
  echo "the unchanged tree fails the layer check"; exit 1; }

plants=(
  "upward include|common/PathFunctions.cpp|#include \"model/document/DesignDoc.h\""
  "Qt in a core folder|model/ProjectData.cpp|#include <QString>"
  "record above a later record|settings/Preferences.cpp|#include \"model/ProjectData.h\""
  "folder without a layer|newfolder/Thing.cpp|#include \"common/PathFunctions.h\""
  "host file header outside platform/|common/PathFunctions.cpp|#include <filesystem>"
  "host disk header outside platform/|builder/SetupBuilderBase.cpp|#include <sys/statvfs.h>"
  "Qt file class outside platform/|shell/ui/MainFrame.cpp|#include <QFile>"
  "raw file call outside platform/|common/PathFunctions.cpp|static FILE* Raw(const char* p) { return std::fopen(p, \"rb\"); }"
  "raw rename outside platform/|model/ProjectData.cpp|static int Raw(const char* a, const char* b) { return ::rename(a, b); }"
)
for plant in "${plants[@]}"; do
  IFS='|' read -r why file line <<<"$plant"
  fresh_copy
  mkdir -p "$work/tree/$(dirname "$file")"
  printf '%s\n' "$line" >>"$work/tree/$file"
  if python3 "$root/tools/check-layers.py" "$work/tree" >/dev/null; then
    echo "layer check passed a planted fault: $why ($file)"; exit 1
  fi
done

fresh_copy
sed -i 's/LIBS vrk_platform ZLIB::ZLIB/LIBS vrk_platform vrk_model ZLIB::ZLIB/' "$work/tree/common/CMakeLists.txt"
if python3 "$root/tools/check-layers.py" "$work/tree" >/dev/null; then
  echo "layer check passed a planted upward link"; exit 1
fi

fresh_copy
printf '#include "shell/ui/Cycle.h"\n' >>"$work/tree/common/ui/CRCCalculateDialog.h"
mkdir -p "$work/tree/shell/ui" && printf '#include "common/ui/CRCCalculateDialog.h"\n' >"$work/tree/shell/ui/Cycle.h"
if python3 "$root/tools/check-layers.py" "$work/tree" >/dev/null; then
  echo "layer check passed a planted include cycle between window folders"; exit 1
fi
fresh_copy
printf 'common/PathFunctions.cpp: <fstream>: a crossing the file no longer makes\n' >>"$work/tree/tools/host-calls-allowlist.txt"
if python3 "$root/tools/check-layers.py" "$work/tree" >/dev/null; then
  echo "layer check passed an allowlist entry that matches nothing"; exit 1
fi

fresh_copy
printf '#include <fstream>\nstatic int Remove(const char* p) { return std::remove(p); }\n' >"$work/tree/common/tests/HostCallsAllowedInTests.cpp"
python3 "$root/tools/check-layers.py" "$work/tree" >/dev/null || {
  echo "the layer check refuses a host call in test code"; exit 1; }
echo "layer check test: every planted fault was caught"
