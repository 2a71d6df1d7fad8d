#!/usr/bin/python3
"""Prints each accessibility event of the given kinds as a screen reader
hears it, one line each: the time it arrived (the monotonic clock's seconds),
its kind, its source's role and name, and the source's value where it has
one. Runs until it is ended; run with the desktop's D-Bus session.

    listen.py KIND...      e.g. object:property-change:accessible-value
"""

import sys
import time

import pyatspi


def heard(event):
    try:
        value = event.source.queryValue().currentValue
    except Exception:
        value = ""
    print(f"{time.monotonic():.3f}\t{event.type}\t{event.source.getRoleName()}\t"
          f"{event.source.name}\t{value}", flush=True)


for kind in sys.argv[1:]:
    pyatspi.Registry.registerEventListener(heard, kind)
print("listening", flush=True)
pyatspi.Registry.start()
