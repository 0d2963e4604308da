#!/usr/bin/env python3
"""Lists the project's own functions that none of the three programs reaches, and checks that
docs/architecture.md gives each of them its verdict.

It links the programs of the sanitizer build tree (out-asan, as test.sh makes it: every function
in its own section, nothing inlined) again into a temporary folder, with unused-section removal:
a function is unreached when a project library or object on a program's link line defines it and
no relinked program keeps it, the members of a library that a link never loads included. Only
the project's own functions count: not instances of library templates (std, Qt), not what the
compiler or moc makes (thunks, meta-object calls), not lambdas and file-local functions, which
go with what holds them, and not constructors, destructors and assignments, which go with their
class. Overloads are told apart by their parameters.

Usage: unused-functions.py [BUILD_DIR]                 prints the names, one a line, sorted
       unused-functions.py [BUILD_DIR] --check DOC     fails naming every unreached function the
                                                       doc's list lacks, and every function the
                                                       list names that a program reaches

The list is the table of the section "Operations that no program calls": in each row the
second cell names the functions in backticks, each qualified or relative to the scope that the
first cell gives in backticks; `Scope::*` names every function of a scope. A name alone stands for
every overload of it, and is wrong when a program reaches one of them; where only some overloads
are unreached, each is named with its parameters as the check prints them: `Name(int, bool)`,
with std::string and std::string_view written so. The other cells are free text.
"""
import concurrent.futures
import re
import shlex
import subprocess
import sys
import tempfile
from pathlib import Path

PROGRAMS = ("vrkdesign", "QNScriptEditor", "vrkcrashreport")
SECTION = "## Operations that no program calls"
# Scopes of the libraries the project uses, whose inline functions its objects instantiate.
FOREIGN = re.compile(r"^(std|__gnu_cxx|__cxxabiv1|testing|Qt\w*|QtPrivate|QtMetaTypePrivate|QtMetaContainerPrivate"
                     r"|Q(?!N$)[A-Z]\w*|q[A-Z]\w*|Qsci\w*|Magick\w*|Hunspell\w*|operator\b.*|_\w*|lua\w*)$")
# What moc writes for each class with Q_OBJECT: it goes with its class.
MOC_MADE = re.compile(r"::(qt_metacall|qt_metacast|qt_static_metacall|metaObject|staticMetaObject)$")


def special_member(key: str) -> bool:
    """A constructor, destructor or assignment: it goes with its class, whose other members
    show whether anything uses it."""
    parts = key.split("::")
    last = parts[-1]
    return last.startswith(("~", "operator=")) or (len(parts) > 1 and last == parts[-2])


def run(args: list[str], cwd: Path | None = None, data: str | None = None) -> str:
    done = subprocess.run(args, cwd=cwd, input=data, capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError(f"{shlex.join(args[:3])}... failed: {done.stderr.strip()[-2000:]}")
    return done.stdout


def link_command(build: Path, program: str) -> list[str]:
    """The words of the command that links PROGRAM in BUILD (run from BUILD)."""
    last = run(["ninja", "-C", str(build), "-t", "commands", program]).strip().splitlines()[-1]
    # CMake writes ": && LINK && :", with any post-build step after a further "&&".
    for part in last.split(" && "):
        words = shlex.split(part)
        if "-o" in words and words[words.index("-o") + 1] == f"bin/{program}":
            return words
    raise RuntimeError(f"{build} has no link command for bin/{program}: configure and build it first")


def relink(build: Path, program: str, folder: Path) -> tuple[list[Path], Path]:
    """Links PROGRAM again into FOLDER with unused-section removal; gives the project's inputs
    on its link line and the relinked program."""
    words = link_command(build, program)
    words[words.index("-o") + 1] = str(folder / program)
    # The program's own map file stays as the build wrote it.
    words = [w for w in words if not w.startswith("-Wl,-Map=")]
    # The linker the build used, so that the list is the same on every machine.
    words[1:1] = ["-Wl,--gc-sections", "-Wl,--strip-debug"]
    run(words, cwd=build)
    inputs = []
    for word in words:
        if word.endswith((".a", ".o")) and not word.startswith("-"):
            path = (build / word).resolve()
            if path.is_relative_to(build.resolve()):
                inputs.append(path)
    return inputs, folder / program


def defined(paths: list[Path], kinds: str) -> set[str]:
    """The symbols of the kinds (nm's letters) that the objects or archives define."""
    names = set()
    for line in run(["nm", "--defined-only", "-P", *map(str, paths)]).splitlines():
        parts = line.split()
        if len(parts) >= 2 and parts[1] in kinds and not parts[0].endswith(":"):
            names.add(parts[0])
    return names


def demangle(names: list[str]) -> dict[str, str]:
    out = run(["c++filt"], data="\n".join(names) + "\n").splitlines()
    return dict(zip(names, out))


def without_brackets(text: str, open_char: str, close_char: str) -> str:
    """TEXT without its bracketed parts, nested ones included."""
    out, depth = [], 0
    for c in text:
        if c == open_char:
            depth += 1
        elif c == close_char:
            depth -= 1
        elif depth == 0:
            out.append(c)
    return "".join(out)


# How c++filt spells the standard strings, and how the list writes them.
STD_SPELLINGS = (("std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >", "std::string"),
                 ("std::basic_string_view<char, std::char_traits<char> >", "std::string_view"))


def parameters_of(demangled: str) -> str:
    """The parameter list of a demangled function, with what follows it (const, &), in the
    list's spelling; empty for a name without one."""
    depth = 0
    for i, c in enumerate(demangled):
        if c == "<":
            depth += 1
        elif c == ">":
            depth -= 1
        elif c == "(" and depth == 0 and not demangled[:i].endswith("operator"):
            params = demangled[i:]
            for long_form, short_form in STD_SPELLINGS:
                params = params.replace(long_form, short_form)
            return params
    return ""


def same_parameters(a: str, b: str) -> bool:
    return a.replace(" ", "") == b.replace(" ", "")


def key_of(demangled: str) -> str | None:
    """The qualified name without parameters, template arguments and qualifiers; None for what
    goes with another function or is not written in the project's sources."""
    demangled = demangled.replace("[abi:cxx11]", "")
    if any(mark in demangled for mark in ("{lambda", "(anonymous namespace)", "[clone", "thunk to ", "_GLOBAL__",
                                          "{unnamed type")):
        return None
    name, depth = demangled, 0
    for i, c in enumerate(name):
        if c == "<":
            depth += 1
        elif c == ">":
            depth -= 1
        elif c == "(" and depth == 0 and not name[:i].endswith("operator"):
            name = name[:i]
            break
    if ")" in name:
        return None  # a function-local entity
    if "operator" not in name.rsplit("::", 1)[-1]:
        name = without_brackets(name, "<", ">")
    name = name.strip()
    if " " in name.rsplit("::", 1)[0]:
        name = name.split(" ")[-1]  # a return type written before a template's name
    return name


def functions(build: Path) -> tuple[set[tuple[str, str]], set[tuple[str, str]]]:
    """The project's own functions as (name, parameters): those no program reaches, and all."""
    with tempfile.TemporaryDirectory(prefix="unused-functions-") as folder:
        with concurrent.futures.ThreadPoolExecutor(len(PROGRAMS)) as pool:
            links = list(pool.map(lambda p: relink(build, p, Path(folder)), PROGRAMS))
        inputs = sorted({path for paths, _ in links for path in paths})
        strong, weak = defined(inputs, "T"), defined(inputs, "W")
        kept = set().union(*(defined([program], "TtWw") for _, program in links))
    names = demangle(sorted(strong | weak))
    keys = {mangled: key_of(names[mangled]) for mangled in names}
    own = {key.split("::")[0] for mangled, key in keys.items() if key and mangled in strong}
    every, unreached_functions = set(), set()
    for mangled, key in keys.items():
        if not key or FOREIGN.match(key.split("::")[0]) or MOC_MADE.search(key) or special_member(key):
            continue
        # An inline function counts when it belongs to a scope of the project's own.
        if mangled in strong or key.split("::")[0] in own:
            function = (key, parameters_of(names[mangled].replace("[abi:cxx11]", "")))
            every.add(function)
            if mangled not in kept:
                unreached_functions.add(function)
    # An inline function compiled into several objects is kept where one program keeps it.
    reached = every - unreached_functions
    return unreached_functions - reached, every


def labels(unreached_functions: set[tuple[str, str]], every: set[tuple[str, str]]) -> list[str]:
    """How the list names each unreached function: by name, with its parameters where the name
    has overloads."""
    overloads = {}
    for name, params in every:
        overloads.setdefault(name, set()).add(params)
    return sorted(name if len(overloads[name]) == 1 else name + params for name, params in unreached_functions)


def listed(doc: str) -> list[tuple[str, str, list[str]]]:
    """The names the doc's list gives, each with the forms a function's name may take for it."""
    start = doc.index(SECTION)
    end = doc.find("\n## ", start + len(SECTION))
    entries = []
    for line in doc[start:end if end >= 0 else len(doc)].splitlines():
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        if not line.startswith("|") or len(cells) < 2:
            continue
        scopes = re.findall(r"`([^`]+)`", cells[0])
        for name in re.findall(r"`([^`]+)`", cells[1]):
            bare, params = name, ""
            if "(" in name and not name.startswith("operator"):
                bare, params = name[:name.index("(")], name[name.index("("):]
            entries.append((name, params, [f"{scope}::{bare}" for scope in scopes] + [bare]))
    return entries


def matches(key: str, form: str) -> bool:
    if form.endswith("::*"):
        return key.startswith(form[:-1]) or ("::" + form[:-1]) in key
    return key == form or key.endswith("::" + form)


def check(unreached_functions: set[tuple[str, str]], every: set[tuple[str, str]], doc_path: Path) -> int:
    entries = listed(doc_path.read_text())
    reached = every - unreached_functions

    def names(entry_params: str, forms: list[str], key: str, params: str) -> bool:
        return any(matches(key, form) for form in forms) and (not entry_params or same_parameters(entry_params, params))

    faults = []
    for key, params in sorted(unreached_functions):
        covered = False
        for _, entry_params, forms in entries:
            if names(entry_params, forms, key, params):
                # A name alone covers an overload only when no overload of it is reached.
                covered = bool(entry_params) or not any(k in forms for k, _ in reached)
                if covered:
                    break
        if not covered:
            faults.append(f"{key}{params}: no program calls it and {doc_path} does not list it")
    for name, entry_params, forms in entries:
        if not any(names(entry_params, forms, key, params) for key, params in unreached_functions):
            faults.append(f"{name}: {doc_path} lists it as called by no program, but a program reaches it "
                          "(or it is gone)")
        elif not entry_params:
            # A name alone is wrong when the very function it names, by its scope, has a reached
            # overload; a function of the same name in another scope is another function.
            for key, params in sorted(reached):
                if key in forms:
                    faults.append(f"{name}: {doc_path} lists every overload, but a program reaches "
                                  f"{key}{params}; name the others with their parameters")
    for fault in faults:
        print(fault, file=sys.stderr)
    print(f"{len(unreached_functions)} functions no program calls; the list of {doc_path} is "
          f"{'true' if not faults else 'wrong in ' + str(len(faults)) + ' places'}")
    return 1 if faults else 0


def main(argv: list[str]) -> int:
    args = list(argv)
    doc = None
    if "--check" in args:
        i = args.index("--check")
        if i + 1 >= len(args):
            print(__doc__, file=sys.stderr)
            return 2
        doc = Path(args[i + 1])
        del args[i:i + 2]
    if len(args) > 1:
        print(__doc__, file=sys.stderr)
        return 2
    build = Path(args[0] if args else "out-asan")
    try:
        unreached_functions, every = functions(build)
    except (RuntimeError, OSError) as error:
        print(f"unused-functions: {error}", file=sys.stderr)
        return 2
    if doc is None:
        print("\n".join(labels(unreached_functions, every)))
        return 0
    return check(unreached_functions, every, doc)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
