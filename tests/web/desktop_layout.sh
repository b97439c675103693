#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The desktop's side of the layout round trip: the real window under an X server of its own
# builds a layout with the mouse, saves it through its file dialog and writes potenc.txt.
# Usage: desktop_layout.sh <fieldlab binary> <folder for lab.fieldlab and potenc.txt>
set -euo pipefail

FIELDLAB=$(realpath "$1")
OUT=$(realpath "$2")
source "$(dirname "$(realpath "$0")")/../e2e/lib.sh"
need_tools Xvfb xdotool
need_executable "$FIELDLAB" program

begin_work
start_xvfb
mkdir "$WORK/home" "$WORK/config" "$WORK/run"
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/config" LC_ALL=C.UTF-8
cd "$WORK/run"
# A Russian locale: the decimal comma, as the page takes it from the browser's language.
LC_ALL=ru_RU.UTF-8 "$FIELDLAB" >>"$WORK/app.log" 2>&1 &
APP_PID=$!

# The program's windows by their titles, read from _NET_WM_NAME: the Cyrillic titles are not
# found by xdotool's own search by name.
titled() {  # titled PATTERN: the id of a visible window of the program with such a title
  local id
  for id in $(xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null); do
    [[ $(xdotool getwindowname "$id" 2>/dev/null) =~ $1 ]] && { echo "$id"; return 0; }
  done
  return 1
}
wait_window() {
  local i
  for ((i = 0; i < WAIT * 10; i++)); do titled "$1" && return 0; sleep 0.1; done
  fail "no window '$1'"
}
wait_gone() {
  local i
  for ((i = 0; i < WAIT * 10; i++)); do titled "$1" >/dev/null || return 0; sleep 0.1; done
  fail "window '$1' did not close"
}
MAIN=$(wait_window '^ЛАБА ПО ТОЭ')
xdotool windowfocus --sync "$MAIN"

answer() {  # answer TITLE TEXT: types into the box with this title and takes it
  local box
  box=$(wait_window "^$1\$")
  xdotool windowfocus --sync "$box"
  xdotool key ctrl+a
  xdotool type --delay 20 -- "$2"
  xdotool key Return
  wait_gone "^$1\$"
  xdotool windowfocus --sync "$MAIN"
}
stroke() {
  xdotool mousemove --window "$MAIN" "$1" "$2" mousedown 1 mousemove --window "$MAIN" "$3" "$4"
  xdotool mouseup 1
}

# An electrode of -3,5 V on the nodes (5, 2) and (5, 3) and on up to (6, 3), the switch to the upper bus, the bus
# node (10, 12) freed, and the equipotentials on.
stroke 80 250 110 250
answer 'НУЖЕН ПОТЕНЦИАЛ ЭТОЙ ТОЧКИ!!!' '-3,5'
stroke 110 250 110 220
stroke 350 310 380 310
answer 'НУЖЕН ПОТЕНЦИАЛ ЭТОЙ ТОЧКИ!!!' ''
CONFIRM=$(wait_window '^Confirm$')
xdotool windowfocus --sync "$CONFIRM"
xdotool key Return
wait_gone '^Confirm$'
xdotool windowfocus --sync "$MAIN"
xdotool keydown ctrl
stroke 380 100 380 100
xdotool keyup ctrl
xdotool mousemove --window "$MAIN" 278 24 click 1  # "эквипотен линии"

xdotool key ctrl+s
answer 'Сохранить схему' 'lab'
for ((i = 0; i < WAIT * 10; i++)); do [[ -f lab.fieldlab ]] && break; sleep 0.1; done
[[ -f lab.fieldlab ]] || fail "no lab.fieldlab"

xdotool mousemove --window "$MAIN" 48 76 click 1  # "печать значений в файл"
DONE=$(wait_window '^ТОЭ$')
xdotool windowfocus --sync "$DONE"
xdotool key Return
wait_gone '^ТОЭ$'
[[ -f potenc.txt ]] || fail "no potenc.txt"
cp lab.fieldlab potenc.txt "$OUT/"
