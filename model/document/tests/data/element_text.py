# Writes the text of one element of an XML file, as a conforming reader reads it (following the
# file's byte-order mark and declared encoding), to a file in UTF-8.
# Usage: python3 element_text.py FILE PATH-BELOW-THE-ROOT OUTPUT
import sys
import xml.etree.ElementTree as ElementTree

element = ElementTree.parse(sys.argv[1]).getroot().find(sys.argv[2])
if element is None:
    sys.exit(sys.argv[1] + " has no " + sys.argv[2])
with open(sys.argv[3], "w", encoding="utf-8", newline="") as out:
    out.write(element.text or "")
