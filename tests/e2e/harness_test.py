#!/usr/bin/python3
"""Tests of the end-to-end harness itself, without a desktop: the trace
reader, on a real strace of a stand-in installer whose agent has children
that write, and the one polling loop, on a clock that is only looked at."""

import os
import shutil
import subprocess
import tempfile
import time
import unittest

import traces
import waiting


def script(path, text):
    with open(path, "w") as file:
        file.write("#!/bin/sh\n" + text)
    os.chmod(path, 0o755)


class TraceReader(unittest.TestCase):
    """A stand-in installer that writes a file and makes a folder, starts a
    helper of its own that writes a file, and runs the agent, whose children
    (forked, and spawned by vfork) and grandchild write too: only the
    installer's and its helper's are reported."""

    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix="korvane-traces-")
        self.addCleanup(shutil.rmtree, self.scratch)
        self.agent = f"{self.scratch}/agent"
        script(self.agent, f"""echo agent >{self.scratch}/by-agent
( echo child >{self.scratch}/by-agents-child
  ( echo grandchild >{self.scratch}/by-agents-grandchild ) )
sh -c 'echo started >{self.scratch}/by-agents-started-child; true'
cat {self.scratch}/by-agent >/dev/null
""")
        installer = f"{self.scratch}/installer"
        # The folder by a name short enough that strace pads the call's line.
        script(installer, f"""echo installer >{self.scratch}/by-installer
cd {self.scratch} && mkdir made
sh -c 'echo helper >{self.scratch}/by-helper; true'
{self.agent} --install
echo read >/dev/null
""")
        self.trace = f"{self.scratch}/trace"
        subprocess.run(traces.traced([installer], self.trace), check=True, timeout=60)

    def test_keeps_only_what_the_installer_wrote(self):
        written = traces.files_written(self.trace, self.agent)
        named = sorted({os.path.basename(line.split('"')[1]) for line in written})
        self.assertEqual(named, ["by-helper", "by-installer", "made"], "\n".join(written))
        # Each line names its process and the call as traced.
        self.assertTrue(all(line.split(": ", 1)[0].isdigit() for line in written), written)


class PollingLoop(unittest.TestCase):
    def test_time_out_scales_and_says_what_it_saw(self):
        scale = waiting.TIME_SCALE
        self.addCleanup(setattr, waiting, "TIME_SCALE", scale)
        waiting.TIME_SCALE = 3
        looks = []
        started = time.monotonic()
        with self.assertRaisesRegex(AssertionError, r"no answer within 0\.3 s; last seen: 'no'"):
            waiting.wait_until(lambda: looks.append(1) or "no", lambda seen: seen == "yes",
                               "answer", timeout=0.1, interval=0.01)
        self.assertGreaterEqual(time.monotonic() - started, 0.3)
        self.assertGreater(len(looks), 2)

    def test_keeps_fails_at_the_first_other_look(self):
        seen = iter(["same", "same", "other", "same"])
        with self.assertRaisesRegex(AssertionError, "expected 'same', got 'other'"):
            waiting.keeps(lambda: next(seen), "same", "the look", seconds=10)


if __name__ == "__main__":
    unittest.main()
