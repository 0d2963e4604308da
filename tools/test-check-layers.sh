#!/usr/bin/env bash
# Proves that the layer check catches what it is for: a copy of the source folders passes, and
# each planted fault (an upward include, a Qt include in a core folder, an upward link, an
# include cycle, a folder without a layer, a host header outside platform/ in any spelling, an
# allowlist entry that matches nothing) makes it fail, the first ones each with its own message.
# The calls that cross to the host are judged in the built objects (tools/test-check-host-calls.py).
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

# why | file | line appended | what the check must say about it
plants=(
  "upward include|common/PathFunctions.cpp|#include \"model/document/DesignDoc.h\"|common/PathFunctions.cpp:[0-9]*: common/ may not include model/document/DesignDoc.h"
  "Qt in a core folder|model/ProjectData.cpp|#include <QString>|model/ProjectData.cpp:[0-9]*: Qt outside a window folder"
  "record above a later record|settings/Preferences.cpp|#include \"model/ProjectData.h\"|settings/Preferences.cpp:[0-9]*: settings/ may not include model/ProjectData.h"
  "folder without a layer|newfolder/Thing.cpp|#include \"common/PathFunctions.h\"|newfolder/Thing.cpp: folder newfolder/ has no layer"
  "host file header outside platform/|common/PathFunctions.cpp|#include <filesystem>|common/PathFunctions.cpp:[0-9]*: includes <filesystem>, which crosses"
  "host disk header outside platform/|builder/SetupBuilderBase.cpp|#include <sys/statvfs.h>|builder/SetupBuilderBase.cpp:[0-9]*: includes <sys/statvfs.h>"
  "Qt file class outside platform/|shell/ui/MainFrame.cpp|#include <QFile>|shell/ui/MainFrame.cpp:[0-9]*: includes <QFile>"
  "Qt file class by its module's path|shell/ui/MainFrame.cpp|#include <QtCore/QFile>|shell/ui/MainFrame.cpp:[0-9]*: includes <QFile>"
  "Qt file class by its lower-case header|files/ui/DesignView.cpp|#include <qdir.h>|files/ui/DesignView.cpp:[0-9]*: includes <QDir>"
  "Qt process class by both|screens/ui/WebBrowser2.cpp|#include <QtCore/qprocess.h>|screens/ui/WebBrowser2.cpp:[0-9]*: includes <QProcess>"
)
for plant in "${plants[@]}"; do
  IFS='|' read -r why file line expected <<<"$plant"
  fresh_copy
  mkdir -p "$work/tree/$(dirname "$file")"
  printf '%s\n' "$line" >>"$work/tree/$file"
  if python3 "$root/tools/check-layers.py" "$work/tree" >"$work/said"; then
    echo "layer check passed a planted fault: $why ($file)"; exit 1
  fi
  grep -q "^$expected" "$work/said" || {
    echo "layer check refused the planted fault \"$why\" ($file) for another reason:"; cat "$work/said"; exit 1; }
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
if python3 "$root/tools/check-layers.py" "$work/tree" >"$work/said"; then
  echo "layer check passed an allowlist entry that matches nothing"; exit 1
fi
grep -q "common/PathFunctions.cpp no longer includes <fstream>: remove the entry" "$work/said" || {
  echo "layer check refused a stale allowlist entry for another reason:"; cat "$work/said"; exit 1; }

fresh_copy
printf '#include <fstream>\nstatic int Remove(const char* p) { return std::remove(p); }\n' >"$work/tree/common/tests/HostCallsAllowedInTests.cpp"
python3 "$root/tools/check-layers.py" "$work/tree" >/dev/null || {
  echo "the layer check refuses a host call in test code"; exit 1; }
echo "layer check test: every planted fault was caught"
