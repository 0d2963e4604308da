"""The corpus and the project of the build benchmarks (tools/bench-build.sh, tools/bench-threads.sh).

The corpus is that of the compression benchmark (builder/bench/CompressFilesBench.cpp): regular
files up to 1 MiB from /usr/include, then /usr/lib, in path order. The project is
samples/sample.vrk with those files in its archive list and one build configuration.
"""
import os
import re
import resource
import subprocess
import sys
import time
from xml.sax.saxutils import escape


def gather(count=10000, largest=1 << 20):
    paths = []
    for root in ("/usr/include", "/usr/lib"):
        found = []
        for folder, dirs, names in os.walk(root):
            for name in names:
                path = os.path.join(folder, name)
                try:
                    if (_holdable(path) and not os.path.islink(path) and os.path.isfile(path)
                            and os.path.getsize(path) <= largest and os.access(path, os.R_OK)):
                        found.append(path)
                except OSError:
                    pass
        for path in sorted(found, key=os.fsencode):
            if len(paths) == count:
                break
            paths.append(path)
    return paths


def _holdable(path):
    """Whether the project's 8-bit text (code page 1252) can name the file."""
    try:
        path.encode("cp1252")
        return True
    except UnicodeEncodeError:
        return False


def write_project(paths, project_path, output_folder, setting="LZMA2_HIGH", dictionary=24, word=32, threads=8,
                  root="/usr"):
    """Writes the project of PATHS to PROJECT_PATH, building into OUTPUT_FOLDER; each entry names
    its own source folder, as a real project's do, and installs into the application folder at
    its place under ROOT."""
    sample = open("samples/sample.vrk", encoding="cp1252").read()
    template = re.search(r"<FileData>.*?</FileData>\n", sample, re.S).group(0)
    entries = []
    for path in paths:
        folder = os.path.dirname(os.path.relpath(path, root)).replace("/", "\\")
        entry = template.replace("#PROJECTFILEDIR#/files/readme.txt", escape(path))
        entry = entry.replace("<Source>#PROJECTFILEDIR#/files</Source>",
                              f"<Source>{escape(os.path.dirname(path))}</Source>")
        entry = entry.replace("<FileName>readme.txt</FileName>", f"<FileName>{escape(os.path.basename(path))}</FileName>")
        entry = entry.replace("<Dest>%AppFolder%</Dest>", f"<Dest>%AppFolder%\\{escape(folder)}</Dest>")
        entries.append(entry)
    project = re.sub(r"<ArchiveFiles>.*?</ArchiveFiles>",
                     lambda m: "<ArchiveFiles>\n" + "".join(entries) + "</ArchiveFiles>", sample, flags=re.S)
    project = project.replace("#PROJECTFILEDIR#/../out/sample/Default", escape(output_folder))
    project = project.replace("#VRKDIR#/Languages/", escape(os.path.abspath("data/Languages")) + "/")
    wanted = (f'CompressionSetting="{setting}" DictionarySize="{dictionary}" WordSize="{word}" '
              f'CPUThreads="{threads}"')
    project = project.replace('CompressionSetting="LZMA_LOW" DictionarySize="24" WordSize="32" CPUThreads="2"',
                              wanted)
    assert wanted in project
    with open(project_path, "w", encoding="cp1252") as out:
        out.write(project)


def timed(args, log):
    """Runs ARGS with its output in LOG; returns its wall and processor seconds and its peak
    resident memory in bytes. Exits when it fails."""
    start = time.perf_counter()
    with open(log, "w") as out:
        child = subprocess.Popen(args, stdout=out, stderr=subprocess.STDOUT)
        _, status, usage = os.wait4(child.pid, 0)
        child.returncode = os.waitstatus_to_exitcode(status)
    wall = time.perf_counter() - start
    cpu = usage.ru_utime + usage.ru_stime
    if child.returncode != 0:
        sys.exit(f"{args[0]} failed with status {child.returncode}; its output: {log}\n" + open(log).read()[-2000:])
    return wall, cpu, usage.ru_maxrss * 1024


def build_command(program, project):
    """The unattended build of PROJECT, away from any display."""
    return ["env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM", program, project, "/BUILD",
            "/CONFIG:Default", "/STDOUT"]


def median(values):
    ordered = sorted(values)
    n = len(ordered)
    return ordered[n // 2] if n % 2 else (ordered[n // 2 - 1] + ordered[n // 2]) / 2
