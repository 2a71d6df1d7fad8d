#!/usr/bin/env bash
# Fails when C++ is not formatted by .clang-format or not clean under
# clang-tidy (.clang-tidy), a room of the source uses one above it
# (tools/check-rooms.py), QML is not clean under
# qmllint (or, where only a Mac build compiles it, does not parse), or the
# translation catalogue is not what lupdate makes of the
# sources now (refresh it with: cmake --build build --target update_translations).
set -euo pipefail
cd "$(dirname "$0")/.."
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
git ls-files -z -- '*.cpp' '*.h' | xargs -0 -r clang-format --dry-run --Werror
# clang-tidy reads each file as the build compiles it; only the project's own
# files, not what the build generates (moc's and the QML compiler's C++), and
# several at once.
root=$(pwd -P)
python3 -B -c '
import json, pathlib, sys
root = pathlib.Path(sys.argv[1])
for entry in json.load(open(root / "build" / "compile_commands.json")):
    source = (pathlib.Path(entry["directory"]) / entry["file"]).resolve()
    if root in source.parents and root / "build" not in source.parents:
        print(source, end="\0")
' "$root" | xargs -0 -r -n 1 -P "$(nproc)" clang-tidy -p build --quiet \
  --header-filter="^$root/(InstallKorvane|tests|bench|demo)/" >"$scratch/clang-tidy.txt" 2>&1 || {
  grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' "$scratch/clang-tidy.txt" >&2
  exit 1
}
# No room includes or uses what a room above it holds.
python3 -B tools/check-rooms.py
cmake --build build --target all_qmllint >/dev/null || {
  cmake --build build --target all_qmllint
  exit 1
}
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
