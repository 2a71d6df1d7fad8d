#!/usr/bin/env bash
# Pictures every screen of the real window under a virtual display, driven by
# fake agents, with the dot field's clock and the caret held still
# (still_screens), into a folder: build/screenshots/screens unless one is named.
# With --update, the README's pictures in docs/screenshots take the new ready,
# working, done and failed screens, each only where it really changed
# (same_picture: beyond what two runs of one build differ by), so that an
# unchanged window leaves the checkout as it was.
#   tools/screenshots.sh [--update] [folder]
set -euo pipefail
cd "$(dirname "$0")/.."
update=""
folder=build/screenshots/screens
for argument in "$@"; do
  case "$argument" in
  --update) update=1 ;;
  *) folder=$argument ;;
  esac
done

built=$(tools/build.sh --target still_screens --target same_picture 2>&1) || {
  printf '%s\n' "$built" >&2
  exit 1
}
mkdir -p "$folder"
# At 1x, the README's size, whatever the caller's scale factor.
said=$(env -u QT_SCALE_FACTOR xvfb-run -a -s "-screen 0 1280x800x24" \
  build/bin/still_screens "$folder" 2>&1) || {
  printf '%s\n' "$said" >&2
  exit 1
}
echo "tools/screenshots.sh: the screens are in $folder"
[ -n "$update" ] || exit 0

for screen in ready working done failed; do
  difference=""
  taken="$folder/$screen@1x.png"
  tracked="docs/screenshots/$screen.png"
  if [ -f "$tracked" ]; then
    compared=0
    difference=$(build/bin/same_picture "$taken" "$tracked") || compared=$?
    [ "$compared" -eq 0 ] && continue
    [ "$compared" -eq 1 ] || { printf '%s\n' "$difference" >&2; exit 1; }
  fi
  cp "$taken" "$tracked"
  echo "tools/screenshots.sh: $tracked taken again (${difference:-new})"
done
