#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A real window under its own X server: the table of measurements opened with Ctrl+M, readings
# typed in (a bad one marked, then cleared with Delete), the marks shown on the board and hidden
# again, the layout saved with Ctrl+S; the program started again on that file, and its table
# shows the readings again, and Ctrl+P prints the lab sheet into a PDF file. Nothing may be
# written but the files named.
# Usage: measurements.sh <fieldlab binary> <build dir>
set -euo pipefail

FIELDLAB=$(realpath "$1")
BUILD=$(realpath "$2")
CLOSE_WINDOW="$BUILD/tests/close_window"
source "$(dirname "$(realpath "$0")")/lib.sh"
need_tools Xvfb xdotool import convert pdftotext
need_executable "$FIELDLAB" program
need_executable "$CLOSE_WINDOW" "close tool"

begin_work
start_xvfb
export LSAN_OPTIONS="suppressions=$(dirname "$(realpath "$0")")/lsan_x11.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
mkdir "$WORK/home" "$WORK/config"
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/config"

start() {  # start [LAYOUT]
  "$FIELDLAB" "$@" >>"$WORK/app.log" 2>&1 &
  APP_PID=$!
  MAIN=$(wait_window 'ЛАБА ПО ТОЭ')
  xdotool windowfocus --sync "$MAIN"
}
open_table() {
  xdotool windowfocus --sync "$MAIN"
  xdotool key ctrl+m
  TABLE=$(wait_window '^Измерения$')
  xdotool windowfocus --sync "$TABLE"
}
# How many pixels of the window's picture have this colour (#RRGGBB).
pixels_of() {  # pixels_of WINDOW COLOUR
  sleep 0.3  # the paint after the last key
  import -window "$1" -depth 8 "$WORK/shot.png"
  convert "$WORK/shot.png" -depth 8 txt:- | grep -ci " $2 " || true
}
wait_file_line() {  # wait_file_line FILE LINE
  for ((i = 0; i < WAIT * 10; i++)); do
    [[ -f "$1" ]] && grep -qx "$2" "$1" && return 0
    sleep 0.1
  done
  fail "no line '$2' in $1"
}

mkdir "$WORK/run"
cd "$WORK/run"
start

# The mark of a reading close to the model, the deviation's tint in the table.
GREEN='#00AA00'
TINT='#BFE9BF'
[[ $(pixels_of "$MAIN" "$GREEN") -eq 0 ]] || fail "green on the board before any mark"

open_table
# The first measured cell is the current one: typing starts its editor, Enter goes on.
xdotool type --delay 30 '6.1'
xdotool key Return
xdotool type --delay 30 '12,1'
xdotool key Return
xdotool type --delay 30 'abc'
xdotool key Return
[[ $(pixels_of "$TABLE" '#FFCDCD') -gt 0 ]] || fail "the bad reading is not marked"
xdotool key Up Delete
[[ $(pixels_of "$TABLE" '#FFCDCD') -eq 0 ]] || fail "Delete left the bad reading"
[[ $(pixels_of "$TABLE" "$TINT") -gt 0 ]] || fail "no deviation tinted as close"

xdotool key ctrl+b
[[ $(pixels_of "$MAIN" "$GREEN") -gt 0 ]] || fail "Ctrl+B showed no marks on the board"
cp "$WORK/shot.png" "$BUILD/e2e_measurements_marks.png"
xdotool key ctrl+b
[[ $(pixels_of "$MAIN" "$GREEN") -eq 0 ]] || fail "the marks stayed after the second Ctrl+B"

xdotool windowfocus --sync "$MAIN"
xdotool key ctrl+s
DIALOG=$(wait_window '^Сохранить схему$')
xdotool windowfocus --sync "$DIALOG"
xdotool key ctrl+a
xdotool type --delay 20 'lab'
xdotool key Return
wait_gone '^Сохранить схему$'
wait_file_line lab.fieldlab 'measured 1 6.1'
grep -qx 'measured 2 12.1' lab.fieldlab || fail "point 2 is not in the file"
[[ $(grep -c '^measured ' lab.fieldlab) -eq 2 ]] || fail "other measured lines: $(grep '^measured ' lab.fieldlab)"
close_program

start lab.fieldlab
open_table
[[ $(pixels_of "$TABLE" "$TINT") -gt 0 ]] || fail "the reopened table shows no readings"
cp "$WORK/shot.png" "$BUILD/e2e_measurements_table.png"

# Ctrl+P: the preview of the lab sheet; its print button (right end of its tool bar) asks for the
# printer, which is the PDF file proposed in the current folder.
xdotool windowfocus --sync "$MAIN"
xdotool key ctrl+p
PREVIEW=$(wait_window '^Печать листа отчёта$')
read -r width _ < <(xdotool getwindowgeometry --shell "$PREVIEW" | sed -n 's/^WIDTH=//p')
xdotool mousemove --window "$PREVIEW" $((width - 21)) 18 click 1
PRINT=$(wait_window '^Печать$')
xdotool windowfocus --sync "$PRINT"
xdotool key Return
for ((i = 0; i < WAIT * 10; i++)); do [[ -s лист.pdf ]] && break; sleep 0.1; done
[[ -s лист.pdf ]] || fail "Ctrl+P wrote no лист.pdf"
pdftotext -layout лист.pdf "$WORK/sheet.txt"
grep -q 'Лист отчёта' "$WORK/sheet.txt" || fail "the sheet has no heading"
grep -Eq '^ *1 +6[.,]00 +6[.,]1 +\+0[.,]10 +\+0[.,]6' "$WORK/sheet.txt" ||
  fail "point 1 is not on the sheet with its reading: $(grep -E '^ *1 ' "$WORK/sheet.txt")"
wait_gone '^Печать листа отчёта$'

[[ $(ls -A "$WORK/config") == "" ]] || fail "settings were stored: $(ls -A "$WORK/config")"
[[ $(ls -A "$WORK/home") == "" ]] || fail "files in the home folder: $(ls -A "$WORK/home")"
[[ $(ls -A | tr '\n' ' ') == "lab.fieldlab лист.pdf " ]] || fail "files in the folder: $(ls -A | tr '\n' ' ')"

echo "measurements: 1 passed, 0 failed"
