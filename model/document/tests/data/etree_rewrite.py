# Reads an XML file as a conforming reader does and writes it again as Python's xml.etree
# writes it in an encoding: UTF-8 without a declaration; any other with one, each character the
# encoding lacks as a numeric character reference.
# Usage: python3 etree_rewrite.py FILE ENCODING OUTPUT
import sys
import xml.etree.ElementTree as ElementTree

ElementTree.parse(sys.argv[1]).write(sys.argv[3], encoding=sys.argv[2])
