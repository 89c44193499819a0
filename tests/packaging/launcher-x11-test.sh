#!/usr/bin/env bash
# Each program started the way the desktop menu starts it: from the Exec line of its
# installed desktop entry, as a user without root, on the X server of the test run. The tree
# is what the packages hold (cmake --install into a scratch root; package_test covers the
# packages themselves). Its window must come up, its icon must be installed, and its
# settings must land in that user's XDG data folder. A screenshot of the screen goes to
# BUILD_DIR/screenshots/installed-PROGRAM.png.
#   launcher-x11-test.sh BUILD_DIR
set -uo pipefail
build=$1
scratch=$(mktemp -d "${TMPDIR:-/tmp}/launcher-test-XXXXXX")
started=
cleanup() {
  [ -n "$started" ] && kill "$started" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
chmod 755 "$scratch"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

root=$scratch/root
DESTDIR=$root cmake --install "$build" --prefix /usr >"$scratch/install.log" 2>&1 ||
  { cat "$scratch/install.log" >&2; echo "FAIL: cmake --install" >&2; exit 1; }
home=$scratch/home
mkdir -p "$home" "$build/screenshots"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown nobody "$home"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi

for program in tessel caliper; do
  desktop=$root/usr/share/applications/org.tesselcaliper.${program^}.desktop
  exec_line=$(sed -n 's/^Exec=//p' "$desktop")
  icon=$(sed -n 's/^Icon=//p' "$desktop")
  [ -f "$root/usr/share/icons/hicolor/48x48/apps/$icon.png" ] || fail "$program: icon $icon is not installed"
  # The launcher's command, found on PATH as the menu finds it; --simulate stands in for the device.
  read -ra command <<<"$exec_line"
  env -i PATH="$root/usr/bin:/usr/bin:/bin" HOME="$home" DISPLAY="$DISPLAY" \
      "${as_user[@]}" "${command[@]}" --simulate >"$scratch/$program.log" 2>&1 &
  started=$!
  if ! timeout 20 xdotool search --sync --onlyvisible --classname "$program" >/dev/null 2>&1; then
    cat "$scratch/$program.log" >&2
    fail "$program: no window within 20 s of starting '$exec_line' from its desktop entry"
  else
    import -window root "$build/screenshots/installed-$program.png" 2>/dev/null ||
      echo "note: no screenshot of $program"
  fi
  kill "$started" 2>/dev/null
  wait "$started" 2>/dev/null
  started=
  record=$home/.local/share/$program/.seeded
  [ -f "$record" ] || fail "$program: the user's folder $home/.local/share/$program was not seeded"
  if [ ${#as_user[@]} -gt 0 ] && [ -f "$record" ]; then
    [ "$(stat -c %U "$record")" = nobody ] || fail "$program: the user's folder belongs to another user"
  fi
done
[ "$failures" -eq 0 ] && echo "both programs start from their installed launchers"
exit $((failures > 0))
