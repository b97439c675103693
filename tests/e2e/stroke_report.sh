#!/usr/bin/env bash
# A real window under its own X server: one stroke between two free nodes, a typed potential,
# the report button, and the file compared byte for byte with what the core computes.
# Usage: stroke_report.sh <fieldlab binary> <build dir>
set -euo pipefail

FIELDLAB=$(realpath "$1")
BUILD=$(realpath "$2")
REPORT_FOR="$BUILD/tests/report_for"
WAIT=30  # seconds for any one window or file to appear

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done
[[ -x "$FIELDLAB" ]] || fail "no program at $FIELDLAB"
[[ -x "$REPORT_FOR" ]] || fail "no report tool at $REPORT_FOR"

WORK=$(mktemp -d)
XVFB_PID=""
APP_PID=""
cleanup() {
  local status=$?
  if [[ -n "$APP_PID" ]]; then kill "$APP_PID" 2>/dev/null || true; wait "$APP_PID" 2>/dev/null || true; fi
  if [[ -n "$XVFB_PID" ]]; then kill "$XVFB_PID" 2>/dev/null || true; wait "$XVFB_PID" 2>/dev/null || true; fi
  if [[ $status -ne 0 && -f "$WORK/app.log" ]]; then
    echo "--- program output" >&2
    cat "$WORK/app.log" >&2
  fi
  rm -rf "$WORK"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The server picks a free display itself and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
XVFB_PID=$!
for ((i = 0; i < WAIT * 10; i++)); do
  [[ -s "$WORK/display" ]] && break
  kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
  sleep 0.1
done
[[ -s "$WORK/display" ]] || fail "Xvfb gave no display"
export DISPLAY=":$(tr -d '[:space:]' <"$WORK/display")"
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb

# Waits for a visible window whose title matches the pattern and prints its id.
wait_window() {
  local id
  id=$(timeout "$WAIT" xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -n 1) ||
    fail "no window '$1'"
  [[ -n "$id" ]] || fail "no window '$1'"
  echo "$id"
}

# Waits until no visible window matches the pattern.
wait_gone() {
  for ((i = 0; i < WAIT * 10; i++)); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  fail "window '$1' did not close"
}

mkdir "$WORK/run"
cd "$WORK/run"
"$FIELDLAB" >"$WORK/app.log" 2>&1 &
APP_PID=$!

MAIN=$(wait_window '^ЛАБА ПО ТОЭ')

# Node (row 5, column 3) is point 3 at client (110, 250); its neighbour (5, 4) is point 5.
xdotool mousemove --window "$MAIN" 110 250
xdotool mousedown 1
xdotool mousemove --window "$MAIN" 140 250
xdotool mouseup 1

INPUT=$(wait_window '^НУЖЕН ПОТЕНЦИАЛ ЭТОЙ ТОЧКИ!!!$')
xdotool windowfocus --sync "$INPUT"
[[ $(xdotool getwindowfocus) == "$INPUT" ]] || fail "the input box has no focus"
xdotool type --delay 20 "7"
xdotool key Return
wait_gone '^НУЖЕН ПОТЕНЦИАЛ ЭТОЙ ТОЧКИ!!!$'

# The report button sits at client (8, 56), 81 by 41 pixels.
xdotool mousemove --window "$MAIN" 48 76 click 1

DONE=$(wait_window '^ТОЭ$')
xdotool windowfocus --sync "$DONE"
xdotool key Return
wait_gone '^ТОЭ$'

[[ -f potenc.txt ]] || fail "no potenc.txt"
kill -0 "$APP_PID" 2>/dev/null || fail "the program has ended"

# Layout: 28 lines, each ending in CR LF, three entries each, nothing after the last line.
lines=$(grep -c $'\r$' potenc.txt || true)
[[ $lines -eq 28 ]] || fail "expected 28 CR LF lines, found $lines"
[[ $(tail -c 2 potenc.txt | od -An -c | tr -d ' ') == '\r\n' ]] || fail "last line has no CR LF"
[[ $(wc -l <potenc.txt) -eq 28 ]] || fail "stray line breaks"
pattern='^( f\([0-9]+\)= ?-?[0-9]+\.[0-9]{2}    ){3}'$'\r''$'
bad=$(grep -cvE "$pattern" potenc.txt || true)
[[ $bad -eq 0 ]] || fail "$bad lines do not have the layout"

# The typed value stands at both points.
grep -q $'^ f(3)= 7.00 ' potenc.txt || fail "point 3 does not hold 7.00"
grep -q $'^ f(5)= 7.00 ' potenc.txt || fail "point 5 does not hold 7.00"

"$REPORT_FOR" 7 5 3 5 4 >"$WORK/expected.txt"
cmp potenc.txt "$WORK/expected.txt" || fail "the file differs from the core's report"

echo "stroke_report: 1 passed, 0 failed"
