#!/usr/bin/env bash
# Configures and builds the installer and its tests into build/. Arguments go
# to the configure step (tools/test.sh turns the warnings into errors there).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
  "$@" >/dev/null
cmake --build build --parallel
