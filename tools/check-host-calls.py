#!/usr/bin/env python3
"""Checks in the built objects that only platform/ crosses to the host.

Program text is code page 1252 and only platform/ converts it for the host, so only platform/
may call what takes a file name, starts a program or loads a library. A check of the source can
be talked round (another spelling of a header, a header that brings in another, a macro, a call
split over lines); the objects cannot: whatever the compiler made a call of is an undefined
symbol of the object that calls it.

The judged objects are taken from the link, not from folder names: every object that
build.ninja links into a shipped program (an executable or shared library in bin/: vrkdesign,
QNScriptEditor, the crash reporter), directly or as a member of a static library, platform/'s
own objects aside. Tests, fuzz targets, benchmarks and build tools link no shipped program, so
they may cross; a source of a program library is judged wherever it lies.

This reads the symbols (nm) of each judged object and fails on each watched symbol that no line
of tools/host-calls-allowlist.txt ("path: signature: reason") grants to that object's source.
An entry names one symbol exactly as this check prints it (the demangled signature, parameters
and all), so it grants one overload; an entry that matches nothing fails too, so the list only
shrinks.

A function looked up by name (dlsym, platform's FindLibraryFunction, or a function of a library
opened when first needed, common/LazyLibrary.h) leaves no symbol of its own: the name handed to
the loader is a string of the object. In each object that reaches a loader, every string of its
read-only data that is the name of a watched function counts as that function.

Usage: tools/check-host-calls.py BUILD_DIR [ALLOWLIST]
BUILD_DIR is a built tree with build.ninja (out/, which holds every program).
"""
import os
import re
import struct
import subprocess
import sys

sys.dont_write_bytecode = True  # importing the allowlist reader leaves no cache in tools/
from host_allowlist import ALLOWLIST, is_header, read_allowlist

FILE = "takes a file name"
PROGRAM = "starts a program"
LIBRARY = "loads a library"
LOOKUP = "looks a library's function up by name"
WHAT_TO_DO = {
    FILE: "call the platform/ function that takes program text (docs/architecture.md, \"The crossing to the host\")",
    PROGRAM: "call SpawnProgram or StartDetachedProgram (platform/ProgramSpawn.h)",
    LIBRARY: "call OpenSharedLibrary (platform/SharedLibrary.h)",
    LOOKUP: "call FindLibraryFunction (platform/LibraryFunction.h), whose names this check reads",
}

# The C library's calls that take a path, start a program, load a library or look a function
# up, by the base name: the names the fortified, large-file, 64-bit-time and internal headers
# give them ("__open64_2", "__realpath_chk", "__stat64_time64", "__open") are read back to it.
# Calls on a descriptor (read, write, pread, fstat, fchmod, close) name no file and stay open.
C_CALLS = dict.fromkeys("""
    open openat openat2 creat stat lstat fstatat statx xstat lxstat fxstatat xmknod xmknodat
    statfs statvfs access faccessat faccessat2 euidaccess eaccess fopen freopen unlink unlinkat remove
    rename renameat renameat2 mkdir mkdirat rmdir opendir scandir scandirat nftw ftw fts_open glob
    realpath canonicalize_file_name readlink readlinkat chmod lchmod fchmodat fchmodat2 chown lchown
    fchownat truncate utime utimes lutimes futimesat utimensat link linkat symlink symlinkat mknod
    mknodat mkfifo mkfifoat chdir chroot pathconf mkstemp mkstemps mkostemp mkostemps mkdtemp mktemp
    tmpnam tmpnam_r tempnam tmpfile shm_open shm_unlink inotify_add_watch fanotify_mark setxattr
    lsetxattr getxattr lgetxattr listxattr llistxattr removexattr lremovexattr name_to_handle_at
    mount umount umount2 setmntent catopen bindtextdomain
    posix_spawn_file_actions_addopen posix_spawn_file_actions_addchdir_np
""".split(), FILE)
C_CALLS.update(dict.fromkeys("""
    execv execve execvp execvpe execl execlp execle execveat fexecve posix_spawn posix_spawnp popen
    system wordexp
""".split(), PROGRAM))
C_CALLS.update(dict.fromkeys("dlopen dlmopen".split(), LIBRARY))
C_CALLS.update(dict.fromkeys("dlsym dlvsym".split(), LOOKUP))
C_NAME_RE = re.compile(r"^_*(\w+?)(?:_chk|_2|_time64|_nocancel|64)*$")

# The C entry points of the other libraries the programs link or open when first needed, each
# as it is exported (these carry no fortified or large-file names).
LIBRARY_CALLS = {}
for kind, names in (
    # Lua: files of scripts, and the libraries that reach files, programs and modules (the base
    # library's dofile and loadfile read scripts by name).
    (FILE, "luaL_loadfile luaL_loadfilex luaopen_base luaopen_io luaopen_os luaopen_package luaL_openlibs"),
    # zlib, libpng, FreeType, libzip, libtiff: the calls that open by name (the descriptor,
    # memory and stream calls name nothing).
    (FILE, "gzopen gzopen64 gzopen_w png_image_begin_read_from_file png_image_write_to_file"),
    (FILE, "FT_New_Face FT_Attach_File zip_open zip_source_file zip_source_file_create"),
    (FILE, "TIFFOpen TIFFOpenW TIFFOpenExt TIFFOpenWExt"),
    # fontconfig: everything that reads a configuration, a cache, a font or a folder by name. A
    # configuration given from memory may name folders and caches in its text.
    (FILE, """FcConfigAppFontAddDir FcConfigAppFontAddFile FcConfigParseAndLoad
        FcConfigParseAndLoadFromMemory FcConfigSetSysRoot FcConfigFilename FcConfigGetFilename FcFileScan
        FcFileIsDir FcDirScan FcDirSave FcDirCacheLoad FcDirCacheLoadFile FcDirCacheRead FcDirCacheUnlink
        FcDirCacheValid FcDirCacheClean FcDirCacheRescan FcDirCacheCreateUUID FcDirCacheDeleteUUID
        FcCacheCreateTagFile FcFreeTypeQuery FcFreeTypeQueryAll"""),
    # Hunspell's C interface (its class is below).
    (FILE, "Hunspell_create Hunspell_create_key Hunspell_add_dic"),
    # GraphicsMagick: the calls that read or write the file ImageInfo.filename names (the
    # blob calls read and write memory; the name only picks the format), its file utilities,
    # its start (which reads its configuration from a path) and its commands.
    (FILE, """ReadImage PingImage ReadStream WriteImage WriteImages ImageToFile SetImageInfo OpenBlob
        FileToBlob BlobToFile IsAccessible IsAccessibleNoLogging IsAccessibleAndNotEmpty ListFiles
        ExpandFilenames MagickCreateDirectoryPath AcquireTemporaryFileName AcquireTemporaryFileDescriptor
        AcquireTemporaryFileStream LiberateTemporaryFile InitializeMagick InitializeMagickEx
        AnimateImages DisplayImages"""),
    (PROGRAM, """InvokeDelegate InvokePostscriptDelegate SystemCommand MagickSpawnVP ConvertImageCommand
        MogrifyImageCommand CompositeImageCommand IdentifyImageCommand ImportImageCommand
        MontageImageCommand ConjureImageCommand BenchmarkImageCommand CompareImageCommand
        DisplayImageCommand AnimateImageCommand TimeImageCommand MagickCommand GMCommand"""),
    (LIBRARY, "OpenModule OpenModules"),
    # libcurl: options name files (cookies, certificates, uploads), and a file address reads one.
    (FILE, "curl_easy_setopt curl_mime_filedata curl_formadd"),
):
    LIBRARY_CALLS.update(dict.fromkeys(names.split(), kind))

# Classes (and namespaces) every member of which works on files, folders or programs by name.
SCOPES = dict.fromkeys("""
    std::filesystem std::experimental::filesystem std::__basic_file std::basic_filebuf std::basic_ifstream
    std::basic_ofstream std::basic_fstream QFile QFileDevice QDir QFileInfo QSaveFile QTemporaryFile
    QTemporaryDir QDirIterator QDirListing QLockFile QStorageInfo QFileSystemWatcher QFileSystemModel
    QSettings QStandardPaths QFileSelector QSharedMemory QSystemSemaphore QAbstractFileEngine QFSFileEngine
    QFileInfoGatherer QIconLoader QZipReader QZipWriter
""".split(), FILE)
SCOPES.update(dict.fromkeys("QProcess".split(), PROGRAM))
SCOPES.update(dict.fromkeys("QLibrary QPluginLoader QFactoryLoader".split(), LIBRARY))

# Functions of other classes that read or write the file whose name is their first argument.
NAME_FIRST = dict.fromkeys("""
    QImage::QImage QImage::load QImage::save QPixmap::QPixmap QPixmap::load QPixmap::save
    QBitmap::QBitmap QBitmap::fromFile QPicture::load QPicture::save
    QIcon::QIcon QIcon::addFile QImageReader::QImageReader QImageReader::setFileName
    QImageReader::imageFormat QImageWriter::QImageWriter QImageWriter::setFileName QMovie::QMovie
    QMovie::setFileName QPdfWriter::QPdfWriter QTextDocumentWriter::QTextDocumentWriter
    QTextDocumentWriter::setFileName QsciAPIs::load
    QsciAPIs::loadPrepared QsciAPIs::savePrepared QResource::registerResource
    QResource::unregisterResource QRawFont::QRawFont QRawFont::loadFromFile QIconEngine::addFile
    QPixmapIconEngine::addFile QPlatformPixmap::fromFile Hunspell::Hunspell Hunspell::add_dic
""".split(), FILE)
# Functions that take a name (or a file address) whatever their arguments, or hand one to another
# program. The virtual functions through which Qt reads what a text view shows (loadResource,
# doSetSource) are left out: every subclass's table names them, and what starts the reading
# (setSource, setSearchPaths) is watched.
FUNCTIONS = dict.fromkeys("""
    QFontDatabase::addApplicationFont QPrinter::setOutputFileName QTranslator::load
    QCoreApplication::addLibraryPath QCoreApplication::setLibraryPaths QCoreApplication::removeLibraryPath
    QIcon::setThemeSearchPaths QIcon::setFallbackSearchPaths QTextBrowser::setSource QTextBrowser::setSearchPaths
    QMimeDatabase::mimeTypeForFile
    QMimeDatabase::mimeTypeForUrl QFileDialog::getOpenFileContent QFileDialog::saveFileContent
    QPdfEngine::setOutputFilename QCss::Parser::Parser pugi::xml_document::load_file pugi::xml_document::save_file
""".split(), FILE)
FUNCTIONS.update(dict.fromkeys("""
    QDesktopServices::openUrl QPlatformServices::openUrl QPlatformServices::openDocument
    QGenericUnixServices::openUrl QGenericUnixServices::openDocument QSessionManager::setRestartCommand
    QSessionManager::setDiscardCommand
""".split(), PROGRAM))
# Where a watched function has its own home in platform/, the refusal names it.
INSTEAD = {"QDesktopServices::openUrl": "call LaunchWithDesktop, ShowWithDesktop or OpenWebAddressWithDesktop"
                                        " (platform/qt/DesktopLauncher.h)"}
# Members of the watched classes that only work on the text of a path, never reaching the host,
# and the class's data that a connection to its signals names.
PATH_TEXT_ONLY = {"QDir::cleanPath", "QDir::isRelativePath", "QDir::isAbsolutePath", "QDir::toNativeSeparators",
                  "QDir::fromNativeSeparators", "QDir::listSeparator"}
STRING_PARAMETERS = ("QString const&", "QString&&", "QString", "char const*")

# What marks an object that hands names to a loader: a call of one, or the lazy library's classes.
LOADER_CALLS = {"dlsym", "dlvsym", "FindLibraryFunction(void*, char const*)"}
LAZY_CLASS_RE = re.compile(r"\bCLazy(?:Library|Symbol\w*|Function)\b")

# What the demangler puts before a class's own name for its tables and thunks.
SYMBOL_PREFIXES = ("construction vtable for ", "vtable for ", "VTT for ", "typeinfo name for ", "typeinfo for ",
                   "non-virtual thunk to ", "virtual thunk to ", "covariant return thunk to ", "guard variable for ")
OPERATOR_RE = re.compile(r"operator(?:<=>|<<=|>>=|<<|>>|<=|>=|->\*?|\(\)|\[\]|<|>)")
NM_LINE_RE = re.compile(r"^(.*?\.o):\s*(?:[0-9a-fA-F]+)?\s+(\S)\s+(.*)$")
OBJECT_RE = re.compile(r"^(?:(.*)/)?CMakeFiles/([^/]+)\.dir/(.*)\.o$")
# The folder CMake links the programs into (CMAKE_RUNTIME_OUTPUT_DIRECTORY): what lies there ships.
PROGRAM_FOLDER = "bin"
LINK_RULE_RE = re.compile(r"^C(?:XX)?_(?:EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY)_LINKER")
ARCHIVE_RULE_RE = re.compile(r"^C(?:XX)?_STATIC_LIBRARY_LINKER")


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


def c_call_kind(name):
    """What a C function of that exported name does at the host, or None."""
    if name in LIBRARY_CALLS:
        return LIBRARY_CALLS[name]
    m = C_NAME_RE.match(name)
    return C_CALLS.get(m.group(1)) if m else None


def crossing_kind(symbol):
    """What the symbol does at the host (FILE, PROGRAM, LIBRARY, LOOKUP), or None."""
    if "(" not in symbol and ":" not in symbol and " " not in symbol:
        return c_call_kind(symbol)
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


def ninja_statements(path):
    """(outputs, rule, inputs) of each build statement of a build.ninja; INPUTS are the explicit
    and implicit ones (order-only inputs build nothing into the output)."""
    with open(path, encoding="utf-8") as f:
        text = f.read().replace("$\n", "")
    for line in text.splitlines():
        if not line.startswith("build "):
            continue
        line = line[6:].replace("$$", "\x00").replace("$ ", "\x01").replace("$:", "\x02")
        outputs, _, rest = line.partition(":")
        words = rest.split()
        if not words:
            continue
        rule, inputs = words[0], []
        for word in words[1:]:
            if word == "||":
                break
            if word not in ("|", "|@"):
                inputs.append(word.replace("\x00", "$").replace("\x01", " ").replace("\x02", ":"))
        yield [o.replace("\x01", " ") for o in outputs.split() if o != "|"], rule, inputs


def linked_objects(build):
    """{object path: source name} of every object linked into a shipped program, platform/'s aside,
    and the shipped programs' paths."""
    archives, programs = {}, []
    for outputs, rule, inputs in ninja_statements(os.path.join(build, "build.ninja")):
        if ARCHIVE_RULE_RE.match(rule):
            archives[outputs[0]] = [i for i in inputs if i.endswith(".o")]
        elif LINK_RULE_RE.match(rule) and outputs[0].split("/")[0] == PROGRAM_FOLDER:
            programs.append((outputs[0], inputs))
    objects = {}
    for _, inputs in programs:
        for item in inputs:
            for path in archives.get(item, [item] if item.endswith(".o") else []):
                name, target = source_of(path)
                if name.split("/")[0] != "platform":
                    objects[path] = (name, target)
    return objects, [program for program, _ in programs]


def source_of(path):
    """(source name, target) of an object path as CMake names it."""
    m = OBJECT_RE.match(path)
    if not m:
        return path, "?"
    folder, target, inner = m.group(1) or "", m.group(2), m.group(3)
    return os.path.normpath(os.path.join(folder, inner.replace("__/", "../"))), target


def object_symbols(paths):
    """{object path: (undefined symbols, defined symbols)}, demangled, read by nm in batches."""
    symbols = {path: (set(), set()) for path in paths}
    batch = 200
    for start in range(0, len(paths), batch):
        chunk = paths[start:start + batch]
        result = subprocess.run(["nm", "-C", "-A", *chunk], capture_output=True, text=True)
        if result.returncode != 0:
            raise SystemExit(f"nm failed: {result.stderr.strip()}")
        for line in result.stdout.splitlines():
            m = NM_LINE_RE.match(line)
            if m and m.group(1) in symbols:
                symbols[m.group(1)][0 if m.group(2) in "Uvw" else 1].add(m.group(3))
    return symbols


PROGBITS = 1  # an ELF section of the object's own bytes


def read_only_strings(path):
    """The NUL-ended strings of an ELF object's read-only data, where string literals go."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"\x7fELF" or data[4] != 2:
        return set()
    section_offset, = struct.unpack_from("<Q", data, 0x28)
    entry_size, count, names_index = struct.unpack_from("<HHH", data, 0x3A)
    if count == 0:  # more sections than the header holds: the first section says how many
        count, = struct.unpack_from("<Q", data, section_offset + 0x20)
    if names_index == 0xFFFF:
        names_index, = struct.unpack_from("<I", data, section_offset + 0x28)

    def section(index):
        return struct.unpack_from("<IIQQQQ", data, section_offset + index * entry_size)

    names = section(names_index)[4]
    strings = set()
    for index in range(count):
        name, kind, _, _, offset, size = section(index)
        if kind == PROGBITS and data[names + name:data.index(b"\0", names + name)].startswith(b".rodata"):
            strings.update(s.decode("latin-1") for s in data[offset:offset + size].split(b"\0") if s)
    return strings


def reaches_loader(undefined, defined):
    return bool(undefined & LOADER_CALLS) or any(LAZY_CLASS_RE.search(s) for s in undefined | defined)


def looked_up_names(path):
    """The watched functions whose names an object that reaches a loader holds."""
    return {s for s in read_only_strings(path) if s.isidentifier() and c_call_kind(s) not in (None, LOOKUP)}


def bare_names(entries):
    """{(path, key): line number} of the entries that name a C++ function without its parameters,
    which would grant every overload."""
    return {key: number for key, (number, _) in entries.items()
            if not is_header(key[1]) and "::" in key[1] and name_and_parameters(key[1])[1] is None}


def check(build, allowlist):
    problems = []
    entries = read_allowlist(allowlist, problems)
    bare = bare_names(entries)
    problems += [f"{ALLOWLIST}:{number}: {path}: {key} names every overload: name the one signature, as this check"
                 " prints it" for (path, key), number in sorted(bare.items(), key=lambda item: item[1])]
    if not os.path.exists(os.path.join(build, "build.ninja")):
        return problems + [f"{build}: no build.ninja; build it first (bash setup.sh --no-sample)"]
    objects, programs = linked_objects(build)
    if not programs:
        return problems + [f"{build}/build.ninja: links no program into {PROGRAM_FOLDER}/"]
    paths = {path: os.path.join(build, path) for path in objects}
    missing = [path for path in paths.values() if not os.path.exists(path)]
    if missing:
        return problems + [f"{path}: not built; build {build} first (bash setup.sh --no-sample)"
                           for path in missing[:5]] + (
            [f"... and {len(missing) - 5} more objects not built"] if len(missing) > 5 else [])
    symbols = object_symbols(sorted(paths.values()))
    used = set()
    for path, (name, target) in sorted(objects.items(), key=lambda item: item[1]):
        undefined, defined = symbols[paths[path]]
        found = [(symbol, "") for symbol in sorted(undefined)]
        if reaches_loader(undefined, defined):
            found += [(symbol, " (looked up by name)") for symbol in sorted(looked_up_names(paths[path]))]
        for symbol, how in found:
            kind = crossing_kind(symbol)
            if kind is None:
                continue
            if (name, symbol) in entries:
                used.add((name, symbol))
                continue
            instead = INSTEAD.get(without_templates(name_and_parameters(symbol)[0]), WHAT_TO_DO[kind])
            problems.append(f"{name} ({target}): {symbol}{how} {kind} outside platform/: {instead};"
                            f" or, if it must stay, add the line \"{name}: {symbol}: <why>\" to {ALLOWLIST}")
    for key, (number, _) in sorted(entries.items(), key=lambda item: item[1][0]):
        if not is_header(key[1]) and key not in used and key not in bare:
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
    print("host-call check: no object linked into a program outside platform/ takes a file name, starts a"
          " program or loads a library (allowlist aside)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
