#!/bin/sh
# A working agent that keeps, beside its log, the environment it was started
# with, as the system handed it over (before this shell adds anything).
printf 'call%s\n' "$(printf '\t%s' "$@")" >>"$KORVANE_TEST_AGENT_LOG"
case $1 in
--install)
    cat "/proc/$$/environ" >"$KORVANE_TEST_AGENT_LOG.environment"
    echo "Installation successful: Korvane 1.0.0"
    ;;
--list) printf 'Korvane\t1.0.0\tEnabled\n' ;;
esac
exit 0
