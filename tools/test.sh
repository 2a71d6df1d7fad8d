#!/usr/bin/env bash
# Sets up, builds, checks the style and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
# As CI builds: a warning in the project's own code fails the build.
tools/build.sh -DKORVANE_WARNINGS_AS_ERRORS=ON
tools/check-style.sh
# The Mac build's C++, compiled here for both Mac targets against its floor Qt and Debian 12's.
tools/check-macos-compile.py
cd build
status=0
ctest --output-on-failure --parallel "$(nproc)" --timeout 300 || status=$?
# ctest shows a skipped test's output only in its log: say here why tests skipped.
grep -h '^SKIP: ' Testing/Temporary/LastTest.log | sort -u || true
exit "$status"
