#!/usr/bin/env bash
# Draws the wordmark images in Resources/Images from their vector sources in
# Resources/Images/src, each at 1x (name.png) and 2x (name@2x.png). Needs
# rsvg-convert (Debian's librsvg2-bin, in tools/setup.sh --tests). The PNGs are
# committed; run this after changing a source.
set -euo pipefail
cd "$(dirname "$0")/../Resources/Images"

# draw <name> <source.svg> <width> <height> [stylesheet.css]
draw() {
  local name=$1 source=$2 width=$3 height=$4 style=()
  [ $# -ge 5 ] && style=(--stylesheet "$5")
  rsvg-convert "${style[@]}" -w "$width" -h "$height" -o "$name.png" "$source"
  rsvg-convert "${style[@]}" -w $((width * 2)) -h $((height * 2)) -o "$name@2x.png" "$source"
}

draw velsor-wordmark-white src/velsor-wordmark.svg 648 338
draw velsor-wordmark-dim src/velsor-wordmark.svg 648 338 src/velsor-wordmark-dim.css
draw korvane-wordmark-white src/korvane-wordmark-white.svg 176 40
