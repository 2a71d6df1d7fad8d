#!/usr/bin/python3
"""What the set-up scripts fetch and how they report a failure, with apt,
the build and the suite stood in for: tools/setup.sh says in one line why apt
failed; tools/run.sh sets up only the build's and the window's packages and
never the Mac check; tools/test.sh, when the Mac check cannot be fetched, runs
the rest of the suite, repeats why at its end and exits 0, or 1 under CI."""

import os
import shutil
import stat
import subprocess
import tempfile
import unittest

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools")

UPDATE_WARNING = ("W: Failed to fetch http://mirror.invalid/debian/dists/bookworm/InRelease  "
                  "Temporary failure resolving 'mirror.invalid'")
INSTALL_ERROR = "E: Unable to locate package qt6-base-dev"
INSTALL_SAID = f"""Reading package lists...
Building dependency tree...
Reading state information...
{INSTALL_ERROR}
E: Unable to locate package qt6-declarative-dev
E: Unable to locate package ninja-build
"""


def script(path, text):
    with open(path, "w") as file:
        file.write("#!/bin/sh\n" + text)
    os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)


class Scratch(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix="korvane-setup-")
        self.addCleanup(shutil.rmtree, self.scratch)
        self.bin = f"{self.scratch}/bin"
        os.makedirs(self.bin)
        self.calls = f"{self.scratch}/calls"
        self.env = dict(os.environ, PATH=f"{self.bin}:{os.environ['PATH']}")
        self.env.pop("CI", None)

    def called(self):
        if not os.path.exists(self.calls):
            return []
        with open(self.calls) as calls:
            return calls.read().splitlines()


class AptFailure(Scratch):
    """tools/setup.sh with every package missing and an apt that fails."""

    def setup_with_apt(self, update, install):
        script(f"{self.bin}/dpkg-query", "exit 1\n")
        script(f"{self.bin}/sudo", 'exec "$@"\n')
        script(f"{self.bin}/apt-get", f"""case " $* " in
*" update "*) {update} ;;
*" install "*) {install} ;;
esac
""")
        return subprocess.run([f"{TOOLS}/setup.sh"], env=self.env, capture_output=True,
                              text=True, timeout=60)

    def test_install_failure_is_one_line_with_its_cause(self):
        result = self.setup_with_apt(f"echo \"{UPDATE_WARNING}\" >&2; exit 0",
                                     f"printf '%s' '{INSTALL_SAID}' >&2; exit 100")
        self.assertEqual((result.returncode, result.stdout), (1, ""))
        lines = result.stderr.splitlines()
        self.assertEqual(len(lines), 1, lines)
        self.assertRegex(lines[0], r"^tools/setup\.sh: apt-get could not install \d+ packages: ")
        # apt's first error, and the warning of the update before it that explains it.
        self.assertTrue(lines[0].endswith(f": {INSTALL_ERROR} (apt-get update: {UPDATE_WARNING})"),
                        lines)

    def test_update_failure_is_one_line_with_its_cause(self):
        result = self.setup_with_apt(
            "printf 'Reading package lists...\\nE: Could not open lock file "
            "/var/lib/apt/lists/lock - open (13: Permission denied)\\nE: Unable to lock "
            "directory /var/lib/apt/lists/\\n' >&2; exit 100", "exit 0")
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr.splitlines(), [
            "tools/setup.sh: apt-get update failed (100): E: Could not open lock file "
            "/var/lib/apt/lists/lock - open (13: Permission denied)"])


class WhatEachCommandSetsUp(Scratch):
    """tools/run.sh and tools/test.sh in a checkout of their own, with the
    scripts they call stood in for, apart from the Mac check's own
    (tools/macos-check.sh), whose fetch fails as without the npm registry."""

    CAUSE = "could not fetch zig from the npm registry: ECONNREFUSED: refused"

    def setUp(self):
        super().setUp()
        tools = f"{self.scratch}/checkout/tools"
        os.makedirs(tools)
        for name in ("run.sh", "test.sh", "macos-check.sh"):
            shutil.copy(f"{TOOLS}/{name}", tools)
        note = f'echo "$(basename "$0") $*" >>{self.calls}\n'
        script(f"{tools}/setup.sh", note)
        script(f"{tools}/build.sh", note + "mkdir -p build/bin\n"
               f"printf '#!/bin/sh\\n{note}' >build/bin/InstallKorvane\n"
               "chmod +x build/bin/InstallKorvane\n")
        script(f"{tools}/check-style.sh", note)
        script(f"{tools}/setup-macos-check.sh", note +
               f'echo "tools/setup-macos-check.sh: {self.CAUSE}" >&2\nexit 1\n')
        script(f"{tools}/check-macos-compile.py", note)
        script(f"{self.bin}/ctest", note + "mkdir -p Testing/Temporary\n"
               "echo 'SKIP: a case that could not run' >Testing/Temporary/LastTest.log\n")
        self.tools = tools

    def test_run_sets_up_only_the_installer(self):
        result = subprocess.run([f"{self.tools}/run.sh"], env=self.env, capture_output=True,
                                text=True, timeout=60)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.called(), ["setup.sh ", "build.sh --target InstallKorvane",
                                         "InstallKorvane "])

    def test_suite_runs_on_without_the_mac_check(self):
        skip = ("SKIP: the Mac compile check, since its compiler and Qt could not be fetched: "
                + self.CAUSE)
        result = subprocess.run([f"{self.tools}/test.sh"], env=self.env, capture_output=True,
                                text=True, timeout=60)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        calls = [call.split()[0] for call in self.called()]
        self.assertEqual(calls, ["setup.sh", "build.sh", "check-style.sh", "setup-macos-check.sh",
                                 "ctest"])
        self.assertEqual(self.called()[0], "setup.sh --tests")
        # Said when it happens, and again at the end beside the suite's own skips.
        lines = result.stdout.splitlines()
        self.assertEqual(lines.count(skip), 2, lines)
        self.assertEqual(sorted(lines[-2:]), sorted([skip, "SKIP: a case that could not run"]))

        os.remove(self.calls)
        result = subprocess.run([f"{self.tools}/test.sh"], env=dict(self.env, CI="true"),
                                capture_output=True, text=True, timeout=60)
        self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
        self.assertIn("ctest", [call.split()[0] for call in self.called()],
                      "the suite runs under CI too")
        self.assertIn(skip, result.stdout.splitlines())


if __name__ == "__main__":
    unittest.main()
