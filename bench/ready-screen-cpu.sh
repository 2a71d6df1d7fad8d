#!/usr/bin/env bash
# CPU and memory of the installer sitting on its ready screen, beside a bare
# Qt Quick window animating one rectangle, both in the same run under one
# virtual display.
#   bench/ready-screen-cpu.sh [build folder] [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
seconds=${2:-10}

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$build" "$seconds"
fi

# Neither program may leave caches behind.
export QML_DISABLE_DISK_CACHE=1 MESA_SHADER_CACHE_DISABLE=true
"$build/bin/InstallKorvane" &
installer=$!
/usr/lib/qt6/bin/qml bench/bare-window.qml &
bare=$!
trap 'kill $installer $bare 2>/dev/null || true' EXIT

# user + system time in clock ticks
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
rss() { awk '/^VmRSS/ { print $2 }' "/proc/$1/status"; }

sleep 4 # past the installer's intro
i0=$(ticks $installer) b0=$(ticks $bare)
sleep "$seconds"
i1=$(ticks $installer) b1=$(ticks $bare)
hz=$(getconf CLK_TCK)

awk -v i=$((i1 - i0)) -v b=$((b1 - b0)) -v hz="$hz" -v s="$seconds" \
    -v irss="$(rss $installer)" -v brss="$(rss $bare)" 'BEGIN {
  ic = 100 * i / hz / s; bc = 100 * b / hz / s
  printf "ready screen: %5.1f %% CPU, %6.1f MiB resident\n", ic, irss / 1024
  printf "bare window:  %5.1f %% CPU, %6.1f MiB resident\n", bc, brss / 1024
  if (bc > 0) printf "CPU ratio:    %5.2f\n", ic / bc
}'
