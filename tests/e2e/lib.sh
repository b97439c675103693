# SPDX-License-Identifier: MIT
# Shared pieces of the end-to-end scripts; sourced by them, never run on its own.
# After `begin_work` the script has a temporary folder WORK, removed on exit together with the
# program (APP_PID) and the X server (XVFB_PID) it started; a failing run shows the program's
# output from "$WORK/app.log".

WAIT=30  # seconds for any one window or file to appear

# The window titles are Cyrillic. Without a UTF-8 locale (a new system has none set) the toolkit
# puts them into WM_NAME as raw bytes, which xdotool's search by name never matches. C.UTF-8 is
# on every Debian, and one fixed locale also gives the program the same decimal separator on
# every machine.
export LC_ALL=C.UTF-8

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Fails unless the file is there and may be run; NAME says what it is.
need_executable() {  # need_executable PATH NAME
  [[ -x "$1" ]] || fail "no $2 at $1"
}

# Fails unless every named command is installed.
need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
  done
}

stop_app() {
  if [[ -n "$APP_PID" ]]; then kill "$APP_PID" 2>/dev/null || true; wait "$APP_PID" 2>/dev/null || true; fi
  APP_PID=""
}
cleanup() {
  local status=$?
  stop_app
  if [[ -n "$XVFB_PID" ]]; then kill "$XVFB_PID" 2>/dev/null || true; wait "$XVFB_PID" 2>/dev/null || true; fi
  if [[ $status -ne 0 && -f "$WORK/app.log" ]]; then
    echo "--- program output" >&2
    cat "$WORK/app.log" >&2
  fi
  rm -rf "$WORK"
  exit "$status"
}
begin_work() {
  WORK=$(mktemp -d)
  XVFB_PID=""
  APP_PID=""
  trap cleanup EXIT
  trap 'exit 130' INT TERM
}

# Starts an X server of its own (1280x1024, 24 bits) and points DISPLAY and Qt at it.
start_xvfb() {
  # The server picks a free display itself and writes its number once it accepts clients.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
  XVFB_PID=$!
  local i
  for ((i = 0; i < WAIT * 10; i++)); do
    [[ -s "$WORK/display" ]] && break
    kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
    sleep 0.1
  done
  [[ -s "$WORK/display" ]] || fail "Xvfb gave no display"
  export DISPLAY=":$(tr -d '[:space:]' <"$WORK/display")"
  unset WAYLAND_DISPLAY
  export QT_QPA_PLATFORM=xcb
}

# Waits for a visible window that xdotool finds with the given terms and prints its id; the
# failure says "no window WHAT".
find_window() {  # find_window WHAT SEARCH_TERMS...
  local what=$1 id
  shift
  id=$(timeout "$WAIT" xdotool search --sync --onlyvisible "$@" 2>/dev/null | head -n 1) ||
    fail "no window $what"
  [[ -n "$id" ]] || fail "no window $what"
  echo "$id"
}

# Waits for a visible window whose title matches the pattern and prints its id.
wait_window() {
  find_window "'$1'" --name "$1"
}

# Waits until no visible window matches the pattern.
wait_gone() {
  local i
  for ((i = 0; i < WAIT * 10; i++)); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  fail "window '$1' did not close"
}

# Closes the main window (MAIN) with the close tool (CLOSE_WINDOW), as its close box would, and
# waits for the program to end well.
close_program() {
  local i
  "$CLOSE_WINDOW" "$MAIN"
  for ((i = 0; i < WAIT * 10; i++)); do
    kill -0 "$APP_PID" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$APP_PID" 2>/dev/null && fail "the program did not end when its window closed"
  wait "$APP_PID" || fail "the program ended with an error"
  APP_PID=""
}
