#!/usr/bin/env bash
# Pictures the real window at each screen (fake agents, a virtual display)
# into docs/screenshots/, checking the window's measures on each.
#   tools/screenshots.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" --target window_check >/dev/null
for scenario in success failure; do
  xvfb-run -a -s "-screen 0 1280x800x24" "$build/bin/window_check" "$scenario" docs/screenshots
done
