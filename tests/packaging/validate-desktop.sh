#!/usr/bin/env bash
# The desktop entries and AppStream metainfo pass their validators, and the icons they name are
# drawn by skingen in every hicolor size plus a scalable one.
#   validate-desktop.sh SOURCE_DIR SKINGEN
set -euo pipefail
source_dir=$1
skingen=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

for program in tessel caliper; do
  id=org.tesselcaliper.${program^}
  desktop=$source_dir/assets/desktop/$id.desktop
  metainfo=$source_dir/assets/desktop/$id.metainfo.xml
  desktop-file-validate "$desktop" || fail "desktop-file-validate $desktop"
  appstreamcli validate --no-net "$metainfo" >"$scratch/appstream.txt" 2>&1 ||
    { cat "$scratch/appstream.txt" >&2; fail "appstreamcli validate $metainfo"; }
  grep -qx "Icon=$program" "$desktop" || fail "$desktop names another icon"
  grep -qx "Exec=$program" "$desktop" || fail "$desktop starts another program"
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "$metainfo launches another entry"

  "$skingen" --icons "$program" "$scratch/hicolor" || fail "skingen --icons $program"
  for size in 16 22 24 32 48 64 128 256; do
    png=$scratch/hicolor/${size}x${size}/apps/$program.png
    got=$(identify -format '%wx%h' "$png" 2>/dev/null || echo missing)
    [ "$got" = "${size}x${size}" ] || fail "$png is $got"
  done
  svg=$scratch/hicolor/scalable/apps/$program.svg
  # ImageMagick needs a delegate for SVG; the root element and its box say enough.
  grep -q '<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">' \
    "$svg" 2>/dev/null && grep -q '</svg>' "$svg" || fail "$svg is no 16 x 16 SVG picture"
done
[ "$failures" -eq 0 ] && echo "desktop entries, metainfo and icons: all valid"
exit $((failures > 0))
