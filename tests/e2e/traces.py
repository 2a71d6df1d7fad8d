"""What an strace -ff trace of the installer says it wrote."""

import glob
import re


WRITE_FLAGS = re.compile(r"O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|O_APPEND|O_TMPFILE")
# strace pads a short call's line with spaces before its result: "vfork()   = 1391".
FILE_CALL = re.compile(r'^(\w+)\((?:AT_FDCWD, |\d+<?[^,]*, )?"((?:[^"\\]|\\.)*)"(.*)\) += (\d+)')
SPAWN = re.compile(r"^(?:clone3?|vfork|fork)\(.*\) += (\d+)$")


def traced(command, trace):
    """The command run under strace, each process's file and process calls
    into a file of its own, `trace`.PID."""
    return ["strace", "-ff", "-qq", "-o", trace, "-e",
            "trace=open,openat,openat2,creat,mkdir,mkdirat,truncate,rename,renameat,renameat2,"
            "link,linkat,symlink,symlinkat,%process", *command]


def files_written(trace, agent):
    """Files the traced processes created or opened for writing, apart from
    the processes of the program `agent` (and their children) and device nodes."""
    lines = {}
    for path in glob.glob(f"{trace}.*"):
        with open(path, errors="replace") as file:
            lines[int(path.rsplit(".", 1)[1])] = file.read().splitlines()
    children = {pid: [int(m[1]) for line in text if (m := SPAWN.match(line))]
                for pid, text in lines.items()}
    agents = [pid for pid, text in lines.items()
              if any(line.startswith(f'execve("{agent}"') and line.endswith("= 0")
                     for line in text)]
    while agents:
        pid = agents.pop()
        lines.pop(pid, None)
        agents.extend(children.get(pid, []))
    written = []
    for pid, text in lines.items():
        for line in text:
            call = FILE_CALL.match(line)
            if not call or call[1] in ("execve", "execveat"):
                continue
            name, path, rest = call[1], call[2], call[3]
            if name.startswith("open") and not WRITE_FLAGS.search(rest):
                continue
            if path.startswith("/dev/") and not path.startswith("/dev/shm/"):
                continue
            written.append(f"{pid}: {line}")
    return written
