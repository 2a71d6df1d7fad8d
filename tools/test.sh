#!/usr/bin/env bash
# Sets up, builds, checks the style and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh --tests
# As CI builds: a warning in the project's own code fails the build.
tools/build.sh -DKORVANE_WARNINGS_AS_ERRORS=ON
tools/check-style.sh
# The Mac build's C++, compiled here for both Mac targets against its floor Qt
# and Debian 12's, its compiler and Qt fetched first. Where they cannot be, it
# is skipped (77) and the rest runs; under CI it fails, and so does the run.
mac_said=$(mktemp)
trap 'rm -f "$mac_said"' EXIT
set +e
tools/macos-check.sh | tee "$mac_said"
mac_check=${PIPESTATUS[0]}
set -e
status=0
[ "$mac_check" -eq 0 ] || [ "$mac_check" -eq 77 ] || status=1
cd build
ctest --output-on-failure --parallel "$(nproc)" --timeout 300 || status=$?
# ctest shows a skipped test's output only in its log: say here why tests
# skipped, and why the Mac check did.
{
  grep -h '^SKIP: ' Testing/Temporary/LastTest.log || true
  grep '^SKIP: ' "$mac_said" || true
} | sort -u
exit "$status"
