#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A real window under its own X server: a layout built with the mouse, saved through the file
# dialog, wiped with Esc and brought back with Ctrl+Z; the program closed and started again, the
# file opened through the dialog, and potenc.txt compared byte for byte with the one before.
# Nothing may be written but the layout file and potenc.txt.
# Usage: layout_roundtrip.sh <fieldlab binary> <build dir>
set -euo pipefail

FIELDLAB=$(realpath "$1")
BUILD=$(realpath "$2")
CLOSE_WINDOW="$BUILD/tests/close_window"
source "$(dirname "$(realpath "$0")")/lib.sh"
need_tools Xvfb xdotool
need_executable "$FIELDLAB" program
need_executable "$CLOSE_WINDOW" "close tool"

begin_work
start_xvfb
# A sanitizer build reports leaks when the program ends; the system's own are known.
export LSAN_OPTIONS="suppressions=$(dirname "$(realpath "$0")")/lsan_x11.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
# Empty home and settings folders: whatever the program stores on its own shows up there.
mkdir "$WORK/home" "$WORK/config"
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/config"

# Waits until the window's title matches the pattern.
wait_title() {
  for ((i = 0; i < WAIT * 10; i++)); do
    [[ $(xdotool getwindowname "$1") =~ $2 ]] && return 0
    sleep 0.1
  done
  fail "title '$(xdotool getwindowname "$1")' does not match '$2'"
}
start() {  # start [LAYOUT]: the program, with a layout to open as a file manager names it
  "$FIELDLAB" "$@" >>"$WORK/app.log" 2>&1 &
  APP_PID=$!
  MAIN=$(wait_window 'ЛАБА ПО ТОЭ')  # with a layout opened, its name comes first
  xdotool windowfocus --sync "$MAIN"  # no window manager gives it the keyboard
}
# Types a file name into the file dialog with this title and takes it.
answer_file_dialog() {
  local dialog
  dialog=$(wait_window "^$1\$")
  xdotool windowfocus --sync "$dialog"
  xdotool key ctrl+a
  xdotool type --delay 20 "$2"
  xdotool key Return
  wait_gone "^$1\$"
  xdotool windowfocus --sync "$MAIN"
}
report() {
  rm -f potenc.txt
  xdotool mousemove --window "$MAIN" 48 76 click 1  # "печать значений в файл"
  local done
  done=$(wait_window '^ТОЭ$')
  xdotool windowfocus --sync "$done"
  xdotool key Return
  wait_gone '^ТОЭ$'
  xdotool windowfocus --sync "$MAIN"
  [[ -f potenc.txt ]] || fail "no potenc.txt"
}
stroke() {
  xdotool mousemove --window "$MAIN" "$1" "$2" mousedown 1 mousemove --window "$MAIN" "$3" "$4"
  xdotool mouseup 1
}

mkdir "$WORK/run"
cd "$WORK/run"
start

# Points 3 and 5, (5, 3) and (5, 4), at 7; the stroke on to (6, 4) extends the electrode.
stroke 110 250 140 250
INPUT=$(wait_window '^НУЖЕН ПОТЕНЦИАЛ ЭТОЙ ТОЧКИ!!!$')
xdotool windowfocus --sync "$INPUT"
xdotool type --delay 20 "7"
xdotool key Return
wait_gone '^НУЖЕН ПОТЕНЦИАЛ ЭТОЙ ТОЧКИ!!!$'
xdotool windowfocus --sync "$MAIN"
stroke 140 250 140 220
# Ctrl frees the bus node (10, 10).
xdotool keydown ctrl
stroke 320 100 320 100
xdotool keyup ctrl
report
cp potenc.txt "$WORK/built.txt"
grep -q $'^ f(3)= 7.00 ' potenc.txt || fail "point 3 does not hold 7.00"
grep -q $' f(6)= 7.00 ' potenc.txt || fail "point 6 does not hold 7.00"

xdotool key ctrl+s
answer_file_dialog 'Сохранить схему' 'lab'
# The title names the file once it is written.
wait_title "$MAIN" '^lab\.fieldlab — ЛАБА ПО ТОЭ'
[[ -f lab.fieldlab ]] || fail "no lab.fieldlab"
grep -qx 'node 10 10 free' lab.fieldlab || fail "the freed bus node is not in the file"

xdotool key Escape
wait_title "$MAIN" '^lab\.fieldlab\* — '
report
cmp -s potenc.txt "$WORK/built.txt" && fail "Esc left the electrodes"
xdotool key ctrl+z
wait_title "$MAIN" '^lab\.fieldlab — '
report
cmp potenc.txt "$WORK/built.txt" || fail "Ctrl+Z did not bring the layout back"

# Closed with nothing unsaved: no question, the program ends.
close_program
rm potenc.txt

start
xdotool key ctrl+o
answer_file_dialog 'Открыть схему' 'lab.fieldlab'
wait_title "$MAIN" '^lab\.fieldlab — '
report
cmp potenc.txt "$WORK/built.txt" || fail "the opened layout gives another potenc.txt"

# Started with the file's name, as a double-click in a file manager starts it.
close_program
rm potenc.txt
start lab.fieldlab
wait_title "$MAIN" '^lab\.fieldlab — '
report
cmp potenc.txt "$WORK/built.txt" || fail "the layout named on the command line gives another potenc.txt"

[[ $(ls -A "$WORK/config") == "" ]] || fail "settings were stored: $(ls -A "$WORK/config")"
[[ $(ls -A "$WORK/home") == "" ]] || fail "files in the home folder: $(ls -A "$WORK/home")"
[[ $(ls -A | sort | tr '\n' ' ') == "lab.fieldlab potenc.txt " ]] ||
  fail "files in the folder: $(ls -A | tr '\n' ' ')"

# The command line gives the window's report for the saved layout, without a display.
env -u DISPLAY "$FIELDLAB" --report lab.fieldlab -o "$WORK/headless.txt" 2>"$WORK/headless.log" ||
  fail "--report failed: $(cat "$WORK/headless.log")"
cmp "$WORK/headless.txt" "$WORK/built.txt" || fail "--report wrote another report than the window"

echo "layout_roundtrip: 1 passed, 0 failed"
