#!/usr/bin/env bash
# Sets up, builds and starts the installer.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
tools/build.sh
exec build/bin/InstallKorvane
