#!/usr/bin/env python3
"""Checks in the built objects that only platform/ crosses to the host.

Program text is code page 1252 and only platform/ converts it for the host, so only platform/
may call what takes a file name, starts a program or loads a library. A check of the source can
be talked round (another spelling of a header, a header that brings in another, a macro, a call
split over lines); the objects cannot: whatever the compiler made a call of is an undefined
symbol of the object that calls it. This reads the undefined symbols (nm -u) of every object of
a build tree's program libraries and programs (platform/, tests, fuzz targets, benchmarks, the
test-support library and runtime/'s build tools aside) and fails on each watched symbol that no
line of tools/host-calls-allowlist.txt ("path: symbol: reason") grants to that object's source;
an entry that matches nothing fails too, so the list only shrinks.

A function of a library opened when first needed (common/LazyLibrary.h) is reached through dlsym
and leaves no symbol; its declaration VRK_LAZY_FUNCTION(LIBRARY, NAME) in the object's source
counts as the symbol NAME.

Usage: tools/check-host-calls.py BUILD_DIR [ALLOWLIST]
BUILD_DIR is a built tree with compile_commands.json (out/, which holds every program library).
"""
import json
import os
import re
import shlex
import subprocess
import sys

sys.dont_write_bytecode = True  # importing the allowlist reader leaves no cache in tools/
from host_allowlist import ALLOWLIST, is_header, read_allowlist

FILE = "takes a file name"
PROGRAM = "starts a program"
LIBRARY = "loads a library"
WHAT_TO_DO = {
    FILE: "call the platform/ function that takes program text (docs/architecture.md, \"The crossing to the host\")",
    PROGRAM: "call SpawnProgram or StartDetachedProgram (platform/ProgramSpawn.h)",
    LIBRARY: "call OpenSharedLibrary (platform/SharedLibrary.h)",
}

# The C library's calls that take a path, with the names the fortified and large-file headers
# give them. Calls on a descriptor (read, write, pread, fstat, close) name no file and stay open.
C_CALLS = dict.fromkeys("""
    open open64 __open_2 __open64_2 openat openat64 __openat_2 __openat64_2 creat creat64
    stat stat64 lstat lstat64 fstatat fstatat64 statx __xstat __xstat64 __lxstat __lxstat64
    __fxstatat __fxstatat64 statfs statfs64 statvfs statvfs64 access faccessat euidaccess eaccess
    fopen fopen64 freopen freopen64 unlink unlinkat remove rename renameat renameat2
    mkdir mkdirat rmdir opendir scandir scandir64 nftw nftw64 ftw ftw64 fts_open glob glob64
    realpath __realpath_chk canonicalize_file_name readlink __readlink_chk readlinkat __readlinkat_chk
    chmod lchmod fchmodat chown lchown fchownat truncate truncate64 utime utimes lutimes utimensat
    link linkat symlink symlinkat mknod mknodat mkfifo mkfifoat chdir chroot pathconf
    mkstemp mkstemp64 mkstemps mkstemps64 mkostemp mkostemp64 mkostemps mkostemps64 mkdtemp mktemp
    tmpnam tmpnam_r tempnam tmpfile tmpfile64 shm_open shm_unlink inotify_add_watch
    setxattr lsetxattr getxattr lgetxattr listxattr llistxattr removexattr lremovexattr
    luaL_loadfile luaL_loadfilex luaopen_io luaopen_os luaopen_package luaL_openlibs
    zip_open zip_source_file zip_source_file_create TIFFOpen ReadImage PingImage WriteImage WriteImages gzopen gzopen64 FT_New_Face FT_Attach_File
    FcConfigAppFontAddDir FcConfigAppFontAddFile FcConfigParseAndLoad FcConfigSetSysRoot FcFileScan
    FcDirScan FcDirSave FcDirCacheLoad FcDirCacheRead FcFreeTypeQuery FcFreeTypeQueryAll
""".split(), FILE)
C_CALLS.update(dict.fromkeys("""
    execv execve execvp execvpe execl execlp execle execveat posix_spawn posix_spawnp popen system
""".split(), PROGRAM))
C_CALLS.update(dict.fromkeys("dlopen dlmopen".split(), LIBRARY))

# Classes (and namespaces) every member of which works on files, folders or programs by name.
SCOPES = dict.fromkeys("""
    std::filesystem std::experimental::filesystem std::basic_filebuf std::basic_ifstream
    std::basic_ofstream std::basic_fstream QFile QFileDevice QDir QFileInfo QSaveFile QTemporaryFile
    QTemporaryDir QDirIterator QDirListing QLockFile QStorageInfo QFileSystemWatcher QFileSystemModel
    QSettings QStandardPaths
""".split(), FILE)
SCOPES.update(dict.fromkeys("QProcess".split(), PROGRAM))
SCOPES.update(dict.fromkeys("QLibrary QPluginLoader".split(), LIBRARY))

# Functions of other classes that read or write the file whose name is their first argument.
NAME_FIRST = dict.fromkeys("""
    QImage::QImage QImage::load QImage::save QPixmap::QPixmap QPixmap::load QPixmap::save
    QIcon::QIcon QIcon::addFile QImageReader::QImageReader QImageReader::setFileName
    QImageReader::imageFormat QImageWriter::QImageWriter QImageWriter::setFileName QMovie::QMovie
    QMovie::setFileName QPdfWriter::QPdfWriter QTextDocumentWriter::QTextDocumentWriter
    QTextDocumentWriter::setFileName QMimeDatabase::mimeTypeForFile QsciAPIs::load
    QsciAPIs::loadPrepared QsciAPIs::savePrepared QResource::registerResource
    QResource::unregisterResource Hunspell::Hunspell Hunspell::add_dic
""".split(), FILE)
# Functions that take a name whatever their arguments, or hand one to another program.
FUNCTIONS = dict.fromkeys("""
    QFontDatabase::addApplicationFont QPrinter::setOutputFileName QTranslator::load
    QCoreApplication::addLibraryPath QCoreApplication::setLibraryPaths
""".split(), FILE)
FUNCTIONS["QDesktopServices::openUrl"] = PROGRAM
# Where a watched function has its own home in platform/, the refusal names it.
INSTEAD = {"QDesktopServices::openUrl": "call LaunchWithDesktop, ShowWithDesktop or OpenWebAddressWithDesktop"
                                        " (platform/qt/DesktopLauncher.h)"}
# Members of the watched classes that only work on the text of a path, never reaching the host,
# and the class's data that a connection to its signals names.
PATH_TEXT_ONLY = {"QDir::cleanPath", "QDir::isRelativePath", "QDir::isAbsolutePath", "QDir::toNativeSeparators",
                  "QDir::fromNativeSeparators", "QDir::listSeparator"}
STRING_PARAMETERS = ("QString const&", "QString&&", "QString", "char const*")

# What the demangler puts before a class's own name for its tables and thunks.
SYMBOL_PREFIXES = ("construction vtable for ", "vtable for ", "VTT for ", "typeinfo name for ", "typeinfo for ",
                   "non-virtual thunk to ", "virtual thunk to ", "covariant return thunk to ", "guard variable for ")
OPERATOR_RE = re.compile(r"operator(?:<=>|<<=|>>=|<<|>>|<=|>=|->\*?|\(\)|\[\]|<|>)")
NM_LINE_RE = re.compile(r"^(.*?):\s+[Uvw]\s+(.*)$")
# Not the program: platform/ itself, the build tools of runtime/, the test support; and by
# target, tests, fuzz targets and benchmarks with their generated sources.
NOT_PROGRAM_FOLDERS = ("platform", "runtime", "testsupport", "cmake")
TEST_FOLDERS = ("tests", "fuzz", "bench")
TEST_TARGET_RE = re.compile(r"(_tests$|^fuzz_|^bench_|^vrk_qt_test_main$)")
LAZY_FUNCTION_RE = re.compile(r"\bVRK_LAZY_FUNCTION\(\s*\w+\s*,\s*(\w+)\s*\)")
OBJECT_RE = re.compile(r"^(?:(.*)/)?CMakeFiles/([^/]+)\.dir/(.*)\.o$")


def top_level_split(text, separator):
    """TEXT split at each SEPARATOR outside <...> and (...)."""
    parts, depth, start, i = [], 0, 0, 0
    while i < len(text):
        c = text[i]
        if c in "<(":
            depth += 1
        elif c in ">)":
            depth -= 1
        elif depth == 0 and text.startswith(separator, i):
            parts.append(text[start:i])
            i += len(separator)
            start = i
            continue
        i += 1
    parts.append(text[start:])
    return parts


def name_and_parameters(symbol):
    """("Q::f", ["QString const&", ...]) of a demangled symbol; parameters None for data."""
    for prefix in SYMBOL_PREFIXES:
        if symbol.startswith(prefix):
            symbol = symbol[len(prefix):]
    # An operator's own brackets ("operator<<", "operator()") are neither a template nor the
    # parameter list: they are read past as letters.
    masked = OPERATOR_RE.sub(lambda m: "operator" + "@" * (len(m.group(0)) - 8), symbol)
    depth = 0
    for i, c in enumerate(masked):
        if c == "<":
            depth += 1
        elif c == ">":
            depth -= 1
        elif c == "(" and depth == 0:
            inner = symbol[i + 1:symbol.rindex(")")]
            return symbol[:i], [p.strip() for p in top_level_split(inner, ",")] if inner else []
    return symbol, None


def without_templates(name):
    out, depth = [], 0
    for c in name:
        if c == "<":
            depth += 1
        elif c == ">":
            depth -= 1
        elif depth == 0:
            out.append(c)
    return "".join(out)


def crossing_kind(symbol):
    """What the symbol does at the host (FILE, PROGRAM, LIBRARY), or None."""
    if symbol in C_CALLS:
        return C_CALLS[symbol]
    name, parameters = name_and_parameters(symbol)
    name = without_templates(name)
    last = name.rsplit("::", 1)[-1]
    if last.startswith("~") or last == "staticMetaObject" or name in PATH_TEXT_ONLY:
        return None  # ending an object names nothing (what made it is judged), nor does its meta-object
    for scope, kind in SCOPES.items():
        if name == scope or name.startswith(scope + "::"):
            return kind
    if name in FUNCTIONS:
        return FUNCTIONS[name]
    if name in NAME_FIRST and parameters and parameters[0] in STRING_PARAMETERS:
        return NAME_FIRST[name]
    return None


def program_objects(build):
    """[(source name, target, object path, source path)] of the program's code BUILD_DIR compiled."""
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        commands = json.load(f)
    objects = []
    for entry in commands:
        arguments = entry.get("arguments") or shlex.split(entry["command"])
        output = entry.get("output") or arguments[arguments.index("-o") + 1]
        directory = entry["directory"]
        relative = os.path.relpath(os.path.join(directory, output), directory)
        m = OBJECT_RE.match(relative)
        if not m:
            continue
        folder, target, inner = m.group(1) or "", m.group(2), m.group(3)
        name = os.path.normpath(os.path.join(folder, inner.replace("__/", "../")))
        parts = name.split("/")
        if (parts[0] in NOT_PROGRAM_FOLDERS or any(p in TEST_FOLDERS for p in parts[:-1])
                or TEST_TARGET_RE.search(target)):
            continue
        objects.append((name, target, os.path.join(directory, output), os.path.join(directory, entry["file"])))
    return objects


def undefined_symbols(paths):
    """{object path: set of demangled undefined symbols}, read by nm in batches."""
    symbols = {path: set() for path in paths}
    batch = 200
    for start in range(0, len(paths), batch):
        chunk = paths[start:start + batch]
        result = subprocess.run(["nm", "-u", "-C", "-A", *chunk], capture_output=True, text=True)
        if result.returncode != 0:
            raise SystemExit(f"nm failed: {result.stderr.strip()}")
        for line in result.stdout.splitlines():
            m = NM_LINE_RE.match(line)
            if m:
                symbols[m.group(1)].add(m.group(2))
    return symbols


def lazy_functions(source):
    """The names of the lazily opened functions SOURCE declares."""
    try:
        with open(source, encoding="utf-8", errors="replace") as f:
            return set(LAZY_FUNCTION_RE.findall(f.read()))
    except FileNotFoundError:
        return set()


def granted(entries, name, symbol):
    """The allowlist key that grants SYMBOL to NAME: the whole symbol or its name alone."""
    if (name, symbol) in entries:
        return symbol
    bare = name_and_parameters(symbol)[0]
    if (name, bare) in entries:
        return bare
    return None


def check(build, allowlist):
    problems = []
    entries = read_allowlist(allowlist, problems)
    objects = program_objects(build)
    if not objects:
        return [f"{build}: no program objects in compile_commands.json"]
    missing = [path for _, _, path, _ in objects if not os.path.exists(path)]
    if missing:
        return [f"{path}: not built; build {build} first (bash setup.sh --no-sample)" for path in missing[:5]] + (
            [f"... and {len(missing) - 5} more objects not built"] if len(missing) > 5 else [])
    symbols = undefined_symbols([path for _, _, path, _ in objects])
    used = set()
    for name, target, path, source in sorted(objects):
        for symbol in sorted(symbols[path] | lazy_functions(source)):
            kind = crossing_kind(symbol)
            if kind is None:
                continue
            key = granted(entries, name, symbol)
            if key:
                used.add((name, key))
                continue
            instead = INSTEAD.get(without_templates(name_and_parameters(symbol)[0]), WHAT_TO_DO[kind])
            problems.append(f"{name} ({target}): {symbol} {kind} outside platform/: {instead},"
                            f" or allowlist it with its reason in {ALLOWLIST}")
    for key, (number, _) in sorted(entries.items(), key=lambda item: item[1][0]):
        if not is_header(key[1]) and key not in used:
            problems.append(f"{ALLOWLIST}:{number}: {key[0]} no longer calls {key[1]}: remove the entry")
    return problems


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__.strip().split("Usage: ")[1], file=sys.stderr)
        return 2
    build = os.path.abspath(sys.argv[1])
    root = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
    allowlist = sys.argv[2] if len(sys.argv) == 3 else os.path.join(root, ALLOWLIST)
    problems = check(build, allowlist)
    for problem in problems:
        print(problem)
    if problems:
        print(f"host-call check: {len(problems)} problem(s)")
        return 1
    print("host-call check: no object outside platform/ takes a file name, starts a program or loads a library"
          " (allowlist aside)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
