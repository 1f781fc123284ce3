#!/usr/bin/env python3
"""Checks the folder graph of src/ against the includes.

usage: check_layers.py LAYERS_TXT SRC_DIR

LAYERS_TXT is written by CMake: one unit a line, "name path links...", where path is a folder of
src/ (a library) or one file (the program's entry routine); links that are no unit are external
libraries and play no part. A file belongs to the unit with the
longest matching path. Every `#include "folder/..."` of a src/ header must name the file's own
unit or one it lists directly: leaning on what a dependency happens to link is not enough.
Each listed unit must be included somewhere, and the graph must have no cycle. Folders with no unit in this configuration (the web host
in a native build) are skipped and named.
"""
import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def read_units(path):
    units = {}
    for line in Path(path).read_text().splitlines():
        fields = line.split()
        if fields:
            units[fields[0]] = (fields[1], fields[2:])
    return {name: (path, [dep for dep in links if dep in units]) for name, (path, links) in units.items()}


def owner(relative, units):
    """The unit whose path is the longest prefix of `relative` (a path below src/), or None."""
    best, best_len = None, -1
    for name, (path, _) in units.items():
        if relative == path or relative.startswith(path + "/"):
            if len(path) > best_len:
                best, best_len = name, len(path)
    return best


def find_cycle(units):
    state = {}

    def visit(name, trail):
        state[name] = "open"
        for dep in units[name][1]:
            if state.get(dep) == "open":
                return trail + [name, dep]
            if dep not in state:
                cycle = visit(dep, trail + [name])
                if cycle:
                    return cycle
        state[name] = "done"
        return None

    for name in units:
        if name not in state:
            cycle = visit(name, [])
            if cycle:
                return cycle
    return None


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    units = read_units(sys.argv[1])
    src = Path(sys.argv[2])
    errors = []
    cycle = find_cycle(units)
    if cycle:
        errors.append("cycle: " + " -> ".join(cycle))

    skipped = set()
    included = {name: set() for name in units}
    files = sorted(p for p in src.rglob("*") if p.suffix in (".h", ".cpp"))
    for file in files:
        relative = file.relative_to(src).as_posix()
        unit = owner(relative, units)
        if unit is None:
            skipped.add(relative.split("/")[0])
            continue
        for header in INCLUDE.findall(file.read_text(errors="replace")):
            if not (src / header).is_file():
                continue  # a file of the same folder by plain name, or outside src/
            target = owner(header, units)
            included[unit].add(target)
            if target is None:
                errors.append(f"src/{relative} includes {header}, which no unit of this build holds")
            elif target != unit and target not in units[unit][1]:
                errors.append(f"src/{relative} includes {header}, but {unit} does not link {target}")

    for name, (_, deps) in units.items():
        errors += [f"{name} lists {dep} but includes nothing of it" for dep in deps if dep not in included[name]]

    for error in errors:
        print(error)
    note = f" (not built here: {', '.join(sorted(skipped))})" if skipped else ""
    print(f"{len(files)} files, {len(units)} units{note}: "
          + (f"{len(errors)} problem(s)" if errors else "the includes and the declared links agree"))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
