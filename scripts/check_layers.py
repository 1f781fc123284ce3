#!/usr/bin/env python3
"""Checks the folder graph of src/ and tools/ against the includes.

usage: check_layers.py LAYERS_TXT ROOT

LAYERS_TXT is written by CMake: one unit a line, "name path links...", where path (below ROOT) is
a folder of src/ (a library), a folder of tools/ (all the targets defined there) or one file (the
program's entry routine); links that are no unit are external libraries and play no part. A file
belongs to the unit with the longest matching path. An include names the file beside the one that
includes it, else one below src/ or tools/, else a file of that name in a tools/ folder. It must be
of the file's own unit or of one the unit lists directly: leaning on what a dependency happens to
link is not enough. Each listed unit must be included somewhere, and the graph must have no cycle.
Folders with no unit in this configuration (the web host in a native build, the tools in the
browser build) are skipped and named.
"""
import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
TREES = ("src", "tools")


def read_units(path):
    units = {}
    for line in Path(path).read_text().splitlines():
        fields = line.split()
        if fields:
            units[fields[0]] = (fields[1], fields[2:])
    return {name: (path, [dep for dep in links if dep in units]) for name, (path, links) in units.items()}


def owner(relative, units):
    """The unit whose path is the longest prefix of `relative` (a path below ROOT), or None."""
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


def resolver(root, files):
    """The files below root an include of `header` from `file` may land on, as the compiler
    looks: beside the file first, then the trees, then the tools' folders, which the tools put
    on their include paths. None for a header outside them (the system's)."""
    by_name = {}
    for file in files:
        if file.startswith("tools/"):
            by_name.setdefault(file.rsplit("/", 1)[-1], []).append(file)

    def resolve(file, header):
        beside = (root / file).parent / header
        if beside.is_file():
            return [beside.resolve().relative_to(root.resolve()).as_posix()]
        for tree in TREES:
            if (root / tree / header).is_file():
                return [f"{tree}/{header}"]
        return by_name.get(header)

    return resolve


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    units = read_units(sys.argv[1])
    root = Path(sys.argv[2])
    errors = []
    cycle = find_cycle(units)
    if cycle:
        errors.append("cycle: " + " -> ".join(cycle))

    files = sorted(p.relative_to(root).as_posix() for tree in TREES for p in (root / tree).rglob("*")
                   if p.suffix in (".h", ".cpp"))
    resolve = resolver(root, files)
    skipped = set()
    checked = 0
    included = {name: set() for name in units}
    for file in files:
        unit = owner(file, units)
        if unit is None:
            skipped.add("/".join(file.split("/")[:2]))
            continue
        checked += 1
        for header in INCLUDE.findall((root / file).read_text(errors="replace")):
            found = resolve(file, header)
            if found is None:
                continue
            if len(found) > 1:
                errors.append(f"{file} includes {header}, which names {' and '.join(found)}")
                continue
            target = owner(found[0], units)
            included[unit].add(target)
            if target is None:
                errors.append(f"{file} includes {header}, which no unit of this build holds")
            elif target != unit and target not in units[unit][1]:
                errors.append(f"{file} includes {header}, but {unit} does not link {target}")

    for name, (_, deps) in units.items():
        errors += [f"{name} lists {dep} but includes nothing of it" for dep in deps if dep not in included[name]]

    for error in errors:
        print(error)
    note = f" (not built here: {', '.join(sorted(skipped))})" if skipped else ""
    print(f"{checked} files, {len(units)} units{note}: "
          + (f"{len(errors)} problem(s)" if errors else "the includes and the declared links agree"))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
