# Writes the text of one element of an XML file, as a conforming reader reads it (following the
# file's byte-order mark and declared encoding), to a file in UTF-8. Python's XML parser takes a
# multi-byte encoding other than its own UTF forms ("shift_jis", "gb18030", "utf8") only as text:
# Shift_JIS (and code page 932) is decoded by Python's codec, which reads its 5C and 7E as "\"
# and "~", as Windows does; any other is decoded as the XML tools built on the host's converter
# decode it (iconv); the text is then parsed.
# Usage: python3 element_text.py FILE PATH-BELOW-THE-ROOT OUTPUT
import codecs
import re
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

with open(sys.argv[1], "rb") as source:
    data = source.read()
try:
    root = ElementTree.fromstring(data)
except (ElementTree.ParseError, ValueError):
    declared = re.match(rb"(?:\xEF\xBB\xBF)?<\?xml[^>]*encoding=[\"']([A-Za-z][A-Za-z0-9._-]*)[\"']", data)
    if not declared:
        raise
    name = declared.group(1).decode("ascii")
    try:
        codec = codecs.lookup(name).name
    except LookupError:
        codec = "cp932" if name.lower() in ("windows-31j", "cswindows31j") else None
    if codec in ("shift_jis", "cp932"):
        text = data.decode(codec)
    else:
        text = subprocess.run(["iconv", "-f", name, "-t", "UTF-8"], input=data, stdout=subprocess.PIPE,
                              check=True).stdout.decode("utf-8")
    root = ElementTree.fromstring(text.removeprefix("\ufeff"))
element = root.find(sys.argv[2])
if element is None:
    sys.exit(sys.argv[1] + " has no " + sys.argv[2])
with open(sys.argv[3], "w", encoding="utf-8", newline="") as out:
    out.write(element.text or "")
