#!/usr/bin/env bash
# Fails when C++ is not formatted by .clang-format or QML is not clean under qmllint.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z -- '*.cpp' '*.h' | xargs -0 -r clang-format --dry-run --Werror
cmake --build build --target all_qmllint >/dev/null || {
  cmake --build build --target all_qmllint
  exit 1
}
