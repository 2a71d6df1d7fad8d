#!/usr/bin/env bash
# Draws the macOS bundle's icon, packaging/InstallKorvane.icns, from
# packaging/InstallKorvane.svg: the artwork fills the 824-pixel body of a
# 1024-pixel canvas, centred, as macOS app icons are laid out, at every size of
# an iconset. On a Mac iconutil packs the iconset; elsewhere png2icns (Debian's
# icnsutils) packs its sizes 16 to 1024. Needs rsvg-convert (Debian's
# librsvg2-bin). The .icns is committed; run this after changing the SVG.
set -euo pipefail
cd "$(dirname "$0")/../packaging"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The SVG's 128-unit view widened by 1024/824 on every side of its centre.
sed 's/width="128" height="128" viewBox="0 0 128 128"/width="1024" height="1024" viewBox="-15.534 -15.534 159.068 159.068"/' \
  InstallKorvane.svg >"$work/canvas.svg"
grep -q 'viewBox="-15.534' "$work/canvas.svg" || {
  echo "InstallKorvane.svg no longer has the 128-unit view this script widens" >&2
  exit 1
}

iconset="$work/InstallKorvane.iconset"
mkdir "$iconset"
for size in 16 32 128 256 512; do
  rsvg-convert -w "$size" -h "$size" -o "$iconset/icon_${size}x${size}.png" "$work/canvas.svg"
  rsvg-convert -w $((size * 2)) -h $((size * 2)) -o "$iconset/icon_${size}x${size}@2x.png" "$work/canvas.svg"
done

if command -v iconutil >/dev/null; then
  iconutil -c icns -o InstallKorvane.icns "$iconset"
else
  # png2icns files each image by its pixel size, so each size goes in once.
  png2icns InstallKorvane.icns "$iconset"/icon_{16x16,32x32,128x128,256x256,512x512,512x512@2x}.png >/dev/null
fi
