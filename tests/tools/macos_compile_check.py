#!/usr/bin/python3
"""tools/check-macos-compile.py on a small source tree of its own, laid out
as the project's is, with a planted fault in each case: the faults a Mac
compiler or linker would stop at fail the check, naming the file, and the
tree without them passes. Skipped (77) where the check's compiler and Qt
have not been fetched (tools/setup-macos-check.sh)."""

import concurrent.futures
import json
import os
import re
import shutil
import subprocess
import sys
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
REPO = HERE.parent.parent
CHECK = REPO / "tools" / "check-macos-compile.py"
QT = Path("/usr/include/x86_64-linux-gnu/qt6")
TIME_SCALE = float(os.environ.get("KORVANE_TEST_TIME_SCALE") or 1)

# A unit of a target that links Qt Core and Qt Gui, with an Apple branch and
# a correctly guarded include of a header Qt 6.4 lacks.
OPENER = """#include "opener.h"

#include <QString>
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include <QDirListing>
#endif

QString folder() {
#ifdef Q_OS_MACOS
    return QStringLiteral("/Applications");
#else
    return QStringLiteral("/usr/share");
#endif
}
"""
# Another unit of the same target, which includes what the fault below
# leaves out.
PLACES = """#include <QStandardPaths>
#include <QString>

QString home() { return QStandardPaths::writableLocation(QStandardPaths::HomeLocation); }
"""
# A Qt-free agent, an executable that links no library.
AGENT = """#include <cstdio>

#include <unistd.h>

int main() {
    std::printf("%d\\n", int(::getpid()));
    return 0;
}
"""
HEADER = "#pragma once\n\n#include <QString>\n\nQString folder();\n"

CASES = {
    "the tree as it is": ({}, None),
    # QAccessibleInterface::viewportInterface(): "since 6.12".
    "an API newer than the floor in an Apple branch": (
        {"engine/opener.cpp": OPENER.replace("#include <QString>\n", "#include <QAccessible>\n#include <QString>\n").replace(
            '    return QStringLiteral("/Applications");',
            '    if (QAccessibleInterface* window = QAccessible::queryAccessibleInterface(nullptr))\n'
            '        (void)window->viewportInterface();\n'
            '    return QStringLiteral("/Applications");')},
        "engine/opener.cpp"),
    "a class used without its include": (
        {"engine/opener.cpp": OPENER.replace(
            'return QStringLiteral("/Applications");',
            "return QStandardPaths::writableLocation(QStandardPaths::HomeLocation);")},
        "engine/opener.cpp"),
    "a header that does not include what it uses": (
        {"engine/opener.h": HEADER.replace("#include <QString>\n", "")}, "engine/opener.h on its own"),
    "a module the target does not link": (
        {"engine/places.cpp": "#include <QQuickItem>\n" + PLACES}, "engine/places.cpp"),
    "an undefined symbol in the agent": (
        {"agent/agent.cpp": AGENT.replace(
            "#include <unistd.h>\n", "#include <unistd.h>\n\nextern \"C\" int pipe2(int fds[2], int flags);\n"
        ).replace("    return 0;", "    int fds[2];\n    return pipe2(fds, 0);")},
        "link agent"),
}


def lay_out(root, changes):
    """The tree, its Linux build's compile commands and link lines."""
    if root.exists():
        shutil.rmtree(root)
    files = {"engine/opener.h": HEADER, "engine/opener.cpp": OPENER, "engine/places.cpp": PLACES,
             "agent/agent.cpp": AGENT, **changes}
    for name, text in files.items():
        path = root / "InstallKorvane" / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)
    floor = re.search(r"^set\(KORVANE_MACOS_QT_FLOOR [0-9.]+\)$", (REPO / "CMakeLists.txt").read_text(), re.M)
    (root / "CMakeLists.txt").write_text(floor[0] + "\n")
    (root / "InstallKorvane" / "CMakeLists.txt").write_text("set(korvane_macos_sources\n)\n")
    build = root / "build"
    build.mkdir()
    commands = []
    for name, target, modules in (("engine/opener.cpp", "engine", ["QtCore", "QtGui"]),
                                  ("engine/places.cpp", "engine", ["QtCore", "QtGui"]),
                                  ("agent/agent.cpp", "agent", [])):
        qt = [a for m in modules for a in ("-isystem", str(QT / m))] + (["-isystem", str(QT)] if modules else [])
        source = root / "InstallKorvane" / name
        commands.append({"directory": str(build), "file": str(source), "command": " ".join(
            ["/usr/bin/c++", "-DQT_CORE_LIB", "-DQT_GUI_LIB", f"-I{source.parent}", *qt, "-Wall", "-Wextra", "-std=c++20",
             "-o", f"CMakeFiles/{target}.dir/{source.name}.o", "-c", str(source)])})
    (build / "compile_commands.json").write_text(json.dumps(commands))
    (build / "build.ninja").write_text(
        "build bin/agent: CXX_EXECUTABLE_LINKER__agent_RelWithDebInfo CMakeFiles/agent.dir/agent.cpp.o\n"
        "  FLAGS = -O2\n\n"
        "build libengine.a: CXX_STATIC_LIBRARY_LINKER__engine_RelWithDebInfo CMakeFiles/engine.dir/opener.cpp.o\n"
        "  LANGUAGE_COMPILE_FLAGS = -O2\n")
    return build


def run_check(name, changes):
    # Each case in a folder of its own in the test's working folder (the
    # build's), where it stays from run to run, so that the check's ccache
    # knows its units again.
    root = Path.cwd() / "macos-check-fixture" / re.sub(r"\W+", "-", name)
    build = lay_out(root, changes)
    result = subprocess.run([sys.executable, "-B", str(CHECK), "--source", str(root), "--build", str(build),
                             "--jobs", "4"], capture_output=True, text=True, timeout=600 * TIME_SCALE)
    return result.returncode, result.stdout + result.stderr


class MacCompileCheck(unittest.TestCase):
    def test_planted_faults(self):
        with concurrent.futures.ThreadPoolExecutor(len(CASES)) as pool:
            results = {name: pool.submit(run_check, name, changes) for name, (changes, _) in CASES.items()}
        for name, (_, failing) in CASES.items():
            with self.subTest(name):
                status, said = results[name].result()
                if failing is None:
                    self.assertEqual(status, 0, said)
                    self.assertIn("macOS compile check: clean", said)
                else:
                    self.assertEqual(status, 1, said)
                    # Each failure is headed by what failed.
                    failed = re.findall(r"^--- [^:]+: (.*)$", said, re.M)
                    self.assertTrue(failed, said)
                    self.assertTrue(all(f == f"InstallKorvane/{failing}" or f.endswith(failing) for f in failed),
                                    failed)


if __name__ == "__main__":
    cache = Path(os.environ.get("KORVANE_MACOS_CHECK_CACHE") or Path(
        os.environ.get("XDG_CACHE_HOME") or Path.home() / ".cache") / "InstallKorvane" / "macos-check")
    if not (cache / "qt" / "version").exists() or not list(cache.glob("zig-*/zig")):
        print(f"SKIP: the Mac compile check's own test, since nothing is fetched in {cache} "
              "(tools/setup-macos-check.sh)")
        sys.exit(77)
    unittest.main()
