#!/usr/bin/env bash
# Runs ctest in a build folder. Tests labelled x11 need a real X server: one Xvfb is started
# for the whole run when no DISPLAY is set, and stopped afterwards.
set -uo pipefail
build=$1; shift
xvfb_pid=
if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null; then
  for n in $(seq 91 120); do
    [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] || { display=:$n; break; }
  done
  Xvfb "$display" -screen 0 1280x1024x24 -noreset >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=$display
  # Ready once it answers a client, for at most ten seconds.
  for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  if ! xdpyinfo >/dev/null 2>&1; then
    echo "run-tests: Xvfb did not come up on $display within 10 s" >&2
    kill "$xvfb_pid" 2>/dev/null
    exit 1
  fi
fi
export QT_QPA_PLATFORM_FALLBACK=offscreen
ctest --test-dir "$build" --output-on-failure -j 2 "$@"
status=$?
[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
exit $status
