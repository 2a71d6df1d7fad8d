#!/bin/sh
# The first install fails with output that looks like markup; every later one
# works. The listing names Korvane throughout.
printf 'call%s\n' "$(printf '\t%s' "$@")" >>"$KORVANE_TEST_AGENT_LOG"
case $1 in
--install)
    if [ "$(grep -c -- '--install' "$KORVANE_TEST_AGENT_LOG")" -eq 1 ]; then
        printf 'Preparing Korvane.ccx\n\nError: signature <b>bad</b><br><br><br><br><br><br>\nCode 42\n'
        exit 3
    fi
    echo "Installation successful: Korvane 1.0.0"
    ;;
--list) printf 'Korvane\t1.0.0\tEnabled\n' ;;
esac
exit 0
