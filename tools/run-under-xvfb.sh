#!/usr/bin/env bash
# Runs a command under an X server of its own (Xvfb, on the first free display) with Qt's xcb
# platform: the tests whose windows talk to each other through the desktop's clipboard need a
# real one, which Qt's offscreen platform does not share between processes. The server goes
# with the command; a command still running after VRK_XVFB_SECONDS (600) is stopped.
set -euo pipefail

if ! command -v Xvfb >/dev/null; then
  echo "run-under-xvfb: Xvfb is not installed (Debian package xvfb, in tools/packages.txt)" >&2
  exit 1
fi

folder=$(mktemp -d)
server=
finish() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$folder"
}
trap finish EXIT

# -displayfd writes the display's number once the server accepts connections.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$folder/display" 2>"$folder/server.log" &
server=$!
for _ in $(seq 100); do
  [ -s "$folder/display" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
display=$(tr -d '\n' <"$folder/display")
if [ -z "$display" ]; then
  echo "run-under-xvfb: the X server did not start:" >&2
  cat "$folder/server.log" >&2
  exit 1
fi

# Under the sanitizers, what the xcb platform's own libraries keep till exit is not ours.
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")" && pwd)/xcb-leaks.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
status=0
DISPLAY=":$display" QT_QPA_PLATFORM=xcb timeout --kill-after=10 "${VRK_XVFB_SECONDS:-600}" "$@" || status=$?
exit "$status"
