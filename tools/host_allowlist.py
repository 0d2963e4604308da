"""Reads tools/host-calls-allowlist.txt, the crossings to the host that program code outside
platform/ keeps, each for its reason.

A line is "path: key: reason". The key is a header ("<QFileInfo>"), judged by
tools/check-layers.py in the source, or one symbol exactly as tools/check-host-calls.py prints
it, the demangled signature with its parameters ("QFileInfo::QFileInfo(QString const&)"; a C
function's name is its whole signature), judged in the built objects. Fields are split at the
first two ": ", which a signature never holds (its "::" has no space); the reason may hold more.
"""
import os

ALLOWLIST = os.path.join("tools", "host-calls-allowlist.txt")


def is_header(key):
    return key.startswith("<") and key.endswith(">")


def read_allowlist(path, problems):
    """{(path, key): (line number, reason)}; a malformed or repeated line is a problem."""
    entries = {}
    try:
        with open(path, encoding="utf-8") as f:
            lines = f.readlines()
    except FileNotFoundError:
        return entries
    for number, raw in enumerate(lines, 1):
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        fields = [field.strip() for field in line.split(": ", 2)]
        if len(fields) != 3 or not all(fields):
            problems.append(f"{ALLOWLIST}:{number}: not \"path: header-or-symbol: reason\": {line}")
            continue
        key = (fields[0], fields[1])
        if key in entries:
            problems.append(f"{ALLOWLIST}:{number}: {fields[0]} {fields[1]} is listed twice")
        entries[key] = (number, fields[2])
    return entries
