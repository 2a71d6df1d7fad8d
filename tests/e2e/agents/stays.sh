#!/bin/sh
# An agent whose install lasts as long as the installer that started it, so
# that the working screen stays for as long as a case needs it, however busy
# the machine; it ends once the installer has gone (or after two minutes).
printf 'call%s\n' "$(printf '\t%s' "$@")" >>"$KORVANE_TEST_AGENT_LOG"
installer=$PPID
case $1 in
--install)
    echo "Installing Korvane 1.0.0"
    waited=0
    while kill -0 "$installer" 2>/dev/null && [ "$waited" -lt 1200 ]; do
        sleep 0.1
        waited=$((waited + 1))
    done
    echo "Installation successful: Korvane 1.0.0"
    ;;
--list) printf 'Korvane\t1.0.0\tEnabled\n' ;;
esac
printf 'end\t%s\n' "$1" >>"$KORVANE_TEST_AGENT_LOG"
exit 0
