#!/usr/bin/env python3
"""Proves that tools/check-host-calls.py sees what the compiler and the linker see.

Each plant is a small source compiled with the flags of the library it pretends to belong to and
linked, in a copy of the build tree's build.ninja, where such a source would be: a member of that
library (in place of the real object when it stands for an existing source), or the object of a
test program. The copy's other objects are links to the real ones. The real check then judges
the copy with the real allowlist and two planted entries. Each fault must be named on its own
line with its file, library and symbol; the crossings a program may make (descriptor calls, code
no shipped program links) must pass; nothing else may fail.

Usage: tools/test-check-host-calls.py [BUILD_DIR]   (out/ by default, built)
"""
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
CHECK = os.path.join(ROOT, "tools", "check-host-calls.py")
ALLOWLIST = os.path.join(ROOT, "tools", "host-calls-allowlist.txt")
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(ROOT, "tools"))
from host_allowlist import ALLOWLIST as ALLOWLIST_NAME

FILE = "takes a file name outside platform/"
PROGRAM = "starts a program outside platform/"
LOOKUP = "looks a library's function up by name outside platform/"

# A header a plant includes by its own name, beside the plant's source.
HEADERS = {
    "common/PlantLazyUnlink.h":
        '#pragma once\n#include "common/LazyLibrary.h"\nnamespace plant {\n'
        'inline CLazyLibrary g_c{"libc.so.6"};\n'
        'inline const CLazyFunction<int(const char*)> unlink{g_c, "unlink"};\n}\n',
}

# (source name as the check names it, its library or program, code, the lines the check must
# print (their beginnings), none when it must pass). A name of an existing source stands in for
# it, the rest of it kept (@ORIGINAL@).
PLANTS = [
    ("common/PlantPopen.cpp", "vrk_common",
     '#include <cstdio>\nFILE* PlantRun(const char* command) { return popen(command, "r"); }\n',
     ["common/PlantPopen.cpp (vrk_common): popen " + PROGRAM + ": call SpawnProgram"]),
    ("shell/ui/PlantQtFile.cpp", "vrk_shell_ui",
     "#include <QtCore/QFile>\nbool PlantExists(const QString& name) { return QFile::exists(name); }\n",
     ["shell/ui/PlantQtFile.cpp (vrk_shell_ui): QFile::exists(QString const&) " + FILE]),
    # A crossing beside the one its file is allowlisted for is refused all the same, and so is
    # another overload of a function the file is allowlisted for.
    ("shell/CrashHandler.cpp", "vrk_shell",
     "@ORIGINAL@\nint PlantForget(const char* path) { return ::unlink(path); }\n",
     ["shell/CrashHandler.cpp (vrk_shell): unlink " + FILE]),
    ("files/ui/SysListInfoManager.cpp", "vrk_files_ui",
     "@ORIGINAL@\nbool PlantExists(const QString& name) { return QFileInfo::exists(name); }\n",
     ["files/ui/SysListInfoManager.cpp (vrk_files_ui): QFileInfo::exists(QString const&) " + FILE]),
    ("common/PathFunctions.cpp", "vrk_common",
     "@ORIGINAL@\n#include <cstdio>\nFILE* PlantOpen(const char* name) { return std::fopen(name, \"rb\"); }\n",
     ["common/PathFunctions.cpp (vrk_common): fopen " + FILE]),
    # What no spelling shows: a header that another brings in, a header named by a macro, a
    # qualified call split over two lines.
    ("common/PlantThread.cpp", "vrk_common",
     "#include <thread>\nint PlantRemove(const char* name) { return ::unlink(name); }\n",
     ["common/PlantThread.cpp (vrk_common): unlink " + FILE]),
    ("files/ui/PlantDialog.cpp", "vrk_files_ui",
     "#include <QFileDialog>\nbool PlantIsFile(const QString& name) { return QFileInfo(name).isFile(); }\n",
     ["files/ui/PlantDialog.cpp (vrk_files_ui): QFileInfo::isFile() const " + FILE]),
    ("screens/ui/PlantMacro.cpp", "vrk_screens_ui",
     "#define PLANT_HEADER <QtCore/qdir.h>\n#include PLANT_HEADER\n"
     "bool PlantMake(const QString& name) { return QDir().mkpath(name); }\n",
     ["screens/ui/PlantMacro.cpp (vrk_screens_ui): QDir::mkpath(QString const&) const " + FILE]),
    ("model/PlantSplit.cpp", "vrk_model",
     "#include <cstdio>\nint PlantMove(const char* from, const char* to) { return ::std::\n    rename(from, to); }\n",
     ["model/PlantSplit.cpp (vrk_model): rename " + FILE]),
    ("builder/PlantFilesystem.cpp", "vrk_builder",
     "#include <filesystem>\nbool PlantDelete(const char* name) { return std::filesystem::remove(name); }\n",
     ["builder/PlantFilesystem.cpp (vrk_builder): std::filesystem::remove(std::filesystem::__cxx11::path const&) "
      + FILE]),
    ("common/PlantLibrary.cpp", "vrk_common",
     "#include <dlfcn.h>\nvoid* PlantLoad(const char* name) { return dlopen(name, RTLD_NOW); }\n",
     ["common/PlantLibrary.cpp (vrk_common): dlopen loads a library outside platform/: call OpenSharedLibrary"]),
    # The C library's other names for a call, and its calls that name a file for another.
    ("common/PlantInternalOpen.cpp", "vrk_common",
     'extern "C" int __open(const char*, int, ...);\nint PlantOpen(const char* name) { return __open(name, 0); }\n',
     ["common/PlantInternalOpen.cpp (vrk_common): __open " + FILE]),
    ("common/PlantInternalOpen64.cpp", "vrk_common",
     'extern "C" int __open64(const char*, int, ...);\nint PlantOpen(const char* name) { return __open64(name, 0); }\n',
     ["common/PlantInternalOpen64.cpp (vrk_common): __open64 " + FILE]),
    ("shell/PlantSpawnOpen.cpp", "vrk_shell",
     "#include <fcntl.h>\n#include <spawn.h>\n"
     "int PlantRedirect(posix_spawn_file_actions_t* actions, const char* name) {\n"
     "    return posix_spawn_file_actions_addopen(actions, 1, name, O_WRONLY | O_TRUNC, 0600);\n}\n",
     ["shell/PlantSpawnOpen.cpp (vrk_shell): posix_spawn_file_actions_addopen " + FILE]),
    # A stream of another character type is made in the object; the file it opens is not.
    ("model/PlantStream.cpp", "vrk_model",
     "#include <fstream>\nbool PlantWrite(const char* name) { std::basic_ofstream<char8_t> out(name); return bool(out); }\n",
     ["model/PlantStream.cpp (vrk_model): std::__basic_file<char>::open(char const*, std::_Ios_Openmode, int) "
      + FILE]),
    # The other libraries' calls that take a name.
    ("model/PlantXml.cpp", "vrk_model",
     "#include <pugixml.hpp>\nbool PlantRewrite(const char* name) {\n"
     "    pugi::xml_document document;\n    return document.load_file(name) && document.save_file(name);\n}\n",
     ["model/PlantXml.cpp (vrk_model): pugi::xml_document::load_file(char const*, unsigned int, pugi::xml_encoding) "
      + FILE,
      "model/PlantXml.cpp (vrk_model): pugi::xml_document::save_file(char const*, char const*, unsigned int,"
      " pugi::xml_encoding) const " + FILE]),
    ("common/PlantSpell.cpp", "vrk_common",
     "#include <hunspell/hunspell.h>\n"
     "Hunhandle* PlantDictionary(const char* affixes, const char* words) { return Hunspell_create(affixes, words); }\n",
     ["common/PlantSpell.cpp (vrk_common): Hunspell_create " + FILE]),
    ("settings/PlantFontConfig.cpp", "vrk_settings",
     "#include <fontconfig/fontconfig.h>\nbool PlantCache(FcConfig* config, const FcChar8* text) {\n"
     "    return FcConfigParseAndLoadFromMemory(config, text, FcFalse);\n}\n",
     ["settings/PlantFontConfig.cpp (vrk_settings): FcConfigParseAndLoadFromMemory " + FILE]),
    ("shell/ui/PlantIconPaths.cpp", "vrk_shell_ui",
     "#include <QIcon>\nvoid PlantThemes(const QString& folder) { QIcon::setThemeSearchPaths({folder}); }\n",
     ["shell/ui/PlantIconPaths.cpp (vrk_shell_ui): QIcon::setThemeSearchPaths(QList<QString> const&) " + FILE]),
    ("shell/ui/PlantSelector.cpp", "vrk_shell_ui",
     "#include <QFileSelector>\nQString PlantSelect(const QString& name) { return QFileSelector().select(name); }\n",
     ["shell/ui/PlantSelector.cpp (vrk_shell_ui): QFileSelector::select(QString const&) const " + FILE]),
    ("screens/ui/PlantBrowser.cpp", "vrk_screens_ui",
     "#include <QTextBrowser>\n#include <QUrl>\n"
     "void PlantShow(QTextBrowser& browser, const QString& name) { browser.setSource(QUrl::fromLocalFile(name)); }\n",
     ["screens/ui/PlantBrowser.cpp (vrk_screens_ui): QTextBrowser::setSource(QUrl const&, QTextDocument::ResourceType) "
      + FILE]),
    # Functions looked up by name: through the lazy library's macro, declared without it, in a
    # header, through the one door to dlsym, and dlsym itself.
    ("common/PlantLazy.cpp", "vrk_common",
     '#include "common/LazyLibrary.h"\n#include <cstdio>\n'
     'namespace plant {\nCLazyLibrary g_c{"libc.so.6"};\nVRK_LAZY_FUNCTION(g_c, popen);\n}\n'
     'FILE* PlantRun(const char* command) { return plant::g_c.Open() ? plant::popen(command, "r") : nullptr; }\n',
     ["common/PlantLazy.cpp (vrk_common): popen (looked up by name) " + PROGRAM]),
    ("common/PlantLazyHeader.cpp", "vrk_common",
     '#include "PlantLazyUnlink.h"\n'
     "int PlantForget(const char* name) { return plant::g_c.Open() ? plant::unlink(name) : -1; }\n",
     ["common/PlantLazyHeader.cpp (vrk_common): unlink (looked up by name) " + FILE]),
    ("common/PlantMagick.cpp", "vrk_common",
     '#include "common/LazyLibrary.h"\n#include <magick/api.h>\nnamespace plant {\n'
     'CLazyLibrary g_magick{"libGraphicsMagick-Q16.so.3"};\n'
     'const CLazyFunction<decltype(::FileToBlob)> FileToBlob{g_magick, "FileToBlob"};\n'
     'const CLazyFunction<decltype(::BlobToFile)> BlobToFile{g_magick, "BlobToFile"};\n'
     'const CLazyFunction<decltype(::ReadImage)> ReadImage{g_magick, "ReadImage"};\n'
     'const CLazyFunction<decltype(::WriteImage)> WriteImage{g_magick, "WriteImage"};\n'
     'const CLazyFunction<decltype(::PingImage)> PingImage{g_magick, "PingImage"};\n}\n'
     "Image* PlantRead(const ImageInfo* info, ExceptionInfo* exception) {\n"
     "    return plant::g_magick.Open() ? plant::ReadImage(info, exception) : nullptr;\n}\n",
     ["common/PlantMagick.cpp (vrk_common): " + name + " (looked up by name) " + FILE
      for name in ("BlobToFile", "FileToBlob", "PingImage", "ReadImage", "WriteImage")]),
    ("shell/ui/PlantDoor.cpp", "vrk_shell_ui",
     '#include "platform/LibraryFunction.h"\n#include <dlfcn.h>\n'
     'void* PlantShell() { return FindLibraryFunction(RTLD_DEFAULT, "system"); }\n',
     ["shell/ui/PlantDoor.cpp (vrk_shell_ui): system (looked up by name) " + PROGRAM]),
    ("common/PlantLookUp.cpp", "vrk_common",
     "#include <dlfcn.h>\nvoid* PlantFind(void* library, const char* name) { return dlsym(library, name); }\n",
     ["common/PlantLookUp.cpp (vrk_common): dlsym " + LOOKUP + ": call FindLibraryFunction"]),
    # A program library's source is judged wherever it lies.
    ("common/tests/PlantInLibrary.cpp", "vrk_common",
     '#include <cstdio>\nFILE* PlantRun(const char* command) { return popen(command, "r"); }\n',
     ["common/tests/PlantInLibrary.cpp (vrk_common): popen " + PROGRAM]),
    ("shell/ui/bench/PlantInLibrary.cpp", "vrk_shell_ui",
     "#include <cstdio>\nint PlantForget(const char* name) { return std::remove(name); }\n",
     ["shell/ui/bench/PlantInLibrary.cpp (vrk_shell_ui): remove " + FILE]),
    ("runtime/PlantInLibrary.cpp", "vrk_builder",
     "#include <unistd.h>\nint PlantForget(const char* name) { return unlink(name); }\n",
     ["runtime/PlantInLibrary.cpp (vrk_builder): unlink " + FILE]),
    # Work on a descriptor names no file, and code no shipped program links may cross: a test
    # program's own object, and the test-support library.
    ("common/PlantDescriptor.cpp", "vrk_common",
     "#include <sys/stat.h>\n#include <unistd.h>\n"
     "long PlantRead(int fd, char* to, unsigned long size) {\n"
     "    struct stat st {};\n    return fstat(fd, &st) == 0 ? read(fd, to, size) : -1;\n}\n",
     None),
    ("common/tests/PlantTest.cpp", "common_tests",
     '#include <cstdio>\nFILE* PlantRun(const char* command) { return popen(command, "r"); }\n',
     None),
    ("testsupport/PlantSupport.cpp", "vrk_testsupport",
     "#include <cstdio>\nint PlantForget(const char* name) { return std::remove(name); }\n",
     None),
]
# The flags of a test program's plant: out/ builds no tests, so it takes its library's.
FLAGS_OF = {"common_tests": "vrk_common"}
# Entries the allowlist gets: one that matches nothing, one that names every overload.
STALE_ENTRY = "common/QNExecute.cpp: popen: a crossing the file does not make"
STALE_LINE = re.compile(rf"^{ALLOWLIST_NAME}:\d+: common/QNExecute.cpp no longer calls popen: remove the entry$")
BARE_ENTRY = "screens/ui/WebBrowser2.cpp: QFile::remove: an entry for every overload"
BARE_LINE = re.compile(rf"^{ALLOWLIST_NAME}:\d+: screens/ui/WebBrowser2.cpp: QFile::remove names every overload")
ENTRY_LINES = (("an allowlist entry that matches nothing", STALE_LINE),
               ("an allowlist entry without its parameters", BARE_LINE))


def object_path(entry):
    arguments = shlex.split(entry["command"])
    return arguments[arguments.index("-o") + 1]


def plant_object(name, target, commands):
    """The object path of the plant (as CMake names it) and the entry whose flags it takes."""
    flags_of = FLAGS_OF.get(target, target)
    model = next(e for e in commands if f"CMakeFiles/{flags_of}.dir/" in object_path(e))
    folder = object_path(model).split("/CMakeFiles/")[0]
    inner = os.path.relpath(name, folder).replace("../", "__/")
    return f"{folder}/CMakeFiles/{target}.dir/{inner}.o", model


def compile_plant(name, target, code, commands, work):
    """The plant's object path, compiled into WORK with its library's flags."""
    output, model = plant_object(name, target, commands)
    if "@ORIGINAL@" in code:
        with open(os.path.join(ROOT, name), encoding="utf-8") as f:
            code = code.replace("@ORIGINAL@", f.read())
    source = os.path.join(work, "src", name)
    os.makedirs(os.path.dirname(source), exist_ok=True)
    with open(source, "w", encoding="utf-8") as f:
        f.write(code)
    arguments = shlex.split(model["command"])
    arguments[arguments.index("-o") + 1] = output
    arguments[arguments.index("-c") + 1] = source
    if os.path.lexists(os.path.join(work, output)):
        os.remove(os.path.join(work, output))  # the link to the real object it stands for
    os.makedirs(os.path.join(work, os.path.dirname(output)), exist_ok=True)
    result = subprocess.run(arguments, cwd=work, capture_output=True, text=True)
    if result.returncode != 0:
        raise SystemExit(f"plant {name} does not compile:\n{result.stderr}")
    return output


def planted_tree(build, commands, work):
    """Makes WORK a copy of BUILD's link with the plants in it: build.ninja with each new plant
    a member of its library (or a test program's object), every other object a link to BUILD's."""
    with open(os.path.join(build, "build.ninja"), encoding="utf-8") as f:
        ninja = f.read()
    for path in sorted(set(re.findall(r"[^\s:|$]+\.o(?=[\s|:]|$)", ninja))):
        if not os.path.isabs(path) and os.path.exists(os.path.join(build, path)):
            os.makedirs(os.path.join(work, os.path.dirname(path)), exist_ok=True)
            os.symlink(os.path.join(build, path), os.path.join(work, path))
    for name, target, code, _ in PLANTS:
        output = compile_plant(name, target, code, commands, work)
        if f" {output}" in ninja:
            continue  # it stands for an existing source, in that object's place
        archive = re.search(rf"^build ((?:[^:\s]*/)?lib{target}\.a): \S+", ninja, re.M)
        if archive:
            ninja = ninja[:archive.end()] + f" {output}" + ninja[archive.end():]
        else:
            ninja += f"build tests/{target}: CXX_EXECUTABLE_LINKER__{target}_RelWithDebInfo {output}\n"
    with open(os.path.join(work, "build.ninja"), "w", encoding="utf-8") as f:
        f.write(ninja)


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "out"))
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        commands = json.load(f)
    work = tempfile.mkdtemp()
    try:
        for name, code in HEADERS.items():
            os.makedirs(os.path.dirname(os.path.join(work, "src", name)), exist_ok=True)
            with open(os.path.join(work, "src", name), "w", encoding="utf-8") as f:
                f.write(code)
        planted_tree(build, commands, work)
        allowlist = os.path.join(work, "allowlist.txt")
        shutil.copy(ALLOWLIST, allowlist)
        with open(allowlist, "a", encoding="utf-8") as f:
            f.write(f"{STALE_ENTRY}\n{BARE_ENTRY}\n")
        result = subprocess.run([sys.executable, CHECK, work, allowlist], capture_output=True, text=True)
    finally:
        shutil.rmtree(work)
    problems = result.stdout.splitlines()[:-1]
    failures = []
    if result.returncode != 1:
        failures.append(f"the check ended with {result.returncode}, not 1:\n{result.stdout}{result.stderr}")
    for name, _, _, expected in PLANTS:
        for line in expected or []:
            if not any(problem.startswith(line) for problem in problems):
                failures.append(f"the check did not refuse the plant {name} as \"{line}...\"")
        if not expected and any(problem.startswith(name + " ") for problem in problems):
            failures.append(f"the check refused {name}, which may cross")
    for what, pattern in ENTRY_LINES:
        if not any(pattern.match(problem) for problem in problems):
            failures.append(f"the check did not refuse {what}")
    plant_files = {name for name, _, _, _ in PLANTS}
    for problem in problems:
        if not (problem.split(" ", 1)[0] in plant_files or any(p.match(problem) for _, p in ENTRY_LINES)):
            failures.append(f"the check refused what was not planted: {problem}")
    for failure in failures:
        print(failure)
    if failures:
        return 1
    print(f"host-call check test: each of {sum(len(p[3]) for p in PLANTS if p[3])} planted crossings and both"
          " planted entries refused for their own reason; descriptor calls and code no program links passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
