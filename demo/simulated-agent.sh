#!/bin/sh
# Stands in for Adobe's plugin installer agent in the demo: installs after a
# realistic pause and lists Korvane afterwards. With KORVANE_DEMO_FAILS set
# (the demo's --fail) the install fails the way a real one can.
case $1 in
--install)
    echo "Validating $(basename "$2")"
    sleep 3
    if [ -n "$KORVANE_DEMO_FAILS" ]; then
        echo "Error: Premiere Pro is running. Quit it and try again."
        echo "Installation failed (code -1606)."
        exit 1
    fi
    echo "Installation successful: Korvane"
    ;;
--list)
    if [ -z "$KORVANE_DEMO_FAILS" ]; then
        printf 'Korvane\t1.0.0\tEnabled\n'
    fi
    ;;
esac
