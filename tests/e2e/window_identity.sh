#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program on an X server (run by under_xvfb.sh): its window names fieldlab as its
# class and carries the icon, and under a dark desktop style it looks exactly as under the
# default one.
# Usage: under_xvfb.sh bash window_identity.sh <fieldlab binary>
set -euo pipefail

FIELDLAB=$(realpath "$1")
source "$(dirname "$(realpath "$0")")/lib.sh"
need_tools xdotool xprop import convert compare
[[ -n "${DISPLAY:-}" ]] || fail "no X display"

begin_work
cd "$WORK"

# Starts the program with the given arguments and prints the id of its main window.
start() {
  "$FIELDLAB" "$@" >"$WORK/app.log" 2>&1 &
  APP_PID=$!
  find_window "of the program" --pid "$APP_PID"
}

# The window's picture once it has settled (two in a row alike); the caret of the focused edit
# box blinks, so its box is left out.
picture() {
  rm -f "$2"
  for ((i = 0; i < WAIT * 3; i++)); do
    sleep 0.3
    import -window "$1" "$WORK/raw.png"
    convert "$WORK/raw.png" -fill black -draw "rectangle 88,0 128,20" "$WORK/now.png"
    if [[ -f "$2" ]] && [[ $(compare -metric AE "$2" "$WORK/now.png" null: 2>&1 || true) == 0 ]]; then
      return 0
    fi
    mv "$WORK/now.png" "$2"
  done
  fail "the window never settled"
}

MAIN=$(start)
class=$(xprop -id "$MAIN" WM_CLASS)
[[ $class == 'WM_CLASS(STRING) = "fieldlab", "fieldlab"' ]] || fail "window class: $class"
# The icon may reach the server a moment after the window is mapped.
for ((i = 0; i < WAIT * 10; i++)); do
  xprop -id "$MAIN" _NET_WM_ICON | grep -q 'Icon (' && break
  sleep 0.1
done
xprop -id "$MAIN" _NET_WM_ICON | grep -q 'Icon (' || fail "the window has no icon"
picture "$MAIN" "$WORK/default.png"
stop_app

if [[ -z $(find /usr/lib/*/qt6/plugins/styles -name 'adwaita*' 2>/dev/null) ]]; then
  echo "window_identity: the dark style part needs adwaita-qt6; left out"
else
  MAIN=$(start -style Adwaita-Dark)
  picture "$MAIN" "$WORK/dark.png"
  stop_app
  differ=$(compare -metric AE "$WORK/default.png" "$WORK/dark.png" null: 2>&1 || true)
  [[ $differ == 0 ]] || fail "$differ pixels differ under the dark style"
fi

echo "window_identity: passed"
