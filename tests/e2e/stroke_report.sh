#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A real window under its own X server: one stroke between two free nodes, a typed potential,
# the report button, and the file compared byte for byte with what the core computes.
# Usage: stroke_report.sh <fieldlab binary> <build dir>
set -euo pipefail

FIELDLAB=$(realpath "$1")
BUILD=$(realpath "$2")
REPORT_FOR="$BUILD/tests/report_for"
source "$(dirname "$(realpath "$0")")/lib.sh"
need_tools Xvfb xdotool
need_executable "$FIELDLAB" program
need_executable "$REPORT_FOR" "report tool"

begin_work
start_xvfb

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
