#!/usr/bin/python3
"""tools/check-macos-bundle.sh on Linux, against a bundle laid out as
macdeployqt lays one out, with the Mac's own tools (otool, lipo, lsof, and
file's view of Mach-O) played by scripts that answer as the Mac's do: the
check passes a whole bundle and fails, saying why, on Qt Widgets in the
bundle, on a library mapped from Homebrew while the app runs, and on a list
of mapped files that does not name the bundle's own QtCore."""

import concurrent.futures
import hashlib
import os
import shutil
import stat
import subprocess
import tempfile
import unittest
import zipfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools",
                     "check-macos-bundle.sh")
QTCORE = "Contents/Frameworks/QtCore.framework/Versions/A/QtCore"
# The tests' waits grow by this factor on a slow machine (1 when unset).
TIME_SCALE = float(os.environ.get("KORVANE_TEST_TIME_SCALE") or 1)
HOMEBREW_QTGUI = "/opt/homebrew/Cellar/qtbase/6.11.0/lib/QtGui.framework/Versions/A/QtGui"

TOOLS = {
    # Every file in Contents/MacOS or Contents/Frameworks is Mach-O.
    "file": '''case "$2" in */Contents/MacOS/*|*/Contents/Frameworks/*) echo "Mach-O 64-bit executable arm64";;
  *) echo data;; esac''',
    "lipo": 'echo arm64',
    # Install names and links: each file links the bundle's QtCore, and the
    # ones a case names link Qt Widgets too.
    "otool": '''case "$1" in
  -D) echo "$2:"; case "$2" in */Frameworks/*) echo "@rpath/${2##*/Frameworks/}";; esac;;
  -L) echo "$2:"; echo "	@rpath/QtCore.framework/Versions/A/QtCore (compatibility version 6.0.0)"
      [ -e "$2.links-widgets" ] && echo "	@rpath/QtWidgets.framework/Versions/A/QtWidgets (compatibility version 6.0.0)"
      echo "	/usr/lib/libSystem.B.dylib (compatibility version 1.0.0)";;
  -l) ;;
esac''',
    # The files the running app has mapped, as the case lays them out.
    "lsof": 'cat "$KORVANE_TEST_MAPPED"',
}


def executable(path, text):
    with open(path, "w") as out:
        out.write(text)
    os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)


def run_case(scratch, mapped, widgets_framework=False, links_widgets=False):
    """Lays out a bundle and runs the check on it; returns its status and error output."""
    app = os.path.join(scratch, "InstallKorvane.app")
    build = os.path.join(scratch, "build-release")
    tools = os.path.join(scratch, "tools")
    for folder in (f"{app}/Contents/MacOS", f"{app}/Contents/Resources",
                   os.path.dirname(f"{app}/{QTCORE}"), build, tools):
        os.makedirs(folder, exist_ok=True)
    # The app: a program that stays up until the check stops it.
    executable(f"{app}/Contents/MacOS/InstallKorvane", "#!/bin/sh\nexec sleep 60\n")
    executable(f"{app}/{QTCORE}", "")
    if widgets_framework:
        os.makedirs(f"{app}/Contents/Frameworks/QtWidgets.framework/Versions/A")
    if links_widgets:
        open(f"{app}/{QTCORE}.links-widgets", "w").close()
    package = f"{app}/Contents/Resources/Korvane.ccx"
    with zipfile.ZipFile(package, "w") as ccx:
        ccx.writestr("manifest.json", "{}")
    with open(package, "rb") as ccx, open(f"{build}/Korvane.ccx.sha256", "w") as out:
        out.write(f"{hashlib.sha256(ccx.read()).hexdigest()}  Korvane.ccx\n")
    for name, text in TOOLS.items():
        executable(os.path.join(tools, name), f"#!/bin/sh\n{text}\n")
    listing = os.path.join(scratch, "mapped")
    with open(listing, "w") as out:
        out.write("p1\n" + "".join(f"n{path.replace('@app', app)}\n" for path in mapped))
    environment = dict(os.environ, PATH=f"{tools}:{os.environ['PATH']}", KORVANE_TEST_MAPPED=listing)
    result = subprocess.run([CHECK, app, build], env=environment, capture_output=True, text=True,
                            timeout=60 * TIME_SCALE)
    return result.returncode, result.stdout, result.stderr


class MacBundleCheck(unittest.TestCase):
    def test_cases(self):
        own = ["@app/Contents/MacOS/InstallKorvane", f"@app/{QTCORE}", "/usr/lib/dyld"]
        cases = {
            "whole": (dict(mapped=own), 0, "is whole"),
            "QtWidgets.framework bundled": (dict(mapped=own, widgets_framework=True), 1,
                                            "holds QtWidgets.framework"),
            "a file linking Qt Widgets": (dict(mapped=own, links_widgets=True), 1, "links Qt Widgets"),
            "a library mapped from Homebrew": (dict(mapped=own + [HOMEBREW_QTGUI]), 1,
                                               f"mapped from Homebrew: {HOMEBREW_QTGUI}"),
            "no library listed": (dict(mapped=[]), 1, "nothing was checked"),
        }
        scratch = tempfile.mkdtemp(prefix="korvane-bundle-check-")
        self.addCleanup(shutil.rmtree, scratch)
        # Each case waits its ten seconds for the app: all at once.
        with concurrent.futures.ThreadPoolExecutor(len(cases)) as pool:
            results = {name: pool.submit(run_case, os.path.join(scratch, str(number)), **arguments)
                       for number, (name, (arguments, _, _)) in enumerate(cases.items())}
        for name, (_, status, said) in cases.items():
            with self.subTest(name):
                returncode, stdout, stderr = results[name].result()
                self.assertEqual(returncode, status, stderr)
                self.assertIn(said, stdout if status == 0 else stderr)


if __name__ == "__main__":
    unittest.main()
