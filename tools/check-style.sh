#!/usr/bin/env bash
# Fails when C++ is not formatted by .clang-format, a room of the source uses
# one above it (tools/check-rooms.py), QML is not clean under
# qmllint (or, where only a Mac build compiles it, does not parse), or the
# translation catalogue is not what lupdate makes of the
# sources now (refresh it with: cmake --build build --target update_translations).
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z -- '*.cpp' '*.h' | xargs -0 -r clang-format --dry-run --Werror
# No room includes or uses what a room above it holds.
python3 -B tools/check-rooms.py
cmake --build build --target all_qmllint >/dev/null || {
  cmake --build build --target all_qmllint
  exit 1
}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# QML that only a Mac build compiles is not linted here; it must parse at least.
# Its output goes to a scratch file, never /dev/null: qmlcachegen saves by
# renaming a new file over its output, which as root would replace the device.
qmlcachegen="$(qtpaths6 --query QT_HOST_LIBEXECS)/qmlcachegen"
for file in $(git ls-files -- 'InstallKorvane/*/macos/*.qml'); do
  "$qmlcachegen" --only-bytecode --resource-path "/$file" -o "$scratch/parsed.cpp" "$file"
done

# lupdate rewrites the catalogue in place: the file as committed is kept aside,
# compared with what lupdate wrote, and put back.
catalogue=i18n/InstallKorvane_en.ts
committed=$scratch/catalogue.ts
cp "$catalogue" "$committed"
lupdate_said=$(cmake --build build --target update_translations 2>&1) || {
  cp "$committed" "$catalogue"
  printf '%s\n' "$lupdate_said" >&2
  exit 1
}
if ! cmp -s "$committed" "$catalogue"; then
  diff -u --label "$catalogue (committed)" --label "$catalogue (lupdate)" "$committed" "$catalogue" >&2 || true
  cp "$committed" "$catalogue"
  echo "$catalogue is out of date; refresh it with: cmake --build build --target update_translations" >&2
  exit 1
fi
