#!/usr/bin/env bash
# Starts a program from its program folder. When no matching device node is present it runs
# against the built-in simulated device.
set -uo pipefail
build=$1; program=$2
case $program in
  tessel)  dir=$build/keyboard-program; ids="30fa:2350|30fa:2130" ;;
  caliper) dir=$build/mouse-program; ids="18f8:1286|30fa:1701|18f8:0f99" ;;
esac
exe=$dir/$program
if [ ! -x "$exe" ]; then
  # Until the window program exists, show the devices through the command-line tool.
  exe=$dir/${program}ctl
  exec "$exe" --simulate devices
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "$program needs a desktop session (no DISPLAY is set); run it from your desktop," >&2
  echo "or try the device side without a window: $dir/${program}ctl --simulate devices" >&2
  exit 1
fi
found=
for node in /sys/class/hidraw/hidraw*; do
  [ -e "$node" ] || continue
  id=$(grep -h '^HID_ID=' "$node/device/uevent" 2>/dev/null | awk -F: '{print tolower(substr($2,5)) ":" tolower(substr($3,5))}')
  [[ -n "$id" && "$id" =~ ^($ids)$ ]] && found=1
done
if [ -n "$found" ]; then exec "$exe"; else exec "$exe" --simulate; fi
