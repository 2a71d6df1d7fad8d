#!/usr/bin/env bash
# Installs what building, running and testing the installer needs on Debian 12.
# Safe to run twice; quiet unless something goes wrong.
set -euo pipefail

packages=(
  # build
  build-essential cmake ninja-build clang-format clang-tidy
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools
  qt6-tools-dev qt6-l10n-tools qt6-qpa-plugins libgl-dev libxcb1-dev
  qt6-shadertools-dev qt6-shader-baker
  qml6-module-qtqml qml6-module-qtquick qml6-module-qtquick-window
  qml6-module-qtquick-layouts qml6-module-qtquick-shapes qml6-module-qtqml-workerscript
  qml6-module-qttest qml6-module-qtqml-models qml-qt6
  libbenchmark-dev
  # running the window without a display, and reading it from outside
  libgl1-mesa-dri xvfb xauth openbox xdotool imagemagick x11-utils
  dbus dbus-x11 at-spi2-core python3-pyatspi strace xclip
  # the window on Wayland: Qt's plugin and a compositor to run it under
  qt6-wayland weston
  # packaging and the resources' sources (tools/draw-*.sh, tools/fetch-fonts.sh)
  dpkg-dev file lintian fonts-dotgothic16 librsvg2-bin icnsutils fontconfig zip unzip
  # tools/check-style.sh lists the files git tracks
  git
  # the macOS compile check's private compiler cache
  ccache
)
# tools/fetch-fonts.sh's npm: Debian's, unless a Node.js from elsewhere already
# brings its own (NodeSource's nodejs package does, and conflicts with Debian's).
command -v npm >/dev/null || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# The macOS compile check's compiler and newer Qt, into a cache folder of the
# user's; fetched once.
fetch_macos_check() { "$(dirname "$0")/setup-macos-check.sh" >/dev/null; }
[ ${#missing[@]} -eq 0 ] && { fetch_macos_check; exit 0; }

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

# apt-get, waiting up to five minutes for another apt or dpkg to let go of its
# locks, as unattended upgrades hold them in a fresh machine's first minutes.
# apt-get's own DPkg::Lock::Timeout covers dpkg's lock only, not the package
# lists' lock that apt-get update takes nor the downloads' lock, so every
# refusal for a lock is waited out here alike, with one notice.
locks_free_by=$((SECONDS + 300))
told_waiting=""
apt_get() {
  local errors status
  while :; do
    status=0
    errors=$($sudo env DEBIAN_FRONTEND=noninteractive LC_ALL=C apt-get "$@" 2>&1 >/dev/null) ||
      status=$?
    if [ "$status" -ne 0 ] && [ "$SECONDS" -lt "$locks_free_by" ] &&
      grep -q '^E: Could not get lock' <<<"$errors"; then
      [ -n "$told_waiting" ] || echo "tools/setup.sh: waiting for apt's lock, held by another process" >&2
      told_waiting=1
      sleep 2
      continue
    fi
    [ -z "$errors" ] || printf '%s\n' "$errors" >&2
    return "$status"
  done
}

apt_get update -qq
apt_get install -y -qq --no-install-recommends "${missing[@]}"
fetch_macos_check
