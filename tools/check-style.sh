#!/usr/bin/env bash
# Fails when C++ is not formatted by .clang-format or not clean under
# clang-tidy (.clang-tidy), a room of the source uses one above it
# (tools/check-rooms.py), QML is not clean under
# qmllint (the Mac-only QML too, with the Mac-only types it uses), or the
# translation catalogue is not what lupdate makes of the
# sources now (refresh it with: cmake --build build --target update_translations).
set -euo pipefail
cd "$(dirname "$0")/.."
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
git ls-files -z -- '*.cpp' '*.h' | xargs -0 -r clang-format --dry-run --Werror
# clang-tidy reads each file as the build compiles it, skipping those whose
# last check was clean and which have not changed since
# (tools/clang-tidy-sources.py).
python3 -B tools/clang-tidy-sources.py build
# No room includes or uses what a room above it holds.
python3 -B tools/check-rooms.py
cmake --build build --target all_qmllint >/dev/null || {
  cmake --build build --target all_qmllint
  exit 1
}
# QML that only a Mac build compiles is linted against the build's own module
# with the Mac-only QML types added to it: their qmltypes, made here by moc and
# qmltyperegistrar from the Mac-only headers, beside the module's own.
qt_tools="$(qtpaths6 --query QT_HOST_LIBEXECS)"
qt_headers="$(qtpaths6 --query QT_INSTALL_HEADERS)"
qt_metatypes="$(qtpaths6 --query QT_INSTALL_LIBS)/metatypes"
mac_module=$scratch/imports/InstallKorvane
mkdir -p "$mac_module"
for entry in build/InstallKorvane/*; do
  [ "${entry##*/}" = qmldir ] || ln -s "$PWD/$entry" "$mac_module/"
done
# The module's files are found beside its qmldir here, not in its resources.
{
  grep -v '^prefer ' build/InstallKorvane/qmldir
  echo "typeinfo macos.qmltypes"
} >"$mac_module/qmldir"
mac_types=()
for header in $(git ls-files -- 'InstallKorvane/*/macos/*.h'); do
  "$qt_tools/moc" --output-json "-I$qt_headers" "-I$qt_headers/QtCore" "-I$qt_headers/QtGui" \
    "-I$qt_headers/QtQml" "-I$qt_headers/QtQuick" "$header" -o "$scratch/${header##*/}.moc"
  mac_types+=("$scratch/${header##*/}.moc.json")
done
foreign_types=$(printf '%s,' "$qt_metatypes"/qt6{core,gui,qml,quick}_*metatypes.json)
"$qt_tools/qmltyperegistrar" --generate-qmltypes="$mac_module/macos.qmltypes" --import-name=InstallKorvane \
  --major-version=1 --foreign-types="${foreign_types%,}" \
  "${mac_types[@]}" -o "$scratch/macos_registrations.cpp"
git ls-files -z -- 'InstallKorvane/*/macos/*.qml' |
  xargs -0 -r "$(qtpaths6 --query QT_INSTALL_BINS)/qmllint" --bare -I "$scratch/imports" \
    -I "$(qtpaths6 --query QT_INSTALL_QML)"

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
