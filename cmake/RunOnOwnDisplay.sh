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

# Xvfb picks a free display itself (-displayfd) and writes its number once it accepts
# clients, so parallel starts never race for the same number.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$state/display" 2>"$state/xvfb.log" &
xvfb=$!
for _ in $(seq 1 200); do
  [ -s "$state/display" ] && break
  if ! kill -0 "$xvfb" 2>/dev/null; then
    echo "RunOnOwnDisplay: Xvfb did not start:" >&2
    cat "$state/xvfb.log" >&2
    exit 1
  fi
  sleep 0.05
done
if [ ! -s "$state/display" ]; then
  echo "RunOnOwnDisplay: Xvfb gave no display within 10 s" >&2
  exit 1
fi
export DISPLAY=":$(tr -d '[:space:]' <"$state/display")"
unset XAUTHORITY
dbus-run-session -- "$@"
