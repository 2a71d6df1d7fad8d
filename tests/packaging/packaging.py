#!/usr/bin/python3
"""The installer as it is shipped: the installed tree, the Debian package and
the macOS bundle's Info.plist and resources, checked from the build in
KORVANE_BUILD_DIR."""

import configparser
import hashlib
import json
import os
import plistlib
import re
import shutil
import signal
import subprocess
import tempfile
import time
import unittest
import xml.etree.ElementTree as ElementTree
import zipfile

BUILD = os.environ["KORVANE_BUILD_DIR"]
# Installed trees link to Debian's copy of the display font (fonts-dotgothic16).
DEBIAN_DISPLAY_FONT = "/usr/share/fonts/truetype/dotgothic16/DotGothic16-Regular.ttf"
PACKAGING = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "packaging")

# What the installer's resources folder holds, in the bundle and in share/.
RESOURCES = {
    "Fonts/DotGothic16-Regular.ttf", "Fonts/InterTight-Regular.ttf", "Fonts/InterTight-Bold.ttf",
    "Fonts/OFL.txt", "Korvane.ccx",
    *(f"Images/{name}{scale}.png"
      for name in ("korvane-wordmark-white", "velsor-wordmark-dim", "velsor-wordmark-white")
      for scale in ("", "@2x")),
}


def icns_entries(path):
    """The element types of an .icns file, after checking that its header and
    element lengths add up to the file's size."""
    with open(path, "rb") as file:
        data = file.read()
    assert data[:4] == b"icns" and int.from_bytes(data[4:8], "big") == len(data), path
    types, offset = [], 8
    while offset < len(data):
        length = int.from_bytes(data[offset + 4:offset + 8], "big")
        assert length > 8, path
        types.append(data[offset:offset + 4].decode("ascii"))
        offset += length
    assert offset == len(data), path
    return types


def files_under(folder):
    return {os.path.relpath(os.path.join(root, name), folder)
            for root, _, names in os.walk(folder) for name in names}


class Packaging(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix="korvane-packaging-")
        self.addCleanup(shutil.rmtree, self.scratch)

    def test_bundle_info_and_resources(self):
        with open(f"{BUILD}/packaging/Info.plist", "rb") as file:
            info = plistlib.load(file)
        self.assertEqual(info["CFBundleName"], "Install Korvane")
        self.assertEqual(info["CFBundleExecutable"], "InstallKorvane")
        self.assertEqual(info["CFBundlePackageType"], "APPL")
        # The oldest macOS is the deployment target the build was configured with.
        with open(f"{BUILD}/CMakeCache.txt") as cache:
            (target,) = re.findall(r"^CMAKE_OSX_DEPLOYMENT_TARGET:\w+=(.+)$", cache.read(), re.M)
        self.assertEqual(info["LSMinimumSystemVersion"], target)
        self.assertEqual(info["LSApplicationCategoryType"], "public.app-category.utilities")
        self.assertIs(info["NSHighResolutionCapable"], True)
        # The icon, with its largest size (512 points at 2x, 1024 pixels).
        self.assertIn("ic10", icns_entries(f"{PACKAGING}/{info['CFBundleIconFile']}.icns"))
        # Signing gives the app the right to JIT-compiled code and nothing else.
        with open(f"{PACKAGING}/InstallKorvane.entitlements", "rb") as file:
            self.assertEqual(plistlib.load(file), {"com.apple.security.cs.allow-jit": True})
        # Contents/Resources is a copy of the build's resources folder.
        resources = f"{BUILD}/share/InstallKorvane"
        self.assertEqual(files_under(resources), RESOURCES)
        with zipfile.ZipFile(f"{resources}/Korvane.ccx") as package:
            self.assertIn("manifest.json", package.namelist())

    def test_installed_tree_runs(self):
        subprocess.run(["cmake", "--install", BUILD, "--prefix", f"{self.scratch}/prefix"],
                       check=True, stdout=subprocess.DEVNULL)
        # Runs from wherever the tree is put, not only where it was installed.
        tree = f"{self.scratch}/moved"
        os.rename(f"{self.scratch}/prefix", tree)
        self.assertEqual(files_under(f"{tree}/share/InstallKorvane"), RESOURCES)
        self.assertEqual(os.readlink(f"{tree}/share/InstallKorvane/Fonts/DotGothic16-Regular.ttf"),
                         DEBIAN_DISPLAY_FONT)
        self.assertFalse([path for path in files_under(tree) if "Demo" in path or "simulated" in path])
        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str
        entry.read(f"{tree}/share/applications/InstallKorvane.desktop")
        desktop = entry["Desktop Entry"]
        self.assertEqual((desktop["Type"], desktop["Name"], desktop["Exec"], desktop["Icon"]),
                         ("Application", "Install Korvane", "InstallKorvane", "InstallKorvane"))
        icon = ElementTree.parse(f"{tree}/share/icons/hicolor/scalable/apps/InstallKorvane.svg")
        self.assertEqual(icon.getroot().tag, "{http://www.w3.org/2000/svg}svg")

        binary = f"{tree}/bin/InstallKorvane"
        with open(binary, "rb") as file:
            self.assertNotIn(b"simulated-agent", file.read())
        trace = f"{self.scratch}/trace"
        home = f"{self.scratch}/home"
        os.makedirs(home, mode=0o700)
        app = subprocess.Popen(["strace", "-f", "-qq", "-e", "trace=openat", "-o", trace, binary],
                               env=dict(os.environ, HOME=home, XDG_RUNTIME_DIR=home),
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)

        def opened():
            with open(trace) as file:
                return file.read()

        # The window's content is up once the product wordmark is read, from
        # the tree's own resources, fonts first.
        resources = f"{tree}/share/InstallKorvane"
        wordmark = f'"{resources}/Images/korvane-wordmark-white'
        deadline = time.monotonic() + 30
        while (app.poll() is None and time.monotonic() < deadline
               and not (os.path.exists(trace) and wordmark in opened())):
            time.sleep(0.2)
        time.sleep(1)
        still_running = app.poll() is None
        if still_running:  # end the traced binary itself; strace then ends with it
            with open(f"/proc/{app.pid}/task/{app.pid}/children") as children:
                for child in children.read().split():
                    os.kill(int(child), signal.SIGTERM)
        _, errors = app.communicate(timeout=10)
        self.assertTrue(still_running, f"the installed binary stopped: {errors.decode()}")
        for face in ("InterTight-Regular", "DotGothic16-Regular"):
            self.assertIn(f'"{resources}/Fonts/{face}.ttf"', opened(),
                          "the installed binary reads its fonts from its own tree")
        self.assertIn(wordmark, opened(), "the installed binary shows its window's content")

    def test_debian_package(self):
        # The command as the README gives it, run from another folder: the
        # package and CPack's staging folder land in the build folder, and
        # nothing in the folder it was run from.
        subprocess.run(["cpack", "-G", "DEB", "--config", f"{BUILD}/CPackConfig.cmake"],
                       cwd=self.scratch, check=True, stdout=subprocess.DEVNULL)
        self.assertEqual(os.listdir(self.scratch), [])
        deb = f"{BUILD}/installkorvane_{self.version()}_amd64.deb"

        def field(name):
            return subprocess.run(["dpkg-deb", "-f", deb, name], check=True, capture_output=True,
                                  text=True).stdout.strip()

        self.assertEqual(field("Package"), "installkorvane")
        self.assertRegex(field("Maintainer"), r"^[^<>]+ <[^<>@\s]+@[^<>@\s]+>$")
        depends = field("Depends")
        for dependency in ("libqt6quick6", "qml6-module-qtquick", "qml6-module-qtquick-shapes",
                           "fonts-dotgothic16"):
            self.assertIn(dependency, depends)
        recommends = field("Recommends")
        for recommended in ("xdg-utils", "qt6-wayland"):
            self.assertIn(recommended, recommends)

        # Clean at lintian's pedantic level; of its notes, none on hardening:
        # the one it cannot see (a fortified binary none of whose calls needed
        # a check) is overridden, and nothing else is.
        lintian = subprocess.run(["lintian", "--pedantic", "--display-info", "--show-overrides",
                                  "--tag-display-limit", "0", deb], capture_output=True, text=True)
        tags = [line for line in lintian.stdout.splitlines() if re.match(r"^[EWIPXO]: ", line)]
        self.assertEqual([tag for tag in tags if re.match(r"^[EWPX]: ", tag)], [], lintian.stdout)
        self.assertEqual([tag for tag in tags if "hardening" in tag and not tag.startswith("O:")],
                         [], lintian.stdout)
        self.assertEqual([tag for tag in tags if tag.startswith("O: ")],
                         ["O: installkorvane: hardening-no-fortify-functions "
                          "[usr/bin/InstallKorvane]"], lintian.stdout)
        # Built with Debian's hardening flags, as dpkg-buildflags gives them;
        # _FORTIFY_SOURCE only where the code is optimised, as glibc wants.
        with open(f"{BUILD}/compile_commands.json") as commands:
            binary = [c["command"] for c in json.load(commands)
                      if "/InstallKorvane/app/" in c["file"] and c["file"].endswith(".cpp")]
        with open(f"{BUILD}/CMakeCache.txt") as cache:
            optimised = "CMAKE_BUILD_TYPE:STRING=Debug\n" not in cache.read()
        self.assertTrue(binary and all(("-D_FORTIFY_SOURCE=2" in command) == optimised
                                       and "-fstack-protector-strong" in command
                                       for command in binary), binary[:1])

        tree = f"{self.scratch}/unpacked"
        subprocess.run(["dpkg-deb", "-x", deb, tree], check=True)
        self.assertEqual(subprocess.run(["file", "-b", f"{tree}/usr/bin/InstallKorvane"],
                                        check=True, capture_output=True,
                                        text=True).stdout.strip().rsplit(", ", 1)[-1], "stripped")
        for path in ("usr/share/InstallKorvane/Korvane.ccx",
                     "usr/share/InstallKorvane/Fonts/InterTight-Regular.ttf",
                     "usr/share/applications/InstallKorvane.desktop",
                     "usr/share/icons/hicolor/scalable/apps/InstallKorvane.svg",
                     "usr/share/man/man1/InstallKorvane.1.gz",
                     "usr/share/doc/installkorvane/copyright"):
            self.assertTrue(os.path.isfile(f"{tree}/{path}"), path)
        # Debian's own copy of the display font, by a link relative within /usr.
        font = "usr/share/InstallKorvane/Fonts/DotGothic16-Regular.ttf"
        target = os.readlink(f"{tree}/{font}")
        self.assertFalse(os.path.isabs(target))
        self.assertEqual(os.path.normpath(os.path.join("/", os.path.dirname(font), target)),
                         DEBIAN_DISPLAY_FONT)
        # The changelog's newest entry is this version.
        changelog = subprocess.run(
            ["dpkg-parsechangelog", "-l", f"{tree}/usr/share/doc/installkorvane/changelog.gz",
             "-S", "Version"], check=True, capture_output=True, text=True).stdout.strip()
        self.assertEqual(changelog, field("Version"))
        # Bound at start, behind a read-only relocation table.
        dynamic = subprocess.run(["readelf", "-d", "-l", f"{tree}/usr/bin/InstallKorvane"],
                                 check=True, capture_output=True, text=True).stdout
        self.assertRegex(dynamic, r"\(FLAGS\)\s+BIND_NOW")
        self.assertIn("GNU_RELRO", dynamic)

    def test_debian_package_is_reproducible(self):
        # Packed again after its files were made anew (their times moved on),
        # the package is the same, byte for byte: every time in it, its
        # archives' members' and its files', is the changelog's newest entry's.
        def pack():
            subprocess.run(["cpack", "-G", "DEB", "--config", f"{BUILD}/CPackConfig.cmake"],
                           cwd=self.scratch, check=True, stdout=subprocess.DEVNULL,
                           env={k: v for k, v in os.environ.items() if k != "SOURCE_DATE_EPOCH"})
            with open(f"{BUILD}/installkorvane_{self.version()}_amd64.deb", "rb") as deb:
                return deb.read()

        first = pack()
        # An hour later, and back as they were afterwards, so that the build
        # sees nothing changed.
        for path in [f"{BUILD}/bin/InstallKorvane",
                     *(os.path.join(root, name) for root, _, names in
                       os.walk(f"{BUILD}/share/InstallKorvane") for name in names)]:
            was = os.lstat(path)
            self.addCleanup(os.utime, path, ns=(was.st_atime_ns, was.st_mtime_ns),
                            follow_symlinks=False)
            os.utime(path, (was.st_mtime + 3600, was.st_mtime + 3600), follow_symlinks=False)
        self.assertEqual(pack(), first, "a second pack of the same build differs")

        epoch = int(subprocess.run(
            ["dpkg-parsechangelog", "-l", f"{PACKAGING}/changelog", "-S", "Timestamp"],
            check=True, capture_output=True, text=True).stdout)
        deb = f"{self.scratch}/package.deb"
        with open(deb, "wb") as file:
            file.write(first)
        members = subprocess.run(["ar", "tv", deb], check=True, capture_output=True, text=True,
                                 env=dict(os.environ, TZ="UTC")).stdout.splitlines()
        dated = time.strftime("%b %e %H:%M %Y", time.gmtime(epoch))
        self.assertTrue(len(members) == 3 and all(dated in line for line in members), members)
        files = subprocess.run(f"dpkg-deb --fsys-tarfile {deb} | tar -tv --numeric-owner "
                               "--full-time --utc", shell=True, check=True, capture_output=True,
                               text=True).stdout.splitlines()
        when = time.strftime("%Y-%m-%d %H:%M:%S", time.gmtime(epoch))
        self.assertTrue(files and all(f" {when} " in line for line in files),
                        f"every file dated {when}:\n" + "\n".join(files))
        control = subprocess.run(f"dpkg-deb --ctrl-tarfile {deb} | tar -tv --full-time --utc",
                                 shell=True, check=True, capture_output=True,
                                 text=True).stdout.splitlines()
        self.assertTrue(all(f" {when} " in line for line in control), control)

    def test_package_checked_at_configure(self):
        # What a release build is handed as the plugin package: configure
        # stops, naming the file, unless it is a zip with manifest.json at its
        # root; a good one's SHA-256 is printed and kept for the shipped copy.
        def zipped(name, entries):
            path = f"{self.scratch}/{name}"
            with zipfile.ZipFile(path, "w") as package:
                for entry in entries:
                    package.writestr(entry, "{}")
            return path

        def written(name, data):
            path = f"{self.scratch}/{name}"
            with open(path, "wb") as file:
                file.write(data)
            return path

        tarred = f"{self.scratch}/tarred.ccx"
        written("manifest.json", b"{}")
        subprocess.run(["tar", "cf", tarred, "-C", self.scratch, "manifest.json"], check=True)
        good = zipped("good.ccx", ["manifest.json", "index.html"])
        with open(good, "rb") as file:
            zip_start = file.read(30)  # a zip's first bytes, and nothing to list
        cases = [
            (f"{self.scratch}/missing.ccx", "no such file"),
            (self.scratch, "no such file"),
            (written("text.ccx", b"Korvane 1\n"), "not a zip archive"),
            (tarred, "not a zip archive"),
            (written("cut.ccx", zip_start), "not a zip archive"),
            (zipped("nested.ccx", ["panel/manifest.json"]), "no manifest.json at the root"),
            (good, None),
            (None, None),
        ]
        for package, refusal in cases:
            name = os.path.basename(package) if package else "none given"
            with self.subTest(package=name, refusal=refusal):
                build = tempfile.mkdtemp(dir=self.scratch)
                configure = subprocess.run(
                    ["cmake", "-S", f"{PACKAGING}/..", "-B", build, "-G", "Ninja",
                     f"-DKORVANE_PACKAGE={package or ''}", "-DKORVANE_BUILD_TESTS=OFF",
                     "-DKORVANE_BUILD_BENCH=OFF"], capture_output=True, text=True)
                # CMake wraps its messages' lines: read them joined.
                said = " ".join((configure.stdout + configure.stderr).split())
                if refusal:
                    self.assertNotEqual(configure.returncode, 0, said)
                    self.assertIn(f"KORVANE_PACKAGE: {refusal}", said)
                    self.assertIn(package, said)
                    continue
                self.assertEqual(configure.returncode, 0, said)
                if package is None:
                    self.assertIn("packing the stand-in panel", said)
                    self.assertFalse(os.path.exists(f"{build}/Korvane.ccx.sha256"))
                    continue
                with open(package, "rb") as file:
                    digest = hashlib.sha256(file.read()).hexdigest()
                self.assertIn(f"Korvane.ccx: {package}, SHA-256 {digest}", said)
                with open(f"{build}/Korvane.ccx.sha256") as file:
                    self.assertEqual(file.read(), f"{digest}  Korvane.ccx\n")

    def version(self):
        with open(f"{BUILD}/CPackConfig.cmake") as config:
            (version,) = re.findall(r'set\(CPACK_PACKAGE_VERSION "([^"]+)"\)', config.read())
        return version

if __name__ == "__main__":
    unittest.main()
