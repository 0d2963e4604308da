#!/bin/sh
# Writes good-encrypted.zip with Info-ZIP's zip (traditional zip encryption, password
# "s3cret"), which the zip tests read: the traditional cipher checked against an archive from
# a tool independent of the reader's own library. Run from this folder: sh make_fixtures.sh
set -e
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
i=0; : > "$work/secret.png"
while [ $i -lt 30 ]; do printf 'secret picture ' >> "$work/secret.png"; i=$((i + 1)); done
printf 'stored secret' > "$work/stored.txt"
rm -f good-encrypted.zip
(cd "$work" && zip -q -X -P s3cret -9 "$OLDPWD/good-encrypted.zip" secret.png)
(cd "$work" && zip -q -X -P s3cret -0 "$OLDPWD/good-encrypted.zip" stored.txt)
# From standard input: the sizes and CRC follow the data, so the cipher header checks the time.
printf 'streamed secret' | zip -q -X -P s3cret good-encrypted.zip -
