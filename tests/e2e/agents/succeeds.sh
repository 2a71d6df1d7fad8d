#!/bin/sh
# A working agent: installs at once and lists Korvane among its plugins.
printf 'call%s\n' "$(printf '\t%s' "$@")" >>"$KORVANE_TEST_AGENT_LOG"
case $1 in
--install) echo "Installation successful: Korvane 1.0.0" ;;
--list) printf 'Name\tVersion\tStatus\nKorvane\t1.0.0\tEnabled\n' ;;
esac
exit 0
