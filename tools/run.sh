#!/usr/bin/env bash
# Sets up, builds the installer (not the tests and benchmarks) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
tools/build.sh --target InstallKorvane
exec build/bin/InstallKorvane
