#!/bin/sh
# An agent that takes four seconds to install and then still has something to
# say; it notes when it has run to its end.
printf 'call%s\n' "$(printf '\t%s' "$@")" >>"$KORVANE_TEST_AGENT_LOG"
case $1 in
--install)
    echo "Installing Korvane 1.0.0"
    sleep 4
    echo "Installation successful: Korvane 1.0.0"
    echo "Restart Premiere Pro to use it"
    ;;
--list) printf 'Korvane\t1.0.0\tEnabled\n' ;;
esac
printf 'end\t%s\n' "$1" >>"$KORVANE_TEST_AGENT_LOG"
exit 0
