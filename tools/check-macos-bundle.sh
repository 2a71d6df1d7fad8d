#!/usr/bin/env bash
# Checks a deployed and signed InstallKorvane.app on a Mac, as the workflow
# does and as a release is checked before notarising:
#   - no Mach-O file in the bundle links to a library outside it or the
#     system's, nor has an rpath outside it (Homebrew's Qt is found on the
#     build machine, and is not on a user's Mac);
#   - every Mach-O file holds the architectures the release promises (arm64),
#     and the app's executable no other;
#   - the bundled Korvane.ccx is the one configure checked (its SHA-256 in
#     <build>/Korvane.ccx.sha256), or the build's stand-in, with a warning,
#     when configure was given none; and it has manifest.json at its root;
#   - no Qt Widgets: no QtWidgets.framework in the bundle, no file linking it
#     (the window is Qt Quick, its menus AppKit's own);
#   - the app, started on this Mac's window server, stays up for ten seconds
#     and has no library from Homebrew mapped, as lsof lists the running
#     process's files (dyld's DYLD_PRINT_LIBRARIES is ignored under the
#     hardened runtime, and vmmap cannot read a hardened process's memory
#     without root); that list must name the bundle's own QtCore, so that a
#     list that sees no library cannot pass.
# Usage: tools/check-macos-bundle.sh <InstallKorvane.app> <build folder>
set -euo pipefail
app=${1:?the app bundle}
build=${2:?the build folder}
architectures=${KORVANE_ARCHITECTURES:-arm64}
failed=0
fail() {
  echo "check-macos-bundle: $*" >&2
  failed=1
}

machos=()
while IFS= read -r -d '' file; do
  file -b "$file" | grep -q '^Mach-O' && machos+=("$file")
done < <(find "$app" -type f -print0)
[ ${#machos[@]} -gt 0 ] || fail "no Mach-O file in $app"

for file in "${machos[@]}"; do
  # A library's own install name, listed first, is no link.
  own=$(otool -D "$file" | tail -n +2)
  outside=$(otool -L "$file" | tail -n +2 | awk '{print $1}' | grep -vxF "$own" |
    grep -Ev '^(@rpath/|@executable_path/|@loader_path/|/System/Library/|/usr/lib/)' || true)
  rpaths=$(otool -l "$file" | awk '$1 == "cmd" && $2 == "LC_RPATH" {getline; getline; print $2}' |
    grep -Ev '^(@executable_path|@loader_path)(/|$)' || true)
  [ -z "$outside$rpaths" ] || fail "$file links outside the bundle: $(echo $outside $rpaths)"
  for arch in $architectures; do
    lipo -archs "$file" | tr ' ' '\n' | grep -qx "$arch" || fail "$file has no $arch"
  done
done
[ ! -e "$app/Contents/Frameworks/QtWidgets.framework" ] ||
  fail "$app holds QtWidgets.framework; the installer uses no Qt Widgets"
for file in "${machos[@]}"; do
  ! otool -L "$file" | tail -n +2 | grep -q 'QtWidgets' || fail "$file links Qt Widgets"
done
archs=$(lipo -archs "$app/Contents/MacOS/InstallKorvane")
[ "$archs" = "$architectures" ] || fail "InstallKorvane is built for $archs, not $architectures"

bundled="$app/Contents/Resources/Korvane.ccx"
if [ -f "$build/Korvane.ccx.sha256" ]; then
  expected=$(cut -d' ' -f1 "$build/Korvane.ccx.sha256")
else
  echo "check-macos-bundle: warning: the stand-in package is bundled (configure was given no -DKORVANE_PACKAGE)" >&2
  expected=$(shasum -a 256 "$build/share/InstallKorvane/Korvane.ccx" | cut -d' ' -f1)
fi
actual=$(shasum -a 256 "$bundled" | cut -d' ' -f1)
[ "$actual" = "$expected" ] || fail "the bundled Korvane.ccx (SHA-256 $actual) is not the one configured ($expected)"
unzip -Z1 "$bundled" | grep -qx manifest.json || fail "the bundled Korvane.ccx has no manifest.json at its root"

log=$(mktemp)
"$app/Contents/MacOS/InstallKorvane" >"$log" 2>&1 &
pid=$!
mapped=
for second in $(seq 10); do
  sleep 1
  kill -0 "$pid" 2>/dev/null || break
  # The files the process has mapped, its libraries among them, once it has
  # had time to load its plugins; read again in the last second.
  if [ "$second" -ge 5 ]; then
    mapped=$(lsof -p "$pid" -Fn 2>/dev/null | sed -n 's/^n//p' || true)
  fi
done
if kill -0 "$pid" 2>/dev/null; then
  kill "$pid"
  wait "$pid" || true
  grep -q "/Contents/Frameworks/QtCore.framework/" <<<"$mapped" ||
    fail "lsof listed none of InstallKorvane's libraries, not even its own QtCore; nothing was checked"
  from_homebrew=$(grep -E '^(/opt/homebrew/|/usr/local/(Cellar|opt)/)' <<<"$mapped" || true)
  [ -z "$from_homebrew" ] || fail "InstallKorvane has these mapped from Homebrew: $(tr '\n' ' ' <<<"$from_homebrew")"
else
  status=0
  wait "$pid" || status=$?
  cat "$log" >&2
  fail "InstallKorvane stopped within ten seconds, with status $status"
fi
rm -f "$log"

[ "$failed" -eq 0 ] && echo "check-macos-bundle: $app is whole: $archs, Korvane.ccx $actual"
exit "$failed"
