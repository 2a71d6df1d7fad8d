#!/usr/bin/env bash
# Installs what building, running and testing the installer needs on Debian 12.
# Safe to run twice; quiet unless something goes wrong.
set -euo pipefail

packages=(
  # build
  build-essential cmake ninja-build clang-format
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools
  qt6-tools-dev qt6-l10n-tools qt6-qpa-plugins libgl-dev
  qt6-shadertools-dev qt6-shader-baker
  qml6-module-qtqml qml6-module-qtquick qml6-module-qtquick-window
  qml6-module-qtquick-layouts qml6-module-qtquick-shapes qml6-module-qtqml-workerscript
  qml6-module-qttest qml6-module-qtqml-models qml-qt6
  libbenchmark-dev
  # running the window without a display, and reading it from outside
  libgl1-mesa-dri xvfb xauth openbox xdotool imagemagick x11-utils
  dbus dbus-x11 at-spi2-core python3-pyatspi strace
  # packaging and the resources' sources
  dpkg-dev file fonts-dotgothic16 librsvg2-bin zip unzip
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
