#!/usr/bin/env bash
# Builds the Debian packages, checks them with lintian and their dependencies against this
# Debian release, installs them with dpkg into a scratch root (its own dpkg database, so the
# machine's packages are never touched), runs both tools as a user without root whose
# settings must land in that user's XDG data folder, and removes the packages again, which
# must leave nothing of them behind.
#   package-test.sh BUILD_DIR
set -uo pipefail
build=$1
scratch=$(mktemp -d "${TMPDIR:-/tmp}/package-test-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
chmod 755 "$scratch"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
step() { echo "== $*"; }

step "building the packages"
(cd "$build" && cpack -G DEB -B "$scratch/debs" >"$scratch/cpack.log" 2>&1) ||
  { cat "$scratch/cpack.log" >&2; echo "FAIL: cpack" >&2; exit 1; }
debs=("$scratch"/debs/*.deb)
[ ${#debs[@]} -eq 2 ] || { echo "FAIL: expected two packages, got: ${debs[*]}" >&2; exit 1; }
for deb in "${debs[@]}"; do
  echo "$(basename "$deb"): $(stat -c %s "$deb") bytes, installed size" \
       "$(dpkg-deb -f "$deb" Installed-Size) KiB"
done

step "lintian"
# lintian warns when run as root, which is how CI runs; errors are what fail the packages.
lintian --tag-display-limit 0 "${debs[@]}" >"$scratch/lintian.log" 2>&1
cat "$scratch/lintian.log"
grep -q '^E: ' "$scratch/lintian.log" && fail "lintian reports errors"

step "dependencies"
# Every dependency (one of its alternatives) is a package of this Debian release that the
# build's own dependencies installed here.
for deb in "${debs[@]}"; do
  IFS=',' read -ra depends <<<"$(dpkg-deb -f "$deb" Depends)"
  for dependency in "${depends[@]}"; do
    satisfied=
    IFS='|' read -ra alternatives <<<"$dependency"
    for alternative in "${alternatives[@]}"; do
      name=$(echo "$alternative" | sed 's/(.*)//; s/[[:space:]]//g')
      dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q "install ok installed" && satisfied=1
    done
    [ -n "$satisfied" ] || fail "$(basename "$deb"): dependency $dependency is not installed here"
  done
done

step "installing into a scratch root"
root=$scratch/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
dpkg_root=(dpkg --root="$root" --force-depends --force-not-root --force-script-chrootless)
"${dpkg_root[@]}" --install "${debs[@]}" >"$scratch/dpkg.log" 2>&1 ||
  { cat "$scratch/dpkg.log" >&2; fail "dpkg --install"; }
for file in usr/bin/tessel usr/bin/tesselctl usr/bin/caliper usr/bin/caliperctl \
            usr/lib/udev/rules.d/70-tessel.rules usr/lib/udev/rules.d/70-caliper.rules \
            usr/lib/udev/rules.d/70-caliper-uinput.rules \
            usr/share/tessel/config/config.ini usr/share/caliper/config.ini \
            usr/share/man/man1/tesselctl.1.gz usr/share/bash-completion/completions/caliperctl \
            usr/share/applications/org.tesselcaliper.Tessel.desktop \
            usr/share/icons/hicolor/scalable/apps/caliper.svg; do
  [ -e "$root/$file" ] || fail "not installed: /$file"
done
# Every language of the keyboard with its texts and its drawn pictures; the mouse's two.
for n in $(seq 0 24); do
  skins=$root/usr/share/tessel/$n/skins
  [ -f "$skins/main_normal.jpg" ] || fail "language $n: no main picture in $skins"
  ls "$skins"/${n}_INI_*/KbIndexText.ini >/dev/null 2>&1 || fail "language $n: no texts in $skins"
done
for language in INI_CN INI_EN; do
  [ -d "$root/usr/share/caliper/skins/$language" ] || fail "mouse language $language missing"
done
[ -f "$root/usr/share/caliper/skins/main_normal.jpg" ] || fail "mouse main picture missing"

step "running the tools as a user without root"
home=$scratch/home
mkdir -p "$home"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  user=nobody
  chown "$user" "$home"
  as_user=(setpriv --reuid="$user" --regid=nogroup --clear-groups)
fi
for tool in tesselctl caliperctl; do
  output=$(env -i PATH=/usr/bin:/bin HOME="$home" "${as_user[@]}" "$root/usr/bin/$tool" --simulate devices 2>&1)
  status=$?
  echo "$tool --simulate devices: $output"
  [ $status -eq 0 ] || fail "$tool --simulate devices ended with $status"
  echo "$output" | grep -q '^sim:0' || fail "$tool found no simulated device"
done
for settings in tessel/config/config.ini caliper/config.ini; do
  file=$home/.local/share/$settings
  [ -f "$file" ] || { fail "the user's settings are not in $file"; continue; }
  [ -w "$file" ] || fail "$file is not writable"
  if [ ${#as_user[@]} -gt 0 ]; then
    [ "$(stat -c %U "$file")" = nobody ] || fail "$file does not belong to the user"
  fi
done
# Nothing was written into the installed tree.
written=$(find "$root/usr" -newer "$scratch/dpkg.log" -type f)
[ -z "$written" ] || fail "files written below the install prefix: $written"

step "removing the packages"
"${dpkg_root[@]}" --purge tessel caliper >>"$scratch/dpkg.log" 2>&1 ||
  { cat "$scratch/dpkg.log" >&2; fail "dpkg --purge"; }
left=$(find "$root/usr" -mindepth 1 \( -type f -o -type l \) 2>/dev/null)
[ -z "$left" ] || fail "left behind after removal: $left"
[ -f "$home/.local/share/tessel/config/config.ini" ] || fail "removal took the user's settings"

[ "$failures" -eq 0 ] && echo "packages: built, lint-free, installed, used and removed cleanly"
exit $((failures > 0))
