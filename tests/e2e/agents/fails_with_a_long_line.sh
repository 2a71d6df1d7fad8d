#!/bin/sh
# Fails with a last line three million characters long; the listing names
# Korvane. Notes when its listing has ended.
printf 'call%s\n' "$(printf '\t%s' "$@")" >>"$KORVANE_TEST_AGENT_LOG"
case $1 in
--install)
    echo "Preparing Korvane.ccx"
    head -c 3000000 /dev/zero | tr '\0' x
    echo "END"
    exit 1
    ;;
--list) printf 'Korvane\t1.0.0\tEnabled\n' ;;
esac
printf 'end\t%s\t%s\n' "$1" "$(date +%s.%N)" >>"$KORVANE_TEST_AGENT_LOG"
exit 0
