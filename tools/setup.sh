#!/usr/bin/env bash
# Installs what building and starting the installer needs on Debian 12, and
# with --tests what its tests, checks and packaging need too:
#   tools/setup.sh [--tests]
# Safe to run twice; quiet unless something goes wrong, and then one line.
# The Mac compile check's compiler and Qt are fetched by tools/test.sh, which
# alone uses them (tools/macos-check.sh).
set -euo pipefail

packages=(
  # build (configuring asks the end-to-end harness, in Python, for its cases)
  build-essential cmake ninja-build python3
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools
  qt6-tools-dev qt6-l10n-tools libgl-dev libxcb1-dev
  qt6-shadertools-dev qt6-shader-baker
  # running: Qt's platform plugins and QML modules, software OpenGL, and Qt's
  # Wayland plugin for a Wayland session
  qt6-qpa-plugins qml6-module-qtqml qml6-module-qtquick qml6-module-qtquick-window
  qml6-module-qtquick-layouts qml6-module-qtquick-shapes qml6-module-qtqml-workerscript
  qml6-module-qtqml-models libgl1-mesa-dri qt6-wayland
)
test_packages=(
  # the tests' own QML module and tools, the benchmarks' library
  qml6-module-qttest qml-qt6 libbenchmark-dev
  # running the window without a display, and reading it from outside
  xvfb xauth openbox xdotool imagemagick x11-utils
  dbus dbus-x11 at-spi2-core python3-pyatspi strace xclip
  # a compositor to run the window under Wayland
  weston
  # packaging and the resources' sources (tools/draw-*.sh, tools/fetch-fonts.sh)
  dpkg-dev file lintian fonts-dotgothic16 librsvg2-bin icnsutils fontconfig zip unzip
  # tools/check-style.sh: the C++ layout and lint, and the files git tracks
  clang-format clang-tidy git
  # the macOS compile check's private compiler cache
  ccache
)
case "${1:-}" in
"") ;;
--tests)
  packages+=("${test_packages[@]}")
  # The Mac check's npm (and tools/fetch-fonts.sh's): Debian's, unless a
  # Node.js from elsewhere already brings its own (NodeSource's nodejs
  # package does, and conflicts with Debian's).
  command -v npm >/dev/null || packages+=(npm)
  ;;
*)
  echo "usage: tools/setup.sh [--tests]" >&2
  exit 2
  ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

# apt-get, waiting up to five minutes for another apt or dpkg to let go of its
# locks, as unattended upgrades hold them in a fresh machine's first minutes.
# apt-get's own DPkg::Lock::Timeout covers dpkg's lock only, not the package
# lists' lock that apt-get update takes nor the downloads' lock, so every
# refusal for a lock is waited out here alike, with one notice. What apt said
# is kept in `apt_said`.
locks_free_by=$((SECONDS + 300))
told_waiting=""
apt_said=""
apt_get() {
  local status
  while :; do
    status=0
    apt_said=$($sudo env DEBIAN_FRONTEND=noninteractive LC_ALL=C apt-get "$@" 2>&1 >/dev/null) ||
      status=$?
    if [ "$status" -ne 0 ] && [ "$SECONDS" -lt "$locks_free_by" ] &&
      grep -q '^E: Could not get lock' <<<"$apt_said"; then
      [ -n "$told_waiting" ] || echo "tools/setup.sh: waiting for apt's lock, held by another process" >&2
      told_waiting=1
      sleep 2
      continue
    fi
    return "$status"
  done
}

# apt's first error, or its first warning where it gave none: the cause, in
# one line, of what comes after it.
first_complaint() {
  grep -m1 '^E: ' <<<"$1" || grep -m1 '^W: ' <<<"$1" || grep -m1 . <<<"$1" || true
}

# A package list that could not be read is only a warning to apt-get update,
# and the install's error that follows ("Unable to locate package") is then
# named with it.
update_status=0
apt_get update -qq || update_status=$?
updated=$apt_said
if [ "$update_status" -ne 0 ]; then
  echo "tools/setup.sh: apt-get update failed ($update_status): $(first_complaint "$updated")" >&2
  exit 1
fi
if ! apt_get install -y -qq --no-install-recommends "${missing[@]}"; then
  line="tools/setup.sh: apt-get could not install ${#missing[@]} packages: $(first_complaint "$apt_said")"
  warned=$(grep -m1 '^W: ' <<<"$updated" || true)
  [ -z "$warned" ] || line+=" (apt-get update: $warned)"
  echo "$line" >&2
  exit 1
fi
