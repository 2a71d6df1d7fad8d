#!/usr/bin/env python3
"""Runs clang-tidy on the project's own sources as the build compiles them,
several at once, and skips a source whose last check was clean and whose
preprocessed text, flags, clang-tidy and .clang-tidy are all unchanged.

    tools/clang-tidy-sources.py BUILD_DIR

Only the project's own files are checked, not what the build generates (moc's
and the QML compiler's C++). A clean result is remembered in
${XDG_CACHE_HOME:-~/.cache}/InstallKorvane/clang-tidy (or
$KORVANE_CLANG_TIDY_CACHE), keyed by a hash of the source after the
preprocessor (without line markers, so that two checkouts share it), the
flags that change what the compiler sees, clang-tidy's version and the
configuration: clang-tidy's static analysis costs about ten seconds of CPU a
source, preprocessing a fraction of one. A finding is never remembered, so a
source with one is checked again every time. Prints the findings and exits 1
when there is one.
"""

import concurrent.futures
import hashlib
import json
import os
import pathlib
import shlex
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent


def cache_folder() -> pathlib.Path:
    if os.environ.get("KORVANE_CLANG_TIDY_CACHE"):
        return pathlib.Path(os.environ["KORVANE_CLANG_TIDY_CACHE"])
    base = os.environ.get("XDG_CACHE_HOME") or os.path.expanduser("~/.cache")
    return pathlib.Path(base) / "InstallKorvane" / "clang-tidy"


def preprocessed(entry: dict) -> bytes | None:
    """The source as the compiler sees it, or None where that cannot be had."""
    words = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
    kept = []
    skip = False
    for word in words:
        if skip:
            skip = False
            continue
        if word in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if word in ("-c", "-MD", "-MMD") or word.startswith("-Winvalid-pch"):
            continue
        kept.append(word)
    run = subprocess.run(kept + ["-E", "-P", "-o", "-"], cwd=entry["directory"],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    return run.stdout if run.returncode == 0 else None


def flags_that_matter(entry: dict, source: pathlib.Path) -> str:
    # The flags without the paths of this checkout and its build.
    text = entry.get("command") or " ".join(entry["arguments"])
    return text.replace(str(ROOT), "<root>").replace(str(source), "<source>")


def main() -> int:
    build = pathlib.Path(sys.argv[1]).resolve()
    entries = json.loads((build / "compile_commands.json").read_text())
    version = subprocess.run(["clang-tidy", "--version"], stdout=subprocess.PIPE,
                             check=True).stdout
    configuration = (ROOT / ".clang-tidy").read_bytes()
    cache = cache_folder()
    cache.mkdir(parents=True, exist_ok=True)
    header_filter = f"^{ROOT}/(InstallKorvane|tests|bench|demo)/"

    def check(entry: dict) -> str:
        source = (pathlib.Path(entry["directory"]) / entry["file"]).resolve()
        text = preprocessed(entry)
        key = None
        if text is not None:
            digest = hashlib.sha256()
            for part in (version, configuration, flags_that_matter(entry, source).encode(), text):
                digest.update(hashlib.sha256(part).digest())
            key = cache / digest.hexdigest()
            if key.exists():
                return ""
        run = subprocess.run(["clang-tidy", "-p", str(build), "--quiet",
                              f"--header-filter={header_filter}", str(source)],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if run.returncode != 0:
            return "\n".join(line for line in run.stdout.splitlines()
                             if not line.rstrip().endswith("generated."))
        if key is not None:
            key.touch()
        return ""

    own = [e for e in entries
           if ROOT in (source := (pathlib.Path(e["directory"]) / e["file"]).resolve()).parents
           and build not in source.parents]
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        findings = [f for f in pool.map(check, own) if f]
    for finding in findings:
        print(finding, file=sys.stderr)
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
