#!/usr/bin/env python3
"""Lists the project's own functions that none of the three programs reaches, and checks that
docs/architecture.md gives each of them its verdict.

The programs of BUILD_DIR must be linked with unused-section removal (compiled with
-ffunction-sections and linked with --gc-sections, as tools/unused-functions.sh builds them):
a function is unreached when it is defined in a project library or object that a program's link
names, and no program keeps it. Only functions of the project's own classes, namespaces and
free functions count; instances of library templates (std, Qt) and lambdas inside an unreached
function go with what holds them.

Usage: unused-functions.py BUILD_DIR                 prints the names, one a line
       unused-functions.py BUILD_DIR --check DOC     fails naming every unreached function that
                                                     the doc's section does not list

A name is listed when the section "Operations that no program calls" holds it in backticks,
or a table row whose first cell is a backticked scope holds its last part in backticks
(`CQNXMLDocument` ... `RemoveElem`), or the section holds `Scope::*` for its whole scope.
"""
import re
import shlex
import subprocess
import sys
from pathlib import Path

PROGRAMS = ["vrkdesign", "QNScriptEditor", "vrkcrashreport"]
SECTION = "## Operations that no program calls"
FOREIGN = re.compile(r"^(std|__gnu_cxx|__cxxabiv1|testing|Qt\w*|QtPrivate|QtMetaContainerPrivate|Q[A-Z]\w*|q[A-Z]\w*"
                     r"|operator\b.*|_\w*|lua\w*|png_\w*|jpeg_\w*|TIFF\w*)$")


def link_inputs(build: Path, program: str) -> list[Path]:
    """The project's archives and objects on the program's link line."""
    commands = subprocess.run(["ninja", "-C", str(build), "-t", "commands", program], check=True,
                              capture_output=True, text=True).stdout.strip().splitlines()
    inputs = []
    for arg in shlex.split(commands[-1]):
        if arg.endswith((".a", ".o")):
            path = (build / arg).resolve()
            if path.is_relative_to(build.resolve()):
                inputs.append(path)
    return inputs


def text_symbols(path: Path, kinds: str) -> set[str]:
    out = subprocess.run(["nm", "--defined-only", "--no-sort", str(path)], check=True, capture_output=True,
                         text=True).stdout
    names = set()
    for line in out.splitlines():
        parts = line.split()
        if len(parts) == 3 and parts[1] in kinds:
            names.add(parts[2])
    return names


def demangle(names: list[str]) -> dict[str, str]:
    out = subprocess.run(["c++filt"], input="\n".join(names), check=True, capture_output=True, text=True).stdout
    return dict(zip(names, out.splitlines()))


def strip_brackets(text: str, open_char: str, close_char: str) -> str:
    """The text without every bracketed part (nested ones included)."""
    out, depth = [], 0
    for c in text:
        if c == open_char:
            depth += 1
        elif c == close_char:
            depth -= 1
        elif depth == 0:
            out.append(c)
    return "".join(out)


def key_of(demangled: str) -> str | None:
    """The qualified name without parameters, template arguments and qualifiers; None for what
    goes with another function (lambdas, local classes, clones)."""
    if "{lambda" in demangled or "(anonymous namespace)" in demangled or "[clone" in demangled:
        return None
    name = demangled
    # Cut the parameter list: the last top-level "(" that follows the name.
    depth, cut = 0, None
    for i, c in enumerate(name):
        if c == "<":
            depth += 1
        elif c == ">":
            depth -= 1
        elif c == "(" and depth == 0 and not name[:i].endswith("operator"):
            cut = i
            break
    if cut is not None:
        name = name[:cut]
    if "::" in name and ")" in name.split("::")[0]:
        return None  # a function-local entity
    if not name.rsplit("::", 1)[-1].startswith("operator"):
        name = strip_brackets(name, "<", ">")
    return name.strip()


def unreached(build: Path) -> list[str]:
    defined, weak, kept = set(), set(), set()
    for program in PROGRAMS:
        for path in link_inputs(build, program):
            defined |= text_symbols(path, "T")
            weak |= text_symbols(path, "W")
        kept |= text_symbols(build / "bin" / program, "TtWw")
    strong = demangle(sorted(defined))
    scopes = {key.split("::")[0] for key in map(key_of, strong.values()) if key}
    candidates = dict(strong)
    # Inline functions and members defined in the project's headers count too; instances of
    # library templates do not.
    for mangled, name in demangle(sorted(weak - defined)).items():
        key = key_of(name)
        if key and key.split("::")[0] in scopes:
            candidates[mangled] = name
    keys = set()
    for mangled, name in candidates.items():
        if mangled in kept:
            continue
        key = key_of(name)
        if key and not FOREIGN.match(key.split("::")[0]):
            keys.add(key)
    return sorted(keys)


def listed(doc: str) -> tuple[set[str], set[str]]:
    """The names and whole scopes the doc's section lists."""
    start = doc.index(SECTION)
    end = doc.find("\n## ", start + len(SECTION))
    section = doc[start:end if end >= 0 else len(doc)]
    names, scopes = set(), set()
    for line in section.splitlines():
        tokens = re.findall(r"`([^`]+)`", line)
        for token in tokens:
            if token.endswith("::*"):
                scopes.add(token[:-3])
            else:
                names.add(token)
        cells = line.split("|")
        if line.startswith("|") and len(cells) > 2:
            first = re.findall(r"`([^`]+)`", cells[1])
            for scope in first:
                for token in re.findall(r"`([^`]+)`", "|".join(cells[2:])):
                    names.add(scope + "::" + token)
    return names, scopes


def missing(keys: list[str], doc: str) -> list[str]:
    names, scopes = listed(doc)
    return [k for k in keys if k not in names and not any(k.startswith(s + "::") for s in scopes)]


def main() -> int:
    if len(sys.argv) not in (2, 4) or (len(sys.argv) == 4 and sys.argv[2] != "--check"):
        print(__doc__, file=sys.stderr)
        return 2
    keys = unreached(Path(sys.argv[1]))
    if len(sys.argv) == 2:
        print("\n".join(keys))
        return 0
    doc = Path(sys.argv[3]).read_text()
    absent = missing(keys, doc)
    for key in absent:
        print(f"{key}: no program calls it and {sys.argv[3]} does not list it", file=sys.stderr)
    print(f"{len(keys)} functions no program calls, {len(keys) - len(absent)} of them listed")
    return 1 if absent else 0


if __name__ == "__main__":
    sys.exit(main())
