#!/usr/bin/env bash
# Sets up, builds, checks the style and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
tools/build.sh
tools/check-style.sh
cd build
ctest --output-on-failure --parallel "$(nproc)" --timeout 300
