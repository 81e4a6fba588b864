#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fails when a file under SRC includes a header of a folder beside or above its own, or
a Qt header outside gui/. The order is SRC/layers.txt; every folder of SRC must be in it."""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
QT_HEADER = re.compile(r"^(Qt[A-Za-z]*/|Q[A-Z][A-Za-z]*(\.h)?$|qcustomplot\.h$)")
QT_FOLDER = "gui"


def read_order(path):
    """Each folder's level: 0 for the bottom line, counting up."""
    lines = [line.split() for line in path.read_text().splitlines()
             if line.strip() and not line.lstrip().startswith("#")]
    return {folder: level for level, line in enumerate(reversed(lines)) for folder in line}


def problems(src):
    level = read_order(src / "layers.txt")
    for folder in sorted(p.name for p in src.iterdir() if p.is_dir()):
        if folder not in level:
            yield f"{folder}/: not in layers.txt"
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        name = path.relative_to(src)
        own = name.parts[0]
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            header = match.group(2)
            if QT_HEADER.match(header):
                if own != QT_FOLDER:
                    yield f"{name}:{number}: Qt header {header} outside {QT_FOLDER}/"
                continue
            target = header.split("/")[0]
            if match.group(1) == '"' and "/" in header and target != own and target in level:
                if own in level and level[target] >= level[own]:
                    where = "beside" if level[target] == level[own] else "above"
                    yield f"{name}:{number}: {header} is {where} {own}/"


def main():
    src = pathlib.Path(sys.argv[1])
    found = list(problems(src))
    for problem in found:
        print(problem)
    print(f"{len(found)} problems")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
