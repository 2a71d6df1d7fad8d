#!/usr/bin/python3
"""Runs a command as a terminal's shell runs `command &`: in a new session
whose controlling terminal is TERMINAL, this process standing for the shell
in the terminal's foreground, the command in a process group of its own in
the background, its standard input the terminal. Exits as the command does.

    background_job.py TERMINAL COMMAND...
"""

import fcntl
import os
import sys
import termios


def main():
    terminal, command = sys.argv[1], sys.argv[2:]
    os.setsid()
    fd = os.open(terminal, os.O_RDWR)
    fcntl.ioctl(fd, termios.TIOCSCTTY, 0)
    job = os.fork()
    if job == 0:
        os.setpgid(0, 0)
        os.dup2(fd, 0)
        os.close(fd)
        os.execv(command[0], command)
    os.setpgid(job, job)
    _, status = os.waitpid(job, 0)
    return os.waitstatus_to_exitcode(status)


if __name__ == "__main__":
    sys.exit(main())
