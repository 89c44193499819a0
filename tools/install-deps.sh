#!/usr/bin/env bash
# Installs the Debian packages that are missing for a purpose:
#   install-deps.sh run    what building and running the programs needs
#   install-deps.sh test   that, and what the tests need (X server, input tools, the virtual
#                          machine of the kernel test, the package tools)
#   install-deps.sh package  that, and what building the Debian packages needs
#   install-deps.sh fuzz   the test packages, and clang with its libFuzzer for `make fuzz`
set -euo pipefail
purpose=${1:-run}
packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libgl-dev libudev-dev libx11-dev libxtst-dev libevdev-dev libsystemd-dev
  fonts-dejavu-core fonts-noto-core fonts-noto-cjk
)
case $purpose in
  run) ;;
  package) packages+=(help2man dpkg-dev gzip) ;;
  test|fuzz)
    packages+=(
      libgtest-dev libgmock-dev
      xvfb x11-utils xdotool x11-apps imagemagick
      qemu-system-x86 busybox-static
      dbus-daemon
      help2man dpkg-dev lintian desktop-file-utils appstream
    )
    [ "$purpose" = fuzz ] && packages+=(clang libclang-rt-14-dev)
    ;;
  *) echo "usage: $0 run|test|package|fuzz" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
