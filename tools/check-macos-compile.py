#!/usr/bin/env python3
"""Compiles every C++ translation unit of a Mac build on Linux, for arm64 and
x86_64 macOS, with the project's warnings as errors; exits 1 on any error.

The units Linux shares are compiled against the headers of Debian 12's Qt 6.4
and of the Qt that is the Mac build's floor (KORVANE_MACOS_QT_FLOOR in
CMakeLists.txt), the Mac-only ones against the floor alone. Their defines,
include folders and Qt modules are read from a Linux build's
compile_commands.json (tools/build.sh writes it), less the ones a Mac build
leaves out: each unit sees the headers of the Qt modules its target links and
no others. moc is run again for each Mac target with that target's predefined
macros, since moc evaluates the preprocessor itself. One pass (the floor, arm64)
is compiled without a precompiled header, with every project header also
compiled on its own, so that a missing include fails; the other passes share a
precompiled header of the Qt headers their units include. What reads nothing
of Qt is linked, for both targets, against the libSystem of the macOS SDK
that Zig ships. The compiler is
Zig's clang with the macOS SDK's C library headers, behind a private ccache;
both it and the floor's Qt are fetched by tools/setup-macos-check.sh. What this
cannot see is listed in the README.
"""

import argparse
import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import time
from pathlib import Path

TARGETS = ("aarch64-macos.26.0", "x86_64-macos.26.0")
# This folder: set-up's pinned versions and the AppKit stand-in.
TOOLS = Path(__file__).resolve().parent
SYSTEM_QT = Path("/usr/include/x86_64-linux-gnu/qt6")
# Folders a Mac build does not compile: the demo is Linux's, and of the
# tests only the engine's are registered on macOS (tests/CMakeLists.txt).
LEFT_OUT = re.compile(r"^(demo/|tests/(?!engine/))")
NEEDS_MOC = re.compile(r"^\s*(Q_OBJECT|Q_GADGET|Q_NAMESPACE|QML_ELEMENT)\b", re.M)
QT_INCLUDE = re.compile(r"^\s*#\s*include\s+<(Q[A-Za-z]+(?:/Q?[A-Za-z]+)?)>", re.M)
# The target the Mac-only sources are part of.
MAC_ONLY_TARGET = "korvane_ui"
INCLUDED_MOC = re.compile(r'^\s*#\s*include\s+"([^"/]+\.moc)"', re.M)


class Qt:
    """One Qt's headers and the command that runs its moc."""

    def __init__(self, name, include, moc):
        self.name, self.include, self.moc = name, include, moc


def cache_folder():
    base = os.environ.get("XDG_CACHE_HOME") or os.path.join(os.environ["HOME"], ".cache")
    return Path(os.environ.get("KORVANE_MACOS_CHECK_CACHE") or Path(base) / "InstallKorvane" / "macos-check")


def the_qts(cache, floor):
    """Debian 12's Qt and the floor's, each named by what its moc says of its version."""
    fetched = cache / "qt"
    runner = [str(fetched / "lib" / "ld-linux-x86-64.so.2"), "--library-path", str(fetched / "lib"),
              str(fetched / "moc")]
    qts = []
    for include, moc in ((SYSTEM_QT, ["/usr/lib/qt6/libexec/moc"]), (fetched / "include", runner)):
        version = run(moc + ["--version"]).stdout.split()[-1]
        qts.append(Qt(version, include, moc))
    # A Mac build compiles only against the floor or later; what the check
    # compiles must be the floor itself, or an API between the two would pass.
    if qts[-1].name.split(".")[:2] != floor.split("."):
        sys.exit(f"tools/check-macos-compile.py: the Qt fetched into {fetched} is {qts[-1].name}, and the "
                 f"Mac build's floor (KORVANE_MACOS_QT_FLOOR in CMakeLists.txt) is {floor}: raise the floor "
                 f"to {'.'.join(qts[-1].name.split('.')[:2])}, or fetch the floor's Qt")
    return qts


class Unit:
    """A source file with the defines and include folders its build gives it."""

    def __init__(self, source, defines, includes, qt_includes, warnings=()):
        self.source, self.defines, self.includes, self.qt_includes = source, defines, includes, qt_includes
        self.warnings = list(warnings)
        # What its language needs beside the build's flags.
        self.options = []
        self.target, self.qt_free = None, False

    def merged(self, others):
        """This source with the flags of all the given units, as a folder's headers are compiled."""
        for unit in others:
            for field in ("defines", "includes", "qt_includes"):
                values = getattr(self, field)
                values += [v for v in getattr(unit, field) if v not in values]
            self.warnings += [w for w in unit.warnings if w not in self.warnings]
        return self


def read_units(root, build):
    """The Mac build's translation units, from the Linux build's compile commands."""
    units = {}
    for entry in json.loads((build / "compile_commands.json").read_text()):
        source = Path(entry["file"]).resolve()
        if build.resolve() in source.parents or root not in source.parents:
            continue
        relative = source.relative_to(root).as_posix()
        if LEFT_OUT.match(relative) or source.suffix != ".cpp":
            continue
        args = entry.get("arguments") or shlex.split(entry["command"])
        # The target, from the object's path: .../CMakeFiles/<target>.dir/...
        (target,) = re.findall(r"CMakeFiles/([^/]+)\.dir/", args[args.index("-o") + 1])
        defines, includes, qt_includes = [], [], []
        # The warnings the build gives the unit (cmake/warnings.cmake), as errors here.
        warnings = ["-Werror"]
        it = iter(args[1:])
        for arg in it:
            if arg.startswith("-D"):
                defines.append(arg)
            elif arg.startswith("-W") and arg not in warnings:
                warnings.append(arg)
            elif arg.startswith("-I"):
                folder = Path(arg[2:])
                # AUTOMOC's output for Linux; the Mac's is made here.
                if not folder.name == "include" or not folder.parent.name.endswith("_autogen"):
                    includes.append(folder)
            elif arg == "-isystem":
                folder = Path(next(it))
                if SYSTEM_QT == folder or SYSTEM_QT in folder.parents:
                    qt_includes.append(folder.relative_to(SYSTEM_QT))
                elif "mkspecs" not in folder.parts:
                    includes.append(folder)
        units[relative] = Unit(source, defines, includes, qt_includes, warnings)
        units[relative].target = target
        units[relative].qt_free = is_qt_free(units[relative])
    return units


def mac_only_units(root, units):
    """The sources only a Mac build compiles (korvane_macos_sources in
    InstallKorvane/CMakeLists.txt), each with the flags of its target's units;
    the Objective-C++ against the stand-in for AppKit in tools/macos-stub."""
    cmake = (root / "InstallKorvane" / "CMakeLists.txt").read_text()
    (listed,) = re.findall(r"^set\(korvane_macos_sources\s([^)]*)\)", cmake, re.M)
    target_units = [u for u in units.values() if u.target == MAC_ONLY_TARGET]
    sources = [root / "InstallKorvane" / name for name in listed.split()]
    mac_units = [Unit(source, [], [], []).merged(target_units) for source in sources]
    for unit in mac_units:
        if unit.source.suffix == ".mm":
            # As InstallKorvane/CMakeLists.txt compiles them, with the
            # compiler's reference counting.
            unit.includes.append(TOOLS / "macos-stub")
            unit.options = ["-fobjc-arc"]
    return mac_units


def folder_headers(units):
    """The project headers beside the units, each with the flags of its folder's units."""
    by_folder = {}
    for unit in units.values():
        by_folder.setdefault(unit.source.parent, []).append(unit)
    return [Unit(header, [], [], []).merged(folder_units)
            for folder, folder_units in by_folder.items() for header in sorted(folder.glob("*.h"))]


def is_qt_free(unit):
    """Whether nothing the unit reads, through the project's own headers, is
    Qt's: such a unit links against the system's libraries alone."""
    seen, pending = {unit.source}, [unit.source]
    while pending:
        path = pending.pop()
        text = path.read_text()
        if re.search(r"^\s*#\s*include\s+<Q", text, re.M):
            return False
        for name in re.findall(r'^\s*#\s*include\s+"([^"]+)"', text, re.M):
            for folder in [path.parent, *unit.includes]:
                header = Path(folder) / name
                if header.is_file():
                    if header not in seen:
                        seen.add(header)
                        pending.append(header)
                    break
    return True


def linked_targets(build):
    """Each target the build links: whether it is an executable, and whether
    its link line names any library (build.ninja)."""
    targets, current = {}, None
    for line in (build / "build.ninja").read_text().splitlines():
        rule = re.match(r"build [^:]+: CXX_(EXECUTABLE|STATIC_LIBRARY)_LINKER__(\S+)_[A-Za-z]+ ", line)
        if rule:
            current = rule[2]
            targets[current] = {"executable": rule[1] == "EXECUTABLE", "libraries": False}
        elif current and line.startswith("  LINK_LIBRARIES = ") and line.split("=", 1)[1].strip():
            targets[current]["libraries"] = True
        elif not line.startswith("  "):
            current = None
    return targets


def qt_headers_of(paths):
    """The Qt headers a set of files includes outside any #if: the ones every
    Mac compile of them reads, whatever the Qt and the target."""
    found = set()
    for path in paths:
        depth = 0
        for line in path.read_text().splitlines():
            directive = re.match(r"\s*#\s*(\w+)", line)
            if not directive:
                continue
            if directive[1] in ("if", "ifdef", "ifndef"):
                depth += 1
            elif directive[1] == "endif":
                depth -= 1
            elif directive[1] == "include" and depth == 0:
                found.update(QT_INCLUDE.findall(line))
    return found - {"QTest"}


def brought_widgets(root, build, units):
    """Where the Mac build would bring Qt Widgets into the bundle: a unit given
    its headers, a link line naming it, or QML importing Qt.labs.platform,
    whose plugin links Qt Widgets wherever Qt has it. The installer's window
    is Qt Quick and its menus AppKit's own."""
    faults = [f"{u.source.relative_to(root)} is compiled with Qt Widgets' headers"
              for u in units if any("QtWidgets" in q.parts for q in u.qt_includes)]
    faults += [f"{build / 'build.ninja'}: a link line names Qt Widgets"
               for line in (build / "build.ninja").read_text().splitlines()
               if line.lstrip().startswith("LINK_LIBRARIES") and "Widgets" in line][:1]
    faults += [f"{qml.relative_to(root)} imports Qt.labs.platform"
               for qml in sorted((root / "InstallKorvane").rglob("*.qml"))
               if re.search(r"^\s*import\s+Qt\.labs\.platform\b", qml.read_text(), re.M)]
    return faults


def run(command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, **kwargs)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build", help="a configured Linux build folder")
    parser.add_argument("--jobs", type=int, default=len(os.sched_getaffinity(0)))
    parser.add_argument("--source", default=str(TOOLS.parent),
                        help="the source tree the build is of (this checkout unless given)")
    options = parser.parse_args()
    root = Path(options.source).resolve()
    build = (root / options.build).resolve() if not Path(options.build).is_absolute() else Path(options.build)
    cache = cache_folder()
    # The version that set-up pins, read from it so that it is written once.
    (zig_version,) = re.findall(r"^zig_version=(\S+)$", (TOOLS / "setup-macos-check.sh").read_text(), re.M)
    zig = cache / f"zig-{zig_version}" / "zig"
    if not zig.exists() or not (cache / "qt" / "version").exists():
        sys.exit(f"tools/check-macos-compile.py: nothing fetched in {cache}; run tools/setup-macos-check.sh")
    started = time.monotonic()

    # ccache knows clang by its name; Zig's clang is reached through `zig c++`.
    compiler = cache / "bin" / "clang++"
    compiler.parent.mkdir(exist_ok=True)
    wrapper = f'#!/bin/sh\nexec "{zig}" c++ "$@"\n'
    if not compiler.exists() or compiler.read_text() != wrapper:
        partial = compiler.with_suffix(f".{os.getpid()}")
        partial.write_text(wrapper)
        partial.chmod(0o755)
        partial.replace(compiler)
    # Zig keeps every object it makes in a cache of its own that nothing
    # trims; ccache is the cache here, so Zig's lives for one run only.
    zig_cache = build / "macos-check" / "zig-cache"
    shutil.rmtree(zig_cache, ignore_errors=True)
    environment = dict(os.environ, CCACHE_DIR=str(cache / "ccache"), CCACHE_SLOPPINESS="pch_defines,time_macros",
                       ZIG_GLOBAL_CACHE_DIR=str(zig_cache), ZIG_LOCAL_CACHE_DIR=str(zig_cache))
    launcher = [shutil.which("ccache")] if shutil.which("ccache") else []
    # Google Benchmark's headers alone, without the rest of Linux's /usr/include.
    shims = cache / "include"
    if not (shims / "benchmark").exists():
        shims.mkdir(exist_ok=True)
        try:
            (shims / "benchmark").symlink_to("/usr/include/benchmark")
        except FileExistsError:
            pass

    units = read_units(root, build)
    if not units:
        sys.exit(f"tools/check-macos-compile.py: no translation units in {build}/compile_commands.json")
    (floor,) = re.findall(r"^set\(KORVANE_MACOS_QT_FLOOR ([0-9.]+)\)$", (root / "CMakeLists.txt").read_text(), re.M)
    mac_only = mac_only_units(root, units)
    built = linked_targets(build)
    headers = folder_headers(units)
    # Headers, those that moc reads and the rest, and the Mac-only ones, the
    # floor's alone.
    headers_for = {False: headers, True: headers + [u for u in mac_only if u.source.suffix == ".h"]}
    moc_headers_for = {floor: [h for h in found if NEEDS_MOC.search(h.source.read_text())]
                       for floor, found in headers_for.items()}
    mac_sources = [u for u in mac_only if u.source.suffix != ".h"]
    out = build / "macos-check"

    def prepare(qt, target, precompiled):
        """Predefined macros, the precompiled headers and moc's output; the compile jobs."""
        config = out / f"qt-{qt.name}-{target}"
        (config / "objects").mkdir(parents=True, exist_ok=True)
        base = ["-target", target, "-std=c++20", "-O0", "-g0", "-fno-sanitize=all"]

        def qt_flags(unit):
            return [a for q in unit.qt_includes for a in ("-isystem", str(qt.include / q))] + ["-isystem", str(shims)]

        # In its own folder: Zig leaves empty files named after its input there.
        result = run([str(compiler)] + base + ["-dM", "-E", "-x", "c++", "/dev/null"], env=environment, cwd=config)
        if result.returncode:
            return [], [], [(f"{target}: Zig's predefined macros", result.stderr)]
        predefs = config / "predefs.h"
        predefs.write_text(result.stdout)

        def checked(modules):
            """What every unit reads first: that the Apple branches are the
            ones compiled, and, where it uses Qt, with this Qt."""
            lines = ["#if !defined(__APPLE__)\n#error not compiling for macOS\n#endif"]
            if modules:
                lines += ["#include <QtCore/qglobal.h>", "#ifndef Q_OS_MACOS\n#error not Qt for macOS\n#endif",
                          f"static_assert(QT_VERSION == QT_VERSION_CHECK({qt.name.replace('.', ', ')}));"]
            return "\n".join(lines) + "\n"

        failures = []

        def precompile(modules, group):
            """One precompiled header for the units that link these Qt modules:
            the Qt headers they all may read, and only those that this Qt has."""
            wanted = qt_headers_of([p for u in group for p in [u.source, *u.source.parent.glob("*.h")]])
            present = sorted(h for h in wanted if any((qt.include / m / h).exists() for m in modules))
            prefix_text = checked(modules) + "".join(f"#include <{h}>\n" for h in present)
            shared_defines = [d for d in group[0].defines if all(d in u.defines for u in group)]
            pch_command = [str(compiler)] + base + shared_defines + qt_flags(group[0])
            # Kept in the cache by what it is made of (a changed Qt changes its
            # moc), with the header it is made from, since clang checks that the
            # header is unchanged; a warm run's units then meet the same file, and
            # ccache knows them again.
            moc_file = os.stat(qt.moc[-1])
            key = hashlib.sha256("\0".join(pch_command + [prefix_text, str(moc_file.st_mtime_ns)]).encode())
            pch = cache / "pch" / f"{key.hexdigest()[:24]}.pch"
            if not pch.exists():
                pch.parent.mkdir(exist_ok=True)
                # Written beside and put in place whole; other checks may share
                # the cache. The header, once there, is never written again: a
                # new modification time would void the headers made from it.
                partial = pch.parent / f".{pch.stem}.{os.getpid()}.{target}"
                prefix = pch.with_suffix(".h")
                partial.write_text(prefix_text)
                try:
                    os.link(partial, prefix)
                except FileExistsError:
                    pass
                partial.unlink()
                result = run(pch_command + ["-x", "c++-header", str(prefix), "-o", str(partial)], env=environment)
                if result.returncode:
                    partial.unlink(missing_ok=True)
                    failures.append((f"{target}, Qt {qt.name}: Qt's headers for {', '.join(modules)}",
                                     result.stdout + result.stderr))
                    return None
                partial.replace(pch)
            # Its time is its last use: those unused for a week are removed below.
            os.utime(pch)
            return ["-include-pch", str(pch)]

        is_floor = qt is qts[-1]
        shared = list(units.values())
        sources = shared + (mac_sources if is_floor else [])
        groups = {}
        for unit in shared:
            groups.setdefault(tuple(unit.qt_includes), []).append(unit)

        def first(modules):
            """Without a precompiled header, the checks' own header, included first."""
            path = config / f"checked-{hashlib.sha256(repr(modules).encode()).hexdigest()[:12]}.h"
            if not path.exists() or path.read_text() != checked(modules):
                path.write_text(checked(modules))
            return ["-include", str(path)]

        prefixes = {modules: (precompile(modules, group) if precompiled else first(modules))
                    for modules, group in groups.items()}

        def object_of(label):
            return config / "objects" / (label.replace("/", "_") + ".o")

        def compile_job(label, source, unit, warnings, alone=False):
            # A precompiled C++ header serves no Objective-C++; a unit that
            # reads nothing of Qt is compiled without it, to be linked; a
            # header on its own is given nothing of Qt before it.
            modules = () if unit.qt_free or alone else tuple(unit.qt_includes)
            prefix = (first(modules) if unit.options or unit.qt_free or alone
                      else (prefixes.get(modules) or first(modules)))
            command = (launcher + [str(compiler)] + base + unit.options + (unit.warnings if warnings else ["-w"])
                       + unit.defines
                       + [f"-I{i}" for i in unit.includes] + [f"-I{config}"] + qt_flags(unit)
                       + prefix
                       + ["-c", str(source), "-o", str(object_of(label))])
            return f"{target}, Qt {qt.name}: {label}", command

        mocs_by_folder = {}
        for unit in moc_headers_for[is_floor] + [u for u in shared if INCLUDED_MOC.search(u.source.read_text())]:
            is_header = unit.source.suffix == ".h"
            name = f"moc_{unit.source.stem}.cpp" if is_header else f"{unit.source.stem}.moc"
            command = (qt.moc + [f"--include={predefs}"] + unit.defines + [f"-I{i}" for i in unit.includes]
                       + [f"-I{qt.include / q}" for q in unit.qt_includes] + [str(unit.source), "-o", str(config / name)])
            result = run(command)
            if result.returncode:
                failures.append((f"{target}, Qt {qt.name}: moc {unit.source.relative_to(root)}", result.stderr))
            elif is_header:
                mocs_by_folder.setdefault(unit.source.parent, (unit, []))[1].append(name)
        if any(p is None for p in prefixes.values()):
            return [], [], failures
        jobs = [compile_job(str(u.source.relative_to(root)), u.source, u, True) for u in sources]
        # As AUTOMOC compiles them: a folder's moc output in one unit, quiet as
        # the build keeps the code Qt generates.
        for folder, (unit, names) in mocs_by_folder.items():
            label = f"{folder.relative_to(root)}/moc output"
            mocs = config / (label.replace("/", "_") + ".cpp")
            mocs.write_text("".join(f'#include "{n}"\n' for n in sorted(names)))
            jobs.append(compile_job(label, mocs, unit, False))
        # Each header on its own, where nothing of Qt is included before it.
        if not precompiled:
            for header in headers_for[is_floor]:
                label = str(header.source.relative_to(root))
                alone = config / "headers" / (label.replace("/", "_") + ".cpp")
                alone.parent.mkdir(exist_ok=True)
                text = f'#include "{header.source}"\n'
                if not alone.exists() or alone.read_text() != text:
                    alone.write_text(text)
                jobs.append(compile_job(f"{label} on its own", alone, header, True, alone=True))
        # What reads nothing of Qt is linked, against the macOS SDK's
        # libSystem that Zig ships, so that an undefined symbol fails: an
        # executable of it alone that links no library (the probe agent) as
        # that executable, the Qt-free part of a library (the engine's process
        # set-up, the dot field's arithmetic) as a library of its own. The C++
        # library is LLVM's libc++, which Zig builds for each target once
        # into a cache of its own.
        # A Qt-free part that calls into its library's Qt-using part would
        # fail here on that call: keep such code in a Qt-free file of its own.
        links = []
        shutil.rmtree(config / "linked", ignore_errors=True)
        if is_floor:
            by_target = {}
            for unit in shared:
                by_target.setdefault(unit.target, []).append(unit)
            for name, target_units in sorted(by_target.items()):
                kind = built.get(name)
                free = [u for u in target_units if u.qt_free]
                if not kind or not free or (kind["executable"] and (kind["libraries"] or free != target_units)):
                    continue
                labels = [f"{target}, Qt {qt.name}: {u.source.relative_to(root)}" for u in free]
                output = config / "linked" / (name if kind["executable"] else f"lib{name}-qt-free.dylib")
                output.parent.mkdir(exist_ok=True)
                command = ([str(compiler), "-target", target] + ([] if kind["executable"] else ["-shared"])
                           + [str(object_of(str(u.source.relative_to(root)))) for u in free] + ["-o", str(output)])
                what = name if kind["executable"] else f"{name}'s Qt-free part ({', '.join(u.source.name for u in free)})"
                links.append((f"{target}: link {what}", command, labels))
        return jobs, links, failures

    qts = the_qts(cache, floor)
    # The floor's pass for arm64 without a precompiled header; the others with.
    configs = [(qt, target, not (qt is qts[-1] and target == TARGETS[0])) for qt in qts for target in TARGETS]
    jobs, failures = [], [("Qt Widgets", fault) for fault in brought_widgets(root, build, [*units.values(), *mac_only])]
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, options.jobs)) as pool:
        links = []
        for config_jobs, config_links, config_failures in pool.map(lambda c: prepare(*c), configs):
            jobs += config_jobs
            links += config_links
            failures += config_failures

    # Zig's libc++ and compiler-rt for each target, built on the first link
    # and kept for the next; the links themselves are small. Past a size that
    # only many Zig versions or targets reach, it starts again.
    link_cache = cache / "zig-link-cache"
    if sum(f.stat().st_size for f in link_cache.rglob("*") if f.is_file()) > 1 << 30:
        shutil.rmtree(link_cache, ignore_errors=True)
    link_environment = dict(environment, ZIG_GLOBAL_CACHE_DIR=str(link_cache), ZIG_LOCAL_CACHE_DIR=str(link_cache))

    def link_one(label, command):
        result = run(command, cwd=root, env=link_environment)
        return label, result.returncode, result.stdout + result.stderr

    def compile_one(job):
        label, command = job
        result = run(command, cwd=root, env=environment)
        return label, result.returncode, result.stdout + result.stderr

    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, options.jobs)) as pool:
        for label, status, output in pool.map(compile_one, jobs):
            if status:
                failures.append((label, output))
        # Once their objects are there: a link of what failed to compile
        # would only repeat the failure.
        failed = {label for label, _ in failures}
        linkable = [(label, command) for label, command, inputs in links if not failed.intersection(inputs)]
        for label, status, output in pool.map(lambda job: link_one(*job), linkable):
            if status:
                failures.append((label, output))
    shutil.rmtree(zig_cache, ignore_errors=True)
    # Precompiled headers of Qt header sets no longer included, or of a Qt
    # gone, are left by every change of them; other checkouts may still use
    # theirs, so only those unused for a week go.
    for old in (cache / "pch").glob("*.pch"):
        if time.time() - old.stat().st_mtime > 7 * 24 * 3600:
            old.unlink(missing_ok=True)
            old.with_suffix(".h").unlink(missing_ok=True)
    elapsed = time.monotonic() - started
    for label, output in failures:
        print(f"--- {label}\n{output}", file=sys.stderr)
    summary = (f"{len(units)} translation units Linux shares and {len(mac_only)} Mac-only files "
               f"({len(headers_for[True])} headers on their own, {len(moc_headers_for[True])} headers' moc output, "
               f"{len(links) // len(TARGETS)} links) for "
               f"{' and '.join(TARGETS)}, against {' and '.join(f'Qt {qt.name}' for qt in qts)}, in {elapsed:.0f} s")
    if failures:
        print(f"macOS compile check: {len(failures)} failed of {summary}", file=sys.stderr)
        return 1
    print(f"macOS compile check: clean, {summary}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
