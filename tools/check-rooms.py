#!/usr/bin/env python3
"""Fails when a room of InstallKorvane/ includes a header, or uses a QML type,
of a room above it.

The rooms, from the bottom up: the engine, style, art, controls, screens, app.
A room may use its own files and those of any room below it, never one above:
the theme knows no control, a control knows no screen, and only the
application knows every room. Prints each use that points up, with its file
and line, and exits 1 when there is one.
"""

import pathlib
import re
import sys

ROOMS = ["engine", "style", "art", "controls", "screens", "app"]
SOURCE = pathlib.Path(__file__).resolve().parent.parent / "InstallKorvane"
# The engine's types as QML sees them are registered by the application, but
# are the engine's: every room may use them.
ENGINE_FACE = pathlib.PurePath("app/engine_types.h")

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
QML_REGISTERED = re.compile(r"\bclass\s+(\w+)\b[^;{]*\{(?:(?!\n\};).)*?\bQML_(?:ELEMENT|NAMED_ELEMENT\((\w+)\))", re.S)
QML_COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)
QML_STRING = re.compile(r'"(?:\\.|[^"\\])*"|\'(?:\\.|[^\'\\])*\'')


def room_of(path: pathlib.Path) -> str | None:
    if path.relative_to(SOURCE) == ENGINE_FACE:
        return "engine"
    parts = path.relative_to(SOURCE).parts
    return parts[0] if len(parts) > 1 and parts[0] in ROOMS else None


def main() -> int:
    files = [p for p in SOURCE.rglob("*") if p.is_file() and room_of(p)]
    header_room = {p.name: room_of(p) for p in files if p.suffix == ".h"}
    type_room: dict[str, str] = {}
    for p in files:
        if p.suffix == ".qml":
            type_room[p.stem] = room_of(p)
        elif p.suffix == ".h":
            for match in QML_REGISTERED.finditer(p.read_text()):
                type_room[match.group(2) or match.group(1)] = room_of(p)
    uses_type = re.compile(r"\b(" + "|".join(sorted(type_room, key=len, reverse=True)) + r")\b")

    faults = []
    for p in sorted(files):
        here = ROOMS.index(room_of(p))
        text = p.read_text()
        if p.suffix in (".h", ".cpp", ".mm"):
            for number, line in enumerate(text.splitlines(), 1):
                match = INCLUDE.match(line)
                name = match and pathlib.PurePath(match.group(1)).name
                if name in header_room and ROOMS.index(header_room[name]) > here:
                    faults.append(f"{p.relative_to(SOURCE.parent)}:{number}: includes {name} "
                                  f"of {header_room[name]}/, a room above {room_of(p)}/")
        elif p.suffix == ".qml":
            code = QML_STRING.sub('""', QML_COMMENT.sub(lambda m: "\n" * m.group().count("\n"), text))
            for number, line in enumerate(code.splitlines(), 1):
                for name in uses_type.findall(line):
                    if ROOMS.index(type_room[name]) > here:
                        faults.append(f"{p.relative_to(SOURCE.parent)}:{number}: uses {name} "
                                      f"of {type_room[name]}/, a room above {room_of(p)}/")
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
