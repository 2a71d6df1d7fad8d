#!/usr/bin/python3 -S
"""An agent whose install writes a line every half second for three seconds,
noting in its log whether each write succeeded ("ok", or the error's name),
and leaves behind a process that holds its output for four seconds more;
its list names Korvane."""

import errno
import os
import subprocess
import sys
import time

LOG = os.environ["KORVANE_TEST_AGENT_LOG"]


def note(*words):
    with open(LOG, "a") as log:
        log.write("\t".join(words) + "\n")


note("call", *sys.argv[1:])
if sys.argv[1:2] == ["--install"]:
    for step in range(1, 7):
        try:
            os.write(1, f"Installing Korvane, step {step} of 6\n".encode())
            note("write", str(step), "ok")
        except OSError as error:
            note("write", str(step), errno.errorcode[error.errno])
        time.sleep(0.5)
    subprocess.Popen(["sleep", "4"], stdin=subprocess.DEVNULL)
elif sys.argv[1:2] == ["--list"]:
    os.write(1, b"Korvane\t1.0.0\tEnabled\n")
note("end", sys.argv[1])
