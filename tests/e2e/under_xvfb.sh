#!/usr/bin/env bash
# Runs a command under an X server of its own (Xvfb, 1280x1024, 24 bits), with Qt on X11.
# Usage: under_xvfb.sh <command> [arguments...]
set -euo pipefail

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
command -v Xvfb >/dev/null || fail "Xvfb is not installed"

WORK=$(mktemp -d)
XVFB_PID=""
cleanup() {
  local status=$?
  if [[ -n "$XVFB_PID" ]]; then kill "$XVFB_PID" 2>/dev/null || true; wait "$XVFB_PID" 2>/dev/null || true; fi
  rm -rf "$WORK"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The server picks a free display itself and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
XVFB_PID=$!
for ((i = 0; i < 300; i++)); do
  [[ -s "$WORK/display" ]] && break
  kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
  sleep 0.1
done
[[ -s "$WORK/display" ]] || fail "Xvfb gave no display"
export DISPLAY=":$(tr -d '[:space:]' <"$WORK/display")"
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb

"$@"
