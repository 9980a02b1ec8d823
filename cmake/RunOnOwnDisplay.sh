#!/usr/bin/env bash
# Runs one window-test program on a virtual display and a D-Bus session bus of its own:
#   RunOnOwnDisplay.sh <program> [arguments...]
# With its own display no other test's window can cover the pictures a test reads back, and
# with its own bus no other test's program holds the automation service's name, so window
# tests can run side by side like the others.
set -uo pipefail
state=$(mktemp -d "${TMPDIR:-/tmp}/groundel-display.XXXXXX")
xvfb=
cleanup() {
  if [ -n "$xvfb" ]; then
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
  fi
  rm -rf "$state"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

# Each run takes a display number of its own, drawn at random from a wide range, never the
# lowest free one: a server that is just ending removes its socket file as it goes, and a new
# server that took the same number a moment earlier would lose its socket to it. Its first
# client, already connected, would go on working while every later client (a program the test
# starts) found no display. Xvfb writes the number (-displayfd) once it accepts clients.
# The server never resets (-noreset): by default it starts over each time its last client
# leaves, and refuses whoever connects meanwhile, so a test that starts one program after
# another on a display it does not hold itself would now and then see the next one find none.
display=
for _ in $(seq 1 20); do
  candidate=$((RANDOM % 20000 + 1000))
  [ -e "/tmp/.X${candidate}-lock" ] || [ -e "/tmp/.X11-unix/X${candidate}" ] && continue
  Xvfb ":$candidate" -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$state/display" 2>"$state/xvfb.log" &
  xvfb=$!
  for _ in $(seq 1 200); do
    [ -s "$state/display" ] && break
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.05
  done
  if [ -s "$state/display" ]; then
    display=$(tr -d '[:space:]' <"$state/display")
    break
  fi
  # Taken meanwhile, or the server failed: try another number.
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  xvfb=
  : >"$state/display"
done
if [ -z "$display" ]; then
  echo "RunOnOwnDisplay: Xvfb gave no display:" >&2
  cat "$state/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$display"
unset XAUTHORITY
dbus-run-session -- "$@"
