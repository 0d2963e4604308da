#!/usr/bin/env python3
"""Proves that tools/check-host-calls.py sees what the compiler sees.

Each plant is a small source compiled with the flags of the library it pretends to belong to,
its object put in that library's place in a copy of the build tree's compile_commands.json (in
place of the real object when it stands for an existing source); the real check then judges
the copy with the real allowlist. Each fault must be named on its own line with its file,
library and symbol; the crossings a program may make (descriptor calls, test code) must pass;
nothing else may fail.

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

# (source name as the check names it, its library or program, code, the line the check must print or None
# when it must pass). A name of an existing source stands in for it, the rest of it kept.
PLANTS = [
    ("common/PlantPopen.cpp", "vrk_common",
     '#include <cstdio>\nFILE* PlantRun(const char* command) { return popen(command, "r"); }\n',
     "common/PlantPopen.cpp (vrk_common): popen starts a program outside platform/: call SpawnProgram"),
    ("shell/ui/PlantQtFile.cpp", "vrk_shell_ui",
     "#include <QtCore/QFile>\nbool PlantExists(const QString& name) { return QFile::exists(name); }\n",
     "shell/ui/PlantQtFile.cpp (vrk_shell_ui): QFile::exists(QString const&) takes a file name outside platform/"),
    # A crossing beside the one its file is allowlisted for is refused all the same.
    ("shell/CrashHandler.cpp", "vrk_shell",
     "@ORIGINAL@\nint PlantForget(const char* path) { return ::unlink(path); }\n",
     "shell/CrashHandler.cpp (vrk_shell): unlink takes a file name outside platform/"),
    ("common/PathFunctions.cpp", "vrk_common",
     "@ORIGINAL@\n#include <cstdio>\nFILE* PlantOpen(const char* name) { return std::fopen(name, \"rb\"); }\n",
     "common/PathFunctions.cpp (vrk_common): fopen takes a file name outside platform/"),
    # What no spelling shows: a header that another brings in, a header named by a macro, a
    # qualified call split over two lines, a function of a library opened when first needed.
    ("common/PlantThread.cpp", "vrk_common",
     "#include <thread>\nint PlantRemove(const char* name) { return ::unlink(name); }\n",
     "common/PlantThread.cpp (vrk_common): unlink takes a file name outside platform/"),
    ("files/ui/PlantDialog.cpp", "vrk_files_ui",
     "#include <QFileDialog>\nbool PlantIsFile(const QString& name) { return QFileInfo(name).isFile(); }\n",
     "files/ui/PlantDialog.cpp (vrk_files_ui): QFileInfo::isFile() const takes a file name outside platform/"),
    ("screens/ui/PlantMacro.cpp", "vrk_screens_ui",
     "#define PLANT_HEADER <QtCore/qdir.h>\n#include PLANT_HEADER\n"
     "bool PlantMake(const QString& name) { return QDir().mkpath(name); }\n",
     "screens/ui/PlantMacro.cpp (vrk_screens_ui): QDir::mkpath(QString const&) const takes a file name outside platform/"),
    ("model/PlantSplit.cpp", "vrk_model",
     "#include <cstdio>\nint PlantMove(const char* from, const char* to) { return ::std::\n    rename(from, to); }\n",
     "model/PlantSplit.cpp (vrk_model): rename takes a file name outside platform/"),
    ("common/PlantLazy.cpp", "vrk_common",
     '#include "common/LazyLibrary.h"\n#include <cstdio>\n'
     'namespace plant {\nCLazyLibrary g_c{"libc.so.6"};\nVRK_LAZY_FUNCTION(g_c, popen);\n}\n'
     'FILE* PlantRun(const char* command) { return plant::popen(command, "r"); }\n',
     "common/PlantLazy.cpp (vrk_common): popen starts a program outside platform/"),
    ("builder/PlantFilesystem.cpp", "vrk_builder",
     "#include <filesystem>\nbool PlantDelete(const char* name) { return std::filesystem::remove(name); }\n",
     "builder/PlantFilesystem.cpp (vrk_builder): std::filesystem::remove(std::filesystem::__cxx11::path const&)"
     " takes a file name outside platform/"),
    ("common/PlantLibrary.cpp", "vrk_common",
     "#include <dlfcn.h>\nvoid* PlantLoad(const char* name) { return dlopen(name, RTLD_NOW); }\n",
     "common/PlantLibrary.cpp (vrk_common): dlopen loads a library outside platform/: call OpenSharedLibrary"),
    # Work on a descriptor names no file, and test code may cross.
    ("common/PlantDescriptor.cpp", "vrk_common",
     "#include <sys/stat.h>\n#include <unistd.h>\n"
     "long PlantRead(int fd, char* to, unsigned long size) {\n"
     "    struct stat st {};\n    return fstat(fd, &st) == 0 ? read(fd, to, size) : -1;\n}\n",
     None),
    ("common/tests/PlantTest.cpp", "common_tests",
     '#include <cstdio>\nFILE* PlantRun(const char* command) { return popen(command, "r"); }\n',
     None),
]
# The flags of a test program's plant: out/ builds no tests, so it takes its library's.
FLAGS_OF = {"common_tests": "vrk_common"}
# An entry that matches nothing is refused.
STALE_ENTRY = "common/QNExecute.cpp: popen: a crossing the file does not make"
STALE_LINE = re.compile(r"^tools/host-calls-allowlist.txt:\d+: common/QNExecute.cpp no longer calls popen: remove the entry$")


def object_path(entry):
    arguments = shlex.split(entry["command"])
    return arguments[arguments.index("-o") + 1]


def plant_object(name, target, commands):
    """The object path of the plant (as CMake would name it) and the entry whose flags it takes."""
    flags_of = FLAGS_OF.get(target, target)
    model = next(e for e in commands if f"CMakeFiles/{flags_of}.dir/" in object_path(e))
    folder = object_path(model).split("/CMakeFiles/")[0]
    return f"{folder}/CMakeFiles/{target}.dir/{os.path.relpath(name, folder)}.o", model


def compile_plant(name, target, code, commands, work):
    """The compile_commands entry of the plant's object, compiled with its library's flags."""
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
    directory = os.path.join(work, "objects")
    os.makedirs(os.path.join(directory, os.path.dirname(output)), exist_ok=True)
    result = subprocess.run(arguments, cwd=directory, capture_output=True, text=True)
    if result.returncode != 0:
        raise SystemExit(f"plant {name} does not compile:\n{result.stderr}")
    return {"directory": directory, "command": shlex.join(arguments), "file": source}


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "out"))
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        commands = json.load(f)
    work = tempfile.mkdtemp()
    try:
        # A plant that stands for an existing source takes its object's place.
        replaced = {plant_object(name, target, commands)[0] for name, target, _, _ in PLANTS}
        planted = [e for e in commands if object_path(e) not in replaced]
        planted += [compile_plant(name, library, code, commands, work) for name, library, code, _ in PLANTS]
        with open(os.path.join(work, "compile_commands.json"), "w", encoding="utf-8") as f:
            json.dump(planted, f)
        allowlist = os.path.join(work, "allowlist.txt")
        shutil.copy(ALLOWLIST, allowlist)
        with open(allowlist, "a", encoding="utf-8") as f:
            f.write(STALE_ENTRY + "\n")
        result = subprocess.run([sys.executable, CHECK, work, allowlist], capture_output=True, text=True)
    finally:
        shutil.rmtree(work)
    lines = result.stdout.splitlines()
    problems = lines[:-1]
    failures = []
    if result.returncode != 1:
        failures.append(f"the check ended with {result.returncode}, not 1:\n{result.stdout}{result.stderr}")
    for name, _, _, expected in PLANTS:
        if expected and not any(line.startswith(expected) for line in problems):
            failures.append(f"the check did not refuse the plant {name} as \"{expected}...\"")
        if not expected and any(line.startswith(name + " ") for line in problems):
            failures.append(f"the check refused {name}, which may cross")
    if not any(STALE_LINE.match(line) for line in problems):
        failures.append("the check did not refuse an allowlist entry that matches nothing")
    plant_files = {name for name, _, _, _ in PLANTS}
    for line in problems:
        if not (line.split(" ", 1)[0] in plant_files or STALE_LINE.match(line)):
            failures.append(f"the check refused what was not planted: {line}")
    for failure in failures:
        print(failure)
    if failures:
        return 1
    print(f"host-call check test: each of {sum(1 for p in PLANTS if p[3])} planted crossings and the stale entry"
          " refused for its own reason; descriptor calls and test code passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
