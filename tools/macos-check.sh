#!/usr/bin/env bash
# The Mac build's C++, compiled here for both Mac targets against its floor Qt
# and Debian 12's (tools/check-macos-compile.py), with the compiler and Qt it
# needs fetched first, once (tools/setup-macos-check.sh). Where they cannot be
# fetched, the check is skipped with one line saying why, and exits 77; under
# CI (CI=true), where nothing may be skipped, it fails instead.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! said=$(tools/setup-macos-check.sh 2>&1 >/dev/null); then
  cause=$(grep . <<<"$said" | tail -n 1)
  echo "SKIP: the Mac compile check, since its compiler and Qt could not be fetched: ${cause#tools/setup-macos-check.sh: }"
  if [ "${CI:-}" = true ]; then
    echo "FAIL: under CI (CI=true) the Mac compile check cannot be skipped; see the line above"
    exit 1
  fi
  exit 77
fi
exec tools/check-macos-compile.py
