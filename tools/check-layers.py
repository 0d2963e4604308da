#!/usr/bin/env python3
"""Checks that the source folders form one-way layers.

Fails on an include or a library link from a folder to one above it, on an include cycle
between folders, on Qt outside the window folders, on a source folder that has no place in the
table below, and on a top-level CMakeLists.txt that adds folders out of layer order.

Fails too on an include of a header that only serves to cross to the host (files, programs,
libraries by name; Qt's file classes in any spelling) in program code outside platform/ (tests,
fuzz targets, benchmarks and testsupport/ aside). Program text is code page 1252 and only
platform/ converts it for the host. The calls themselves are judged in the built objects by
tools/check-host-calls.py. A line of tools/host-calls-allowlist.txt ("path: <header>: reason")
lets one file keep one such include for its reason, as does a symbol of that Qt class granted to
the file there; a header entry that matches nothing fails too, so the list only shrinks.

Usage: tools/check-layers.py [SOURCE_ROOT]
"""
import os
import re
import sys

sys.dont_write_bytecode = True  # importing the allowlist reader leaves no cache in tools/
from host_allowlist import ALLOWLIST, is_header, read_allowlist

# Bottom to top. Within an ordered layer a folder may use the folders listed before it; the
# folders of an unordered layer may use each other as long as no cycle forms. Every ui/
# subfolder belongs to the windows layer whatever its parent.
LAYERS = [
    ("platform", True, ["platform"]),
    ("common", True, ["common"]),
    ("model base", True, ["model/base"]),
    ("records", True, ["builder/config", "settings", "settings/projectsettings", "screens", "actions", "codeedit",
                       "model", "settings/resources", "shell", "files", "importers", "importers/registry",
                       "importers/vbscan"]),
    ("document", True, ["model/document"]),
    ("engines", True, ["builder", "importers/report", "screenedit"]),
    ("windows and programs", False, ["platform/qt", "*/ui", "scripteditor", "designer"]),
]

# Folders that are not part of the program's layers: build helpers, shipped data, the
# stand-in setup runtime (its own Windows programs) and build trees.
IGNORED = {"cmake", "tools", "data", "runtime", "samples", ".git", ".ci", ".cache"}
# Subfolders that belong to the folder above them.
ATTACHED = {"tests", "fuzz", "bench", "plugin", "data", "seeds"}
# Test code may use the shared test-support library whatever its own layer.
TEST_SUPPORT = "testsupport"

SOURCE_EXT = (".h", ".hpp", ".c", ".cpp")
INCLUDE_RE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
QT_INCLUDE_RE = re.compile(r'^\s*#\s*include\s*<(Q[A-Za-z]|Qt|Qsci)')


def rank_table():
    """Maps each named folder (or '*/ui') to (layer index, position, ordered)."""
    table = {}
    for index, (_, ordered, folders) in enumerate(LAYERS):
        for position, folder in enumerate(folders):
            table[folder] = (index, position, ordered)
    return table


RANKS = rank_table()


def folder_of(path):
    """The layered folder that a root-relative file path belongs to, or None if ignored."""
    parts = path.split("/")
    if parts[0] in IGNORED or parts[0].startswith("out"):
        return None
    dirs = parts[:-1]
    while dirs and dirs[-1] in ATTACHED:
        dirs = dirs[:-1]
    if "ui" in dirs:
        return "/".join(dirs[: dirs.index("ui") + 1])
    for length in range(len(dirs), 0, -1):
        candidate = "/".join(dirs[:length])
        if candidate in RANKS or candidate == TEST_SUPPORT:
            return candidate
    return "/".join(dirs) if dirs else "."


def rank_of(folder):
    if folder.endswith("/ui") or folder == "ui":
        return RANKS["*/ui"]
    return RANKS.get(folder)


def allowed(src, dst):
    """Whether folder src may use folder dst (cycles are checked separately)."""
    if src == dst:
        return True
    a, b = rank_of(src), rank_of(dst)
    if a[0] != b[0]:
        return b[0] < a[0]
    if not a[2]:
        return True
    return b[1] < a[1]


def is_test_code(path):
    return any(p in ("tests", "fuzz", "bench") for p in path.split("/")[:-1])


def source_files(root):
    for dirpath, dirnames, filenames in os.walk(root):
        rel = os.path.relpath(dirpath, root)
        top = rel.split("/")[0]
        if rel != "." and (top in IGNORED or top.startswith("out")):
            dirnames[:] = []
            continue
        dirnames.sort()
        for name in sorted(filenames):
            if name.endswith(SOURCE_EXT):
                yield os.path.normpath(os.path.join(rel, name))


def find_cycle(edges):
    """One include cycle between folders as a list of folders, or None (iterative DFS)."""
    state = {}
    for start in sorted(edges):
        if start in state:
            continue
        stack = [(start, iter(sorted(edges.get(start, ()))))]
        path = [start]
        state[start] = 1
        while stack:
            node, children = stack[-1]
            child = next(children, None)
            if child is None:
                state[node] = 2
                stack.pop()
                path.pop()
            elif state.get(child) == 1:
                return path[path.index(child):] + [child]
            elif child not in state:
                state[child] = 1
                path.append(child)
                stack.append((child, iter(sorted(edges.get(child, ())))))
    return None


def check_includes(root, problems):
    edges = {}
    for path in source_files(root):
        src = folder_of(path)
        if src is None:
            continue
        if src != TEST_SUPPORT and rank_of(src) is None:
            problems.append(f"{path}: folder {src}/ has no layer; add it to tools/check-layers.py")
            continue
        qt_allowed = src == TEST_SUPPORT or rank_of(src)[0] == RANKS["*/ui"][0]
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                if not qt_allowed and QT_INCLUDE_RE.match(line):
                    problems.append(f"{path}:{number}: Qt outside a window folder: {line.strip()}")
                m = INCLUDE_RE.match(line)
                if not m:
                    continue
                target = m.group(1)
                if "/" not in target:
                    target = os.path.normpath(os.path.join(os.path.dirname(path), target))
                dst = folder_of(target)
                if dst is None or dst == src:
                    continue
                if dst == TEST_SUPPORT:
                    if not is_test_code(path) and src != TEST_SUPPORT:
                        problems.append(f"{path}:{number}: program code includes test support")
                    continue
                if rank_of(dst) is None:
                    problems.append(f"{path}:{number}: includes {target} from a folder without a layer")
                    continue
                if src == TEST_SUPPORT:
                    continue
                if not allowed(src, dst):
                    problems.append(f"{path}:{number}: {src}/ may not include {target} ({dst}/ lies above or beside it)")
                edges.setdefault(src, set()).add(dst)
    cycle = find_cycle(edges)
    if cycle:
        problems.append("include cycle between folders: " + " -> ".join(cycle))


# Headers whose only use is to cross to the host: only platform/ includes them. A header of
# the C library that descriptor work needs too (<unistd.h>, <sys/stat.h>, <fcntl.h>) is not
# refused here: tools/check-host-calls.py finds the calls that take a name in the built objects,
# which also see what no spelling shows (a header brought in by another, a macro, a call split
# over lines). This check names the line before anything is built.
HOST_HEADERS = {"filesystem", "fstream", "dirent.h", "spawn.h", "ftw.h", "fts.h", "sys/statvfs.h", "sys/vfs.h"}
# Qt's file, process and library classes, in every spelling of their headers (<QFile>,
# <QtCore/QFile>, <qfile.h>, <QtCore/qfile.h>).
QT_HOST_CLASSES = ["QFile", "QFileDevice", "QDir", "QFileInfo", "QSaveFile", "QTemporaryFile", "QTemporaryDir",
                   "QDirIterator", "QDirListing", "QProcess", "QLockFile", "QStorageInfo", "QFileSystemWatcher",
                   "QFileSystemModel", "QLibrary", "QPluginLoader", "QSettings", "QStandardPaths"]
QT_HOST_HEADERS = {name.lower(): name for name in QT_HOST_CLASSES}
ANGLE_INCLUDE_RE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')
QT_HEADER_RE = re.compile(r"^(?:Qt\w+/)?(\w+?)(?:\.h)?$")


def host_header(line):
    """The host header a line includes, as an allowlist key ("<QFile>"), or None."""
    m = ANGLE_INCLUDE_RE.match(line)
    if not m:
        return None
    header = m.group(1)
    if header in HOST_HEADERS:
        return f"<{header}>"
    q = QT_HEADER_RE.match(header)
    if q and q.group(1).lower() in QT_HOST_HEADERS:
        return f"<{QT_HOST_HEADERS[q.group(1).lower()]}>"
    return None


def may_cross_to_host(path):
    parts = path.split("/")
    return parts[0] in ("platform", TEST_SUPPORT) or is_test_code(path)


def header_granted(entries, path, key):
    """Whether the allowlist lets PATH include KEY: by the header itself, or, for a Qt class, by
    any symbol of that class granted to the file."""
    if (path, key) in entries:
        return True
    scope = key[1:-1] + "::"
    return key[1:-1] in QT_HOST_HEADERS.values() and any(p == path and k.startswith(scope) for p, k in entries)


def check_host_crossings(root, problems):
    entries = read_allowlist(os.path.join(root, ALLOWLIST), problems)
    used = set()
    for path in source_files(root):
        if folder_of(path) is None or may_cross_to_host(path):
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                key = host_header(line)
                if key is None:
                    continue
                if header_granted(entries, path, key):
                    used.add((path, key))
                else:
                    problems.append(f"{path}:{number}: includes {key}, which crosses to the host outside platform/:"
                                    " call a platform/ function that takes program text")
    for key, (number, _) in sorted(entries.items(), key=lambda item: item[1][0]):
        if is_header(key[1]) and host_header(f"#include {key[1]}") != key[1]:
            problems.append(f"{ALLOWLIST}:{number}: {key[1]} is not a header this check refuses: remove the entry")
        elif is_header(key[1]) and key not in used:
            problems.append(f"{ALLOWLIST}:{number}: {key[0]} no longer includes {key[1]}: remove the entry")


LIBRARY_RE = re.compile(r"vrk_library\(\s*(\w+)([^)]*)\)", re.S)


def check_links(root, problems):
    owners = {}   # library target -> folder
    uses = []     # (cmake file, folder, library)
    for dirpath, dirnames, filenames in os.walk(root):
        rel = os.path.relpath(dirpath, root)
        top = rel.split("/")[0]
        if rel != "." and (top in IGNORED or top.startswith("out")):
            dirnames[:] = []
            continue
        if "CMakeLists.txt" not in filenames or rel == ".":
            continue
        cmake = os.path.join(rel, "CMakeLists.txt")
        with open(os.path.join(root, cmake), encoding="utf-8") as f:
            text = re.sub(r"#[^\n]*", "", f.read())
        for m in LIBRARY_RE.finditer(text):
            name, args = m.group(1), m.group(2).split()
            owners["vrk_" + name] = rel
            owners["vrk_" + name + "_ui"] = rel + "/ui"
            section = "LIBS"
            for arg in args:
                if arg in ("LIBS", "UI_LIBS", "TEST_LIBS", "QT"):
                    section = arg
                    continue
                if arg.startswith("vrk_") and section in ("LIBS", "UI_LIBS"):
                    uses.append((cmake, rel + "/ui" if section == "UI_LIBS" else rel, arg))
        for m in re.finditer(r"target_link_libraries\(\s*(vrk_\w+)([^)]*)\)", text):
            for arg in m.group(2).split():
                if arg.startswith("vrk_"):
                    uses.append((cmake, None, arg, m.group(1)))
    for use in uses:
        cmake, src, lib = use[0], use[1], use[2]
        if src is None:
            src = owners.get(use[3])
            if src is None:
                continue
        dst = owners.get(lib)
        if dst is None:
            continue
        if rank_of(src) is None or rank_of(dst) is None:
            problems.append(f"{cmake}: {src}/ or {dst}/ has no layer")
        elif src != dst and not allowed(src, dst):
            problems.append(f"{cmake}: {src}/ may not link {lib} ({dst}/ lies above or beside it)")


def check_folder_order(root, problems):
    """The top-level CMakeLists.txt adds the folders bottom to top."""
    with open(os.path.join(root, "CMakeLists.txt"), encoding="utf-8") as f:
        text = f.read()
    m = re.search(r"foreach\(dir ([^)]*)\)", text)
    if not m:
        problems.append("CMakeLists.txt: no foreach(dir ...) list of folders")
        return
    previous = None
    for folder in m.group(1).split():
        if folder in IGNORED or folder == TEST_SUPPORT:
            continue
        rank = rank_of(folder)
        if rank is None:
            problems.append(f"CMakeLists.txt: folder {folder}/ has no layer")
            continue
        if previous and not (rank[0] > previous[1][0] or
                             (rank[0] == previous[1][0] and rank[1] >= previous[1][1])):
            problems.append(f"CMakeLists.txt: {folder}/ is added after {previous[0]}/, which lies above it")
        previous = (folder, rank)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    root = os.path.abspath(root)
    problems = []
    check_includes(root, problems)
    check_host_crossings(root, problems)
    check_links(root, problems)
    check_folder_order(root, problems)
    for problem in problems:
        print(problem)
    if problems:
        print(f"layer check: {len(problems)} problem(s)")
        return 1
    print("layer check: every folder uses only its own layer and those below, and only platform/"
          " includes the host's file, program and library headers (allowlist aside)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
