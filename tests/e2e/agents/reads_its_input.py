#!/usr/bin/python3
"""A working agent that, asked to install, waits up to a second for a line on
its standard input, as a tool that asks a question would (a plain read, which
a terminal stops with SIGTTIN when it comes from a background job); it notes
when it has run to its end."""

import os
import signal
import sys

log = os.environ["KORVANE_TEST_AGENT_LOG"]
with open(log, "a") as calls:
    calls.write("call" + "".join(f"\t{argument}" for argument in sys.argv[1:]) + "\n")


def give_up(*_):
    raise TimeoutError


if sys.argv[1:2] == ["--install"]:
    signal.signal(signal.SIGALRM, give_up)
    signal.alarm(1)
    try:
        os.read(0, 1)
    except TimeoutError:
        pass
    signal.alarm(0)
    print("Installation successful: Korvane 1.0.0")
elif sys.argv[1:2] == ["--list"]:
    print("Korvane\t1.0.0\tEnabled")
with open(log, "a") as calls:
    calls.write(f"end\t{sys.argv[1]}\n")
