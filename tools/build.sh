#!/usr/bin/env bash
# Configures and builds into build/: every target, or only those named with
# --target NAME. Other arguments go to the configure step (tools/test.sh turns
# the warnings into errors there).
#   tools/build.sh [--target NAME]... [configure arguments]
set -euo pipefail
cd "$(dirname "$0")/.."
configure=()
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
  --target)
    targets+=(--target "$2")
    shift 2
    ;;
  *)
    configure+=("$1")
    shift
    ;;
  esac
done
# ${a[@]+"${a[@]}"}: an empty array passes nothing, also in the bash macOS has.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
  ${configure[@]+"${configure[@]}"} >/dev/null
cmake --build build --parallel ${targets[@]+"${targets[@]}"}
